#include "gui/explorer/section_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/drawing/section_drawing.h"
#include "core/explore/design_explorer.h"
#include "gui/explorer/explorer_style.h"

namespace wallcheck::gui {
namespace {

// The section's corners in mm: x from the front edge of the toe towards the
// fill, y downwards from the top of the wall.
struct SectionPoints {
  QPointF A, B, C, D, E, F;  // outline, crest to heel to toe
  QPointF G;                 // front face at the level of the front ground
  QPointF Q;                 // back face at the level of the fill surface
};

SectionPoints PointsOf(const core::WallSection& s) {
  const core::SectionCorners c = core::SectionCornersOf(s);
  const auto point = [](core::SectionPoint p) { return QPointF(p.x, p.d); };
  return {point(c.A), point(c.B), point(c.C), point(c.D),
          point(c.E), point(c.F), point(c.G), point(c.Q)};
}

bool Finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

}  // namespace

SectionView::SectionView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("explorerSketch"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(ExplorerFont(9));
}

void SectionView::SetSection(const core::WallSection& section) {
  core::DesignCase now;
  now.wallSection = section;
  core::DesignCase shown;
  shown.wallSection = section_;
  if (core::SameDesignCase(now, shown)) {
    return;
  }
  section_ = section;
  update();
}

void SectionView::SetScaleReference(const std::optional<core::WallSection>& reference) {
  reference_ = reference;
  update();
}

void SectionView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(248, 250, 252));

  const SectionPoints p = PointsOf(section_);
  const std::array<QPointF, 6> outline{p.A, p.B, p.C, p.D, p.E, p.F};
  double left = 0;
  double right = 0;
  double top = 0;
  double bottom = 0;
  bool finite = true;
  const auto extend = [&](const QPointF& corner) {
    finite = finite && Finite(corner);
    left = std::min(left, corner.x());
    right = std::max(right, corner.x());
    top = std::min(top, corner.y());
    bottom = std::max(bottom, corner.y());
  };
  for (const QPointF& corner : outline) {
    extend(corner);
  }
  if (reference_) {
    const SectionPoints r = PointsOf(*reference_);
    for (const QPointF& corner : {r.A, r.B, r.C, r.D, r.E, r.F}) {
      extend(corner);
    }
  }
  const double width = right - left;
  const double height = bottom - top;
  // Room for the soil on either side and the foundation below.
  const QRectF view = QRectF(rect()).adjusted(8, 22, -8, -8);
  const double scale = std::min(view.width() / (width * 1.5), view.height() / (height * 1.2));
  painter.setPen(kAxisText);
  painter.drawText(QRectF(8, 2, view.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("截面示意 (按比例)"));
  if (!finite || !(scale > 0) || !std::isfinite(scale) || !std::isfinite(width * scale) ||
      !std::isfinite(height * scale)) {
    painter.drawText(view, Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("此截面无法按比例绘制"));
    return;
  }
  // The wall's bounding box centred across and a little above the middle.
  const double originX = view.center().x() - (left + width / 2) * scale;
  const double originY = view.top() + (view.height() - height * scale) * 0.4 - top * scale;
  // Points far outside the widget (G of an almost zero front height) are
  // pulled in, so that the painter never sees a huge coordinate.
  const auto at = [&](const QPointF& mm) {
    return QPointF(std::clamp(originX + mm.x() * scale, -1e4, 1e4),
                   std::clamp(originY + mm.y() * scale, -1e4, 1e4));
  };
  const double edgeLeft = rect().left() - 2;
  const double edgeRight = rect().right() + 2;
  const double edgeBottom = rect().bottom() + 2;
  const QColor soil(234, 220, 192);
  const QColor foundation(217, 201, 168);
  const QColor ground(141, 110, 63);

  // Foundation under the base, soil in front of the wall and the fill behind.
  const QPointF c = at(p.C);
  const QPointF d = at(p.D);
  QPainterPath below;
  below.moveTo(edgeLeft, d.y());
  below.lineTo(d);
  below.lineTo(c);
  below.lineTo(edgeRight, c.y());
  below.lineTo(edgeRight, edgeBottom);
  below.lineTo(edgeLeft, edgeBottom);
  below.closeSubpath();
  painter.fillPath(below, foundation);

  // The soil areas are filled without antialiasing, which costs most of a
  // redraw on every slider step; their slanted edges lie under the wall's
  // outline and the antialiased ground lines drawn after them.
  QLineF frontGround;
  if (Finite(p.G)) {
    const QPointF g = at(p.G);
    QPainterPath front;
    front.moveTo(edgeLeft, g.y());
    front.lineTo(g);
    front.lineTo(at(p.F));
    front.lineTo(at(p.E));
    front.lineTo(d);
    front.lineTo(edgeLeft, d.y());
    front.closeSubpath();
    painter.fillPath(front, soil);
    frontGround = QLineF(QPointF(edgeLeft, g.y()), g);
  }
  QLineF fillSurface;
  if (Finite(p.Q)) {
    const QPointF q = at(p.Q);
    // The fill surface rises away from the wall at β; its far end is kept
    // near the widget so that a steep slope stays a finite line.
    const double rise = std::tan(section_.beta * core::DEG2RAD) * (edgeRight - q.x());
    const QPointF far(edgeRight, std::clamp(q.y() - rise, -1e4, 1e4));
    if (std::isfinite(far.y())) {
      QPainterPath behind;
      behind.moveTo(q);
      behind.lineTo(far);
      behind.lineTo(edgeRight, c.y());
      behind.lineTo(c);
      behind.closeSubpath();
      painter.fillPath(behind, soil);
      fillSurface = QLineF(q, far);
    }
  }

  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ground, 1.5));
  for (const QLineF& line : {frontGround, fillSurface}) {
    if (!line.isNull()) {
      painter.drawLine(line);
    }
  }
  QPolygonF wall;
  for (const QPointF& corner : outline) {
    wall << at(corner);
  }
  painter.setPen(QPen(QColor(64, 70, 79), 1.5));
  painter.setBrush(QColor(201, 206, 214));
  painter.drawPolygon(wall);
}

}  // namespace wallcheck::gui
