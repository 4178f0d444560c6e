// The main() of a GUI test executable: the offscreen platform (no display is
// needed), one QApplication for the whole run, then GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

namespace tarnel::testing {

inline int RunUiTests(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace tarnel::testing
