#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "shell/qt/fonts.h"

// The windows as a person meets them: on a real X display with a window manager (run through
// tests/x11/with_window_manager), never on the offscreen platform.
int main(int argc, char** argv) {
  // The settings the windows keep (recent logs) go to a folder of this run's own, never the
  // person's.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QApplication app(argc, argv);
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    std::fprintf(stderr, "These tests need the xcb platform on a display with a window manager.\n");
    return 2;
  }
  kestrova::installFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
