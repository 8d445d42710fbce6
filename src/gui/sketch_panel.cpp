#include "gui/sketch_panel.h"

#include <QPaintEvent>
#include <QPainter>

#include "core/drawing/section_sketch.h"

namespace wallcheck::gui {

SketchPanel::SketchPanel(QWidget* parent) : QWidget(parent) {
  // Every pixel is painted here, so Qt need not paint the window behind it
  // first (and the window's repaints do not spill into the panel's).
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  setEnabled(false);
}

void SketchPanel::ShowCanvas(const core::SketchCanvas& canvas) {
  if (canvas.width() <= 0 || canvas.height() <= 0) {
    return;
  }
  QImage next = QImage(canvas.data(), canvas.width(), canvas.height(),
                       static_cast<qsizetype>(canvas.width()) * 3, QImage::Format_RGB888)
                    .copy();
  next.setDevicePixelRatio(devicePixelRatioF());
  // Most redraws reproduce the same picture; repainting it would be wasted.
  if (next == picture_) {
    return;
  }
  picture_ = next;
  update();
}

void SketchPanel::Clear() {
  picture_ = QImage();
  update();
}

void SketchPanel::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::black);
  if (!picture_.isNull()) {
    painter.drawImage(QPoint(0, 0), picture_);
  }
}

}  // namespace wallcheck::gui
