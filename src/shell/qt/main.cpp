#include <QApplication>
#include <filesystem>

#include "shell/app.h"
#include "shell/qt/main_window.h"
#include "shell/qt/qt_dialogs.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  kestrova::QtDialogs dialogs;
  kestrova::App app(dialogs);
  kestrova::StartUp(app, std::filesystem::current_path().string());
  kestrova::MainWindow window(app);
  dialogs.setParent(&window);
  window.show();
  return qapp.exec();
}
