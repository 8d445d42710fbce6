#pragma once

#include <QDialog>
#include <QSize>

class QSpinBox;

namespace wallcheck::gui {

// Asks for the pixel size of an exported sketch, each side 16 to
// kMaxSketchSide.
class SketchSizeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SketchSizeDialog(QSize start, QWidget* parent = nullptr);

  QSize chosenSize() const;

 private:
  QSpinBox* width_;
  QSpinBox* height_;
};

}  // namespace wallcheck::gui
