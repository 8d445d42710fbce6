#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>

class QPainter;

namespace wallcheck::gui {

// Paints a picture of `size` (logical pixels) with `paint`, which is told
// whether it paints for a vector format, and writes it to `path` as PNG (at
// twice the size, for sharp text) or SVG, by the path's suffix. The file is
// replaced atomically: on any failure the old file, if any, stays whole.
// Returns an empty text on success, else a message quoting the path.
QString WritePicture(const QString& path, const QSize& size,
                     const std::function<void(QPainter&, bool vector)>& paint);

// A picture as SVG bytes: `size` in the picture's pixels at `dotsPerInch`,
// which is also its view box, painted by `paint`; empty when no painter could
// be started on it.
QByteArray SvgBytes(const QSizeF& size, int dotsPerInch, const QString& title,
                    const std::function<void(QPainter&)>& paint);

}  // namespace wallcheck::gui
