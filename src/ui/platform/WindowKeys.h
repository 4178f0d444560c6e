// Keys every window of the program answers as the desktop's dialogs do.
#pragma once

class QPushButton;
class QWidget;

namespace tarnel {

// Esc anywhere in the window closes it, unless the control holding the focus
// uses Esc itself (an open drop-down list, a cell being edited).
void CloseOnEscape(QWidget& window);

// A "关闭" button (object name "CloseButton") that closes the window.
[[nodiscard]] QPushButton* MakeCloseButton(QWidget& window);

}  // namespace tarnel
