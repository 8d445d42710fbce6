#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>

class QPainter;

namespace wallcheck::gui {

// Paints a picture of `size` (logical pixels) with `paint`, which is told
// whether it paints for a vector format, under a band holding `title` (one
// line, or as many as it needs at that width), and writes it to `path` as
// PNG (at twice the size, for sharp text; the title also as its "Title" text)
// or SVG (the title also as its <title>), by the path's suffix. The file is
// replaced atomically: on any failure the old file, if any, stays whole.
// Returns an empty text on success, else a message quoting the path.
QString WritePicture(const QString& path, const QSize& size, const QString& title,
                     const std::function<void(QPainter&, bool vector)>& paint);

// The height of the title band over a picture `width` wide.
int TitleBandHeight(const QString& title, int width);

// A picture as SVG bytes: `size` in the picture's pixels at `dotsPerInch`,
// which is also its view box, painted by `paint`; empty when no painter could
// be started on it.
QByteArray SvgBytes(const QSizeF& size, int dotsPerInch, const QString& title,
                    const std::function<void(QPainter&)>& paint);

}  // namespace wallcheck::gui
