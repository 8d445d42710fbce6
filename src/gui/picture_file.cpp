#include "gui/picture_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "gui/atomic_file.h"
#include "gui/message_box.h"

namespace wallcheck {
namespace {

QString WriteFailed(const QString& path, const QString& reason) {
  return QStringLiteral("无法写入 %1：%2").arg(Quoted(path), reason);
}

// The picture as SVG bytes; empty when no painter could be started on it.
QByteArray SvgBytes(const QSize& size, const std::function<void(QPainter&, bool vector)>& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setTitle(QStringLiteral("设计探索"));
  QPainter painter;
  if (!painter.begin(&generator)) {
    return {};
  }
  paint(painter, true);
  painter.end();
  return bytes;
}

}  // namespace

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
    bytes = SvgBytes(size, paint);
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

}  // namespace wallcheck
