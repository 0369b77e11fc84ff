#include "shell/qt/fonts.h"

#include <QStringList>

namespace kestrova {

namespace {

const char* const kGothic = "ＭＳ Ｐゴシック";

QFont pixelFont(const QString& family, int pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

QFont windowFont() {
  return pixelFont(QString::fromUtf8(kGothic), 19);
}

QFont arialFont(int pixels) {
  return pixelFont(QStringLiteral("Arial"), pixels);
}

QFont timesFont(int pixels) {
  return pixelFont(QStringLiteral("Times New Roman"), pixels);
}

void installFontSubstitutes() {
  // Tried in order, after the designed name itself. The metric-compatible fonts come first;
  // Arimo and Tinos are the same metrics under other names.
  QFont::insertSubstitutions(QString::fromUtf8(kGothic),
                             QStringList{QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                                         QStringLiteral("IPAexGothic")});
  QFont::insertSubstitutions(
      QStringLiteral("MS PGothic"),
      QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic")});
  QFont::insertSubstitutions(QStringLiteral("Arial"), QStringList{QStringLiteral("Liberation Sans"),
                                                                  QStringLiteral("Arimo")});
  QFont::insertSubstitutions(
      QStringLiteral("Times New Roman"),
      QStringList{QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")});
}

}  // namespace kestrova
