#include "ui/wizard/TForm2.h"

namespace tarnel {

TForm2::TForm2(AppState& app, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), app_(app), dialogs_(dialogs) {
  app_.Flags.WizardAccepted = false;
  setWindowTitle(QStringLiteral("编辑向导"));
  resize(460, 430);
}

}  // namespace tarnel
