// Qt's own texts (dialog buttons, the file dialogs, the report box's context
// menu) in Simplified Chinese, from the catalogues Qt installs
// (qt6-translations-l10n on Debian).
#pragma once

class QCoreApplication;

namespace tarnel {

// Installs every catalogue the program's windows and dialogs take texts
// from; returns how many catalogue files were installed
// (0 when none is present). The translators belong to `application`.
int InstallQtTranslations(QCoreApplication& application);

}  // namespace tarnel
