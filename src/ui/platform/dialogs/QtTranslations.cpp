#include "ui/platform/dialogs/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace tarnel {

int InstallQtTranslations(QCoreApplication& application) {
  // Message boxes, file dialogs, the file system model behind them and the
  // text boxes' context menus all take their texts from qtbase. The meta
  // catalogue "qt" loads qtbase together with the other module catalogues
  // installed beside it; qtbase alone is the fallback where it is missing.
  const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  int installed = 0;
  for (const char* catalogue : {"qt_zh_CN", "qtbase_zh_CN"}) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QString::fromLatin1(catalogue), directory) &&
        QCoreApplication::installTranslator(translator)) {
      ++installed;
      break;
    }
    delete translator;
  }
  return installed;
}

}  // namespace tarnel
