#include <QApplication>
#include <filesystem>

#include "shell/app.h"
#include "shell/qt/fonts.h"
#include "shell/qt/main_window.h"
#include "shell/qt/qt_dialogs.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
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
