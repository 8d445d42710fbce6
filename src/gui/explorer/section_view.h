#pragma once

#include <QWidget>
#include <optional>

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
  // Another section the drawing leaves room for, so that two views given
  // each other's section draw both walls to one scale, side by side
  // comparable; none: the wall alone fills the view.
  void SetScaleReference(const std::optional<core::WallSection>& reference);

  QSize sizeHint() const override { return {280, 300}; }
  QSize minimumSizeHint() const override { return {160, 150}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  core::WallSection section_;
  std::optional<core::WallSection> reference_;
};

}  // namespace wallcheck::gui
