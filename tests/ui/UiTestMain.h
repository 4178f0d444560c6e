// The main() of a GUI test executable: the offscreen platform (no display is
// needed), one QApplication for the whole run, then GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

namespace tarnel::testing {

// The offscreen platform warns on every window it sizes; nothing to learn there.
inline void QuietOffscreenMessages(QtMsgType type, const QMessageLogContext& context,
                                   const QString& message) {
  if (message.contains(QStringLiteral("does not support propagateSizeHints"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

inline int RunUiTests(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  qInstallMessageHandler(QuietOffscreenMessages);
  QApplication app(argc, argv);
  // Settings (the recent files) go to a directory of this run, never to
  // the user's own configuration.
  QStandardPaths::setTestModeEnabled(true);
  const QTemporaryDir settings;
  if (!settings.isValid()) return 1;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace tarnel::testing
