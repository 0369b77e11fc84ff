#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "shell/app.h"
#include "shell/qt/fonts.h"
#include "shell/qt/main_window.h"
#include "shell/qt/qt_dialogs.h"

int main(int argc, char** argv) {
  // Answered before any window system is looked for: it also works over a bare terminal.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("kestrova %s\n", KESTROVA_VERSION);
      return 0;
    }
  }
  QApplication qapp(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(KESTROVA_VERSION));
  kestrova::installFontSubstitutes();
  kestrova::QtDialogs dialogs;
  kestrova::App app(dialogs);
  // Started in a folder that has since been removed: no start folder, and the first choice
  // reports that "dirinfo" cannot be written, instead of the program ending here.
  std::error_code ec;
  kestrova::StartUp(app, std::filesystem::current_path(ec).string());
  kestrova::MainWindow window(app);
  dialogs.setParent(&window);
  window.show();
  return qapp.exec();
}
