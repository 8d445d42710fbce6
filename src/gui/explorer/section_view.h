#pragma once

#include <QWidget>

#include "core/model/design_case.h"

namespace wallcheck::gui {

// The explorer's section sketch: the wall to scale with the fill behind it,
// the soil in front and the foundation under it, redrawn whenever a section
// value changes. Unlike the main window's panel it is drawn with antialiased
// shapes; the geometry (corners, ground line, fill surface at β, angles by
// DEG2RAD) is the same.
class SectionView : public QWidget {
  Q_OBJECT

 public:
  explicit SectionView(QWidget* parent = nullptr);

  void SetSection(const core::WallSection& section);
  const core::WallSection& section() const { return section_; }

  QSize sizeHint() const override { return {280, 300}; }
  QSize minimumSizeHint() const override { return {160, 150}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  core::WallSection section_;
};

}  // namespace wallcheck::gui
