#pragma once

#include <QSize>
#include <QString>
#include <functional>

class QPainter;

namespace kestrova {

// Writes what `paint` draws on a width x height surface as a PNG picture (white background), an
// SVG drawing or a one-page PDF document (a pixel to a point), by the ending of `path`; SVG and PDF
// keep the drawing's lines and shapes as vectors. The file is written whole or not at all. Returns
// an error message, empty on success; `unknownEnding` when the ending is none of the three.
QString writePictureFile(const QString& path, QSize size, const QString& title,
                         const std::function<void(QPainter&)>& paint, const QString& unknownEnding);

}  // namespace kestrova
