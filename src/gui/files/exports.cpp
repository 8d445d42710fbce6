#include "gui/files/exports.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QStringEncoder>

#include "core/drawing/section_drawing.h"
#include "core/drawing/section_sketch.h"
#include "gui/book/section_drawing_painter.h"
#include "gui/explorer/picture_file.h"

namespace wallcheck::gui {
namespace {

// An SVG unit is a tenth of a millimetre: fine enough for any line weight.
constexpr int kSvgDotsPerInch = 254;
constexpr QSizeF kSvgAreaMm{180, 150};

}  // namespace

std::optional<QByteArray> ReportFileBytes(const QString& boxText, TextEncoding encoding) {
  QString text = boxText;
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  if (encoding == TextEncoding::Utf8) {
    return text.toUtf8();
  }
  QStringEncoder encoder("GB18030");
  if (!encoder.isValid()) {
    return std::nullopt;
  }
  QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) {
    return std::nullopt;
  }
  return bytes;
}

QByteArray SketchPng(const core::WallSection& section, QSize size) {
  if (size.width() < 1 || size.height() < 1 || size.width() > kMaxSketchSide ||
      size.height() > kMaxSketchSide) {
    return {};
  }
  core::SketchCanvas canvas(size.width(), size.height());
  core::DrawSection(section, canvas);
  const QImage image(canvas.data(), canvas.width(), canvas.height(),
                     static_cast<qsizetype>(canvas.width()) * 3, QImage::Format_RGB888);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) {
    return {};
  }
  return bytes;
}

QByteArray SectionSvg(const core::WallSection& section) {
  const std::optional<core::SectionDrawing> drawing = core::BuildSectionDrawing(section);
  if (!drawing) {
    return {};
  }
  const DrawingPlacement placement = PlaceSectionDrawing(*drawing, kSvgAreaMm);
  const double perMm = kSvgDotsPerInch / 25.4;
  const QSizeF size = placement.paperMm * perMm;
  return SvgBytes(size, kSvgDotsPerInch,
                  QStringLiteral("挡土墙截面 1:%1").arg(QString::number(placement.scale, 'g', 15)),
                  [&](QPainter& painter) {
                    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
                    PaintSectionDrawing(painter, *drawing, placement, QPointF(0, 0), perMm);
                  });
}

}  // namespace wallcheck::gui
