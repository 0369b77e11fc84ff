/*
 * Draws through one paint callback into a memory buffer, in the format that the path's ending
 * names in either letter case, and then passes the finished bytes to AtomicFile in one write and
 * one commit. The disk is not touched until the drawing is done, so an unknown ending returns
 * before any output file is opened.
 */
#include "view/qt/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <string_view>

#include "output/atomic_file.h"
#include "parse/errors.h"

namespace kestrova {

QString writePictureFile(const QString& path, QSize size, const QString& title,
                         const std::function<void(QPainter&)>& paint,
                         const QString& unknownEnding) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (suffix == QLatin1String("png")) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      // The inner block ends the painter before the image is saved.
      QPainter p(&image);
      paint(p);
    }
    image.save(&buffer, "PNG");
  } else if (suffix == QLatin1String("svg")) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    // Declared after its device, so it is destroyed first and ends the drawing while the generator
    // still exists.
    QPainter p(&svg);
    paint(p);
  } else if (suffix == QLatin1String("pdf")) {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(QSizeF(size), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(title);
    QPainter p(&pdf);
    paint(p);
  } else {
    return unknownEnding;
  }
  buffer.close();
  try {
    AtomicFile file(QFile::encodeName(path).toStdString());
    file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    file.commit();
  } catch (const Error& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

}  // namespace kestrova
