// The user's settings of the desktop program (the recent files, the size
// given to the wizard): ~/.config/Tarnel/tarnel.ini. Tests point the user
// scope at a directory of their own.
#pragma once

#include <QSettings>

namespace tarnel {

[[nodiscard]] inline QSettings UserSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarnel"),
                   QStringLiteral("tarnel"));
}

}  // namespace tarnel
