#include <QtGlobal>

#include "UiTestMain.h"

namespace {

// Set once, before any test runs.
QtMessageHandler previous_handler = nullptr;

// The offscreen platform cannot pass a fixed window size on to a window
// system and says so for every wizard; nothing else is filtered.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
  if (previous_handler != nullptr) previous_handler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  previous_handler = qInstallMessageHandler(QuietHandler);
  return tarnel::testing::RunUiTests(argc, argv);
}
