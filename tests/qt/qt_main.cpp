#include <gtest/gtest.h>

#include <QApplication>

#include "shell/qt/fonts.h"

// One QApplication for the whole test process, on the offscreen platform unless told otherwise.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  kestrova::installFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
