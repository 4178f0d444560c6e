// The modelling wizard: three pages (counts and direction, objective and
// signs, constraint table) and Compute, which commits the entries into the
// model store and solves the model.
#pragma once

#include <QDialog>

#include "ui/AppState.h"
#include "ui/platform/dialogs/Dialogs.h"

namespace tarnel {

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  // Creating the window clears WizardAccepted and fills the controls from
  // the model store when a model exists.
  TForm2(AppState& app, Dialogs& dialogs, QWidget* parent = nullptr);

 private:
  AppState& app_;
  Dialogs& dialogs_;
};

}  // namespace tarnel
