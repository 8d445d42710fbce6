#include "gui/explorer/explorer_style.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "gui/dialog_metrics.h"

namespace wallcheck::gui {

QColor OutcomeColour(core::CaseOutcome outcome) {
  switch (outcome) {
    case core::CaseOutcome::kPasses:
      return {102, 187, 106};
    case core::CaseOutcome::kOverturning:
      return {229, 87, 80};
    case core::CaseOutcome::kSliding:
      return {245, 176, 65};
    case core::CaseOutcome::kEccentricity:
      return {149, 117, 205};
    case core::CaseOutcome::kBearing:
      return {77, 160, 220};
    case core::CaseOutcome::kSeismic:
      return {236, 112, 160};
    case core::CaseOutcome::kWallBody:
      return {141, 110, 99};
    case core::CaseOutcome::kOverallStability:
      return {84, 110, 122};
    case core::CaseOutcome::kNotApplicable:
      break;
  }
  return {200, 200, 200};
}

QString OutcomeText(core::CaseOutcome outcome) {
  switch (outcome) {
    case core::CaseOutcome::kPasses:
      return QStringLiteral("全部满足");
    case core::CaseOutcome::kOverturning:
      return QStringLiteral("抗倾覆不满足");
    case core::CaseOutcome::kSliding:
      return QStringLiteral("抗滑移不满足");
    case core::CaseOutcome::kEccentricity:
      return QStringLiteral("偏心不满足");
    case core::CaseOutcome::kBearing:
      return QStringLiteral("承载力不满足");
    case core::CaseOutcome::kSeismic:
      return QStringLiteral("地震工况不满足");
    case core::CaseOutcome::kWallBody:
      return QStringLiteral("墙身强度不满足");
    case core::CaseOutcome::kOverallStability:
      return QStringLiteral("整体稳定不满足");
    case core::CaseOutcome::kNotApplicable:
      break;
  }
  return QStringLiteral("不适用");
}

QString MethodName(core::CheckMethod method) {
  return method == core::CheckMethod::kStandard ? QStringLiteral("规范复核")
                                                : QStringLiteral("原程序算法");
}

bool ClipSegment(QPointF& a, QPointF& b, const QRectF& rect) {
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  double t0 = 0;
  double t1 = 1;
  // Each edge as p·t ≤ q: the part of the segment on the inner side of it.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(),
                       rect.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) {
        return false;
      }
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) {
      return false;
    }
  }
  const QPointF start = a;
  a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
  b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
  return true;
}

void HatchRect(QPainter& painter, const QRectF& rect, const QColor& colour, double spacing) {
  if (!(rect.width() > 0) || !(rect.height() > 0) || !(spacing > 0)) {
    return;
  }
  painter.save();
  painter.setPen(QPen(colour, 1.0));
  // Lines rising to the right, x − (bottom − y) = c, for c in steps of
  // `spacing` from where the first one touches the rectangle to the last.
  const double first = std::floor((rect.left() - rect.height()) / spacing) * spacing;
  for (double c = first; c <= rect.right(); c += spacing) {
    QPointF a(c, rect.bottom());
    QPointF b(c + rect.height(), rect.top());
    if (ClipSegment(a, b, rect)) {
      painter.drawLine(a, b);
    }
  }
  painter.restore();
}

QFont ExplorerFont(double pointSize) { return HeitiFont(pointSize); }

}  // namespace wallcheck::gui
