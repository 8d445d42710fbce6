#pragma once

#include <QImage>
#include <QWidget>

namespace wallcheck::core {
class SketchCanvas;
}  // namespace wallcheck::core

namespace wallcheck::gui {

// The black drawing surface beside the report. It takes no input; it shows the
// last raster handed to it, pixel for pixel from its top-left corner, until
// the next one, and black wherever no raster covers it.
class SketchPanel : public QWidget {
  Q_OBJECT

 public:
  explicit SketchPanel(QWidget* parent = nullptr);

  void ShowCanvas(const core::SketchCanvas& canvas);
  // Back to black, as before the first section was drawn.
  void Clear();
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace wallcheck::gui
