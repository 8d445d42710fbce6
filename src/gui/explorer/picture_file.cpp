#include "gui/explorer/picture_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "gui/explorer/explorer_style.h"
#include "gui/files/atomic_file.h"
#include "gui/message_box.h"

namespace wallcheck::gui {
namespace {

QString WriteFailed(const QString& path, const QString& reason) {
  return QStringLiteral("无法写入 %1：%2").arg(Quoted(path), reason);
}

// QSvgGenerator's own resolution, at which the explorer's pictures are drawn.
constexpr int kScreenDotsPerInch = 72;

constexpr int kTitleMargin = 8;

QFont TitleFont() { return ExplorerFont(10); }

QRectF TitleRect(const QString& title, int width) {
  const QFontMetricsF metrics(TitleFont());
  const QRectF room(kTitleMargin, kTitleMargin / 2.0, std::max(width - 2 * kTitleMargin, 1), 1e6);
  return metrics.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, title);
}

// The title over the picture, and the picture moved down under it.
void PaintTitled(QPainter& painter, const QSize& size, const QString& title, int band,
                 const std::function<void(QPainter&)>& paint) {
  painter.fillRect(QRectF(0, 0, size.width(), band), Qt::white);
  painter.save();
  painter.setFont(TitleFont());
  painter.setPen(Qt::black);
  painter.drawText(QRectF(kTitleMargin, kTitleMargin / 2.0, size.width() - 2 * kTitleMargin,
                          band - kTitleMargin / 2.0),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
  painter.restore();
  painter.save();
  painter.translate(0, band);
  paint(painter);
  painter.restore();
}

}  // namespace

int TitleBandHeight(const QString& title, int width) {
  return static_cast<int>(std::ceil(TitleRect(title, width).height())) + kTitleMargin;
}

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

QString WritePicture(const QString& path, const QSize& size, const QString& title,
                     const std::function<void(QPainter&, bool vector)>& paint) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  const bool svg = suffix == QLatin1String("svg");
  if (!svg && suffix != QLatin1String("png")) {
    return QStringLiteral("无法导出到 %1：只能存为 .png 或 .svg 文件。").arg(Quoted(path));
  }
  if (size.isEmpty()) {
    return WriteFailed(path, QStringLiteral("图面大小为零"));
  }
  const int band = TitleBandHeight(title, size.width());
  const QSize whole(size.width(), size.height() + band);
  // The whole picture is made in memory first and then written as one file,
  // so that nothing half-made ever reaches the disk.
  QByteArray bytes;
  if (svg) {
    bytes = SvgBytes(whole, kScreenDotsPerInch, title, [&](QPainter& painter) {
      PaintTitled(painter, size, title, band, [&paint](QPainter& p) { paint(p, true); });
    });
    if (bytes.isEmpty()) {
      return WriteFailed(path, QStringLiteral("无法生成 SVG"));
    }
  } else {
    constexpr qreal kScale = 2;
    QImage image(whole * kScale, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
      return WriteFailed(path, QStringLiteral("图面过大"));
    }
    image.setDevicePixelRatio(kScale);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      PaintTitled(painter, size, title, band, [&paint](QPainter& p) { paint(p, false); });
    }
    image.setText(QStringLiteral("Title"), title);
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
