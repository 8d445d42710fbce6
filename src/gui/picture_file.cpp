#include "gui/picture_file.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "core/quoted_text.h"

namespace wallcheck {
namespace {

QString QuotedPath(const QString& path) {
  return QString::fromStdString(Quoted(path.toStdString()));
}

QString WriteFailed(const QString& path, const QString& reason) {
  return QStringLiteral("无法写入 %1：%2").arg(QuotedPath(path), reason);
}

}  // namespace

QString WritePicture(const QString& path, const QSize& size,
                     const std::function<void(QPainter&, bool vector)>& paint) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  const bool svg = suffix == QLatin1String("svg");
  if (!svg && suffix != QLatin1String("png")) {
    return QStringLiteral("无法导出到 %1：只能存为 .png 或 .svg 文件。").arg(QuotedPath(path));
  }
  if (size.isEmpty()) {
    return WriteFailed(path, QStringLiteral("图面大小为零"));
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return WriteFailed(path, file.errorString());
  }
  if (svg) {
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("设计探索"));
    QPainter painter;
    if (!painter.begin(&generator)) {
      file.cancelWriting();
      return WriteFailed(path, QStringLiteral("无法生成 SVG"));
    }
    paint(painter, true);
    painter.end();
  } else {
    constexpr qreal kScale = 2;
    QImage image(size * kScale, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
      file.cancelWriting();
      return WriteFailed(path, QStringLiteral("图面过大"));
    }
    image.setDevicePixelRatio(kScale);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      paint(painter, false);
    }
    if (!image.save(&file, "PNG")) {
      file.cancelWriting();
      return WriteFailed(path, QStringLiteral("PNG 编码失败"));
    }
  }
  if (!file.commit()) {
    return WriteFailed(path, file.errorString());
  }
  return {};
}

}  // namespace wallcheck
