// kestrova-cli with the painters (Qt): the program that `kestrova-cli plot` and `kestrova-cli
// render` run.
#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include "cli/cli.h"
#include "plot/qt/plot_painter.h"
#include "view/qt/molecule_painter.h"
#include "view/qt/picture_file.h"

namespace {

std::string writeMolecule(const std::string& path, const kestrova::ScenePicture& picture,
                          const std::vector<std::string>& labels) {
  // The labels' font needs an application, made here and ended before the program ends; this tool
  // never shows a window.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "kestrova-cli-plot";
  char* argv[] = {name, nullptr};
  const QGuiApplication app(argc, argv);
  const QString file = QString::fromStdString(path);
  return kestrova::writePictureFile(
             file, QSize(picture.width, picture.height), QStringLiteral("Kestrova"),
             [&](QPainter& p) { kestrova::paintMolecule(p, picture, labels); },
             QStringLiteral("A molecule is written as .png, .svg or .pdf."))
      .toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  return kestrova::cli::run(argc, argv, kestrova::SaveEnergyPlotImage, writeMolecule);
}
