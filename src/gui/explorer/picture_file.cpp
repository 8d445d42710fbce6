#include "gui/explorer/picture_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "gui/files/atomic_file.h"
#include "gui/message_box.h"

namespace wallcheck::gui {
namespace {

QString WriteFailed(const QString& path, const QString& reason) {
  return QStringLiteral("无法写入 %1：%2").arg(Quoted(path), reason);
}

// QSvgGenerator's own resolution, at which the explorer's pictures are drawn.
constexpr int kScreenDotsPerInch = 72;

}  // namespace

QByteArray SvgBytes(const QSizeF& size, int dotsPerInch, const QString& title,
                    const std::function<void(QPainter&)>& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setResolution(dotsPerInch);
  generator.setSize(size.toSize());
  generator.setViewBox(QRectF(QPointF(0, 0), size));
  generator.setTitle(title);
  QPainter painter;
  if (!painter.begin(&generator)) {
    return {};
  }
  paint(painter);
  painter.end();
  return bytes;
}

QString WritePicture(const QString& path, const QSize& size,
                     const std::function<void(QPainter&, bool vector)>& paint) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  const bool svg = suffix == QLatin1String("svg");
  if (!svg && suffix != QLatin1String("png")) {
    return QStringLiteral("无法导出到 %1：只能存为 .png 或 .svg 文件。").arg(Quoted(path));
  }
  if (size.isEmpty()) {
    return WriteFailed(path, QStringLiteral("图面大小为零"));
  }
  // The whole picture is made in memory first and then written as one file,
  // so that nothing half-made ever reaches the disk.
  QByteArray bytes;
  if (svg) {
    bytes = SvgBytes(size, kScreenDotsPerInch, QStringLiteral("设计探索"),
                     [&paint](QPainter& painter) { paint(painter, true); });
    if (bytes.isEmpty()) {
      return WriteFailed(path, QStringLiteral("无法生成 SVG"));
    }
  } else {
    constexpr qreal kScale = 2;
    QImage image(size * kScale, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
      return WriteFailed(path, QStringLiteral("图面过大"));
    }
    image.setDevicePixelRatio(kScale);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      paint(painter, false);
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
      return WriteFailed(path, QStringLiteral("PNG 编码失败"));
    }
  }
  if (const std::optional<QString> error = WriteFileAtomically(path, bytes)) {
    return WriteFailed(path, *error);
  }
  return {};
}

}  // namespace wallcheck::gui
