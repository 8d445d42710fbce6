#include "gui/book/section_drawing_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gui/dialog_metrics.h"

namespace wallcheck::gui {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Line weights and sizes on paper, mm.
constexpr double kOutlineMm = 0.35;
constexpr double kThinMm = 0.18;
constexpr double kTickMm = 1.2;       // half the length of a chain's slash
constexpr double kGapMm = 1.0;        // between the section and an extension line
constexpr double kOvershootMm = 1.5;  // of an extension line past its chain
constexpr double kFirstChainMm = 9;   // from the section to the nearest chain
constexpr double kChainStepMm = 8;    // between two chains on one side
constexpr double kLabelPoints = 7;

QFont LabelFont() {
  QFont font = HeitiFont(kLabelPoints);
  // Unshaped glyphs are the font's own for each character, so that the PDF
  // text maps back to the characters drawn.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

// Section mm to device units: x to the right, d downwards.
class PaperMap {
 public:
  PaperMap(const core::SectionDrawing& drawing, const DrawingPlacement& placement, QPointF topLeft,
           double devicePerMm)
      : unit_(devicePerMm / placement.scale),
        mm_(devicePerMm),
        origin_(topLeft.x() + placement.marginsMm.left() * devicePerMm - drawing.minX * unit_,
                topLeft.y() + placement.marginsMm.top() * devicePerMm - drawing.minD * unit_),
        margins_(placement.marginsMm) {}

  QPointF operator()(double x, double d) const { return origin_ + QPointF(x * unit_, d * unit_); }
  QPointF operator()(core::SectionPoint p) const { return (*this)(p.x, p.d); }
  double Mm(double mm) const { return mm * mm_; }
  // The paper's margins around the section, mm.
  const QMarginsF& Margins() const { return margins_; }

 private:
  double unit_;
  double mm_;
  QPointF origin_;
  QMarginsF margins_;
};

QPen Pen(const PaperMap& map, double widthMm, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(Qt::black, map.Mm(widthMm), style, Qt::FlatCap, Qt::MiterJoin);
  return pen;
}

// Short strokes under a ground line from `from` to `to`, on the side of
// `below` (a unit normal in device coordinates), every 2.5 mm.
void Hatch(QPainter& painter, const PaperMap& map, QPointF from, QPointF to, QPointF below) {
  const QPointF along = to - from;
  const double length = std::hypot(along.x(), along.y());
  if (length <= 0) {
    return;
  }
  const QPointF unit = along / length;
  const QPointF stroke = (below - unit) * (map.Mm(1.6) / std::sqrt(2.0));
  painter.setPen(Pen(map, kThinMm));
  for (double at = map.Mm(1.2); at < length; at += map.Mm(2.5)) {
    const QPointF p = from + unit * at;
    painter.drawLine(p, p + stroke);
  }
}

// One chain: horizontal (ticks are x, the line at device y `line`) or
// vertical (ticks are d, the line at device x `line`). Each span's label
// stands centred beside its span on the side away from the section, or on
// the other side when the span is too short for it (of two such spans side
// by side, the second keeps its side, so that their labels do not meet); an
// empty span has none.
void Chain(QPainter& painter, const PaperMap& map, const core::DimensionChain& chain,
           bool horizontal, double line, bool labelsBefore) {
  if (chain.ticks.size() < 2) {
    return;
  }
  const auto at = [&](std::size_t i) {
    return horizontal ? QPointF(map(chain.ticks[i], 0).x(), line)
                      : QPointF(line, map(0, chain.ticks[i]).y());
  };
  const auto anchor = [&](std::size_t i) {
    return horizontal ? map(chain.ticks[i], chain.anchors[i])
                      : map(chain.anchors[i], chain.ticks[i]);
  };
  painter.setPen(Pen(map, kThinMm));
  painter.drawLine(at(0), at(chain.ticks.size() - 1));
  for (std::size_t i = 0; i < chain.ticks.size(); ++i) {
    // The extension line runs from just off the section to just past the chain.
    const QPointF tick = at(i);
    const QPointF start = anchor(i);
    const QPointF toward = horizontal ? QPointF(0, tick.y() > start.y() ? 1 : -1)
                                      : QPointF(tick.x() > start.x() ? 1 : -1, 0);
    painter.drawLine(start + toward * map.Mm(kGapMm), tick + toward * map.Mm(kOvershootMm));
    const QPointF slash = QPointF(1, -1) * map.Mm(kTickMm);
    QPen heavy = Pen(map, kOutlineMm);
    painter.setPen(heavy);
    painter.drawLine(tick - slash, tick + slash);
    painter.setPen(Pen(map, kThinMm));
  }

  painter.setFont(LabelFont());
  const QFontMetricsF metrics(painter.font(), painter.device());
  const std::size_t spans = chain.ticks.size() - 1;
  bool lastFlipped = false;  // the label of the span before went to the other side
  for (std::size_t i = 0; i < spans && i < chain.labels.size(); ++i) {
    const QPointF a = at(i);
    const QPointF b = at(i + 1);
    const double span = horizontal ? std::abs(b.x() - a.x()) : std::abs(b.y() - a.y());
    if (span <= 0) {
      lastFlipped = false;
      continue;
    }
    const QString text = QString::fromStdString(chain.labels[i]);
    const double width = metrics.horizontalAdvance(text);
    const double gap = map.Mm(0.6);
    // Along the chain, in the frame where the chain runs to +x: the label's
    // left end, and its baseline across the chain.
    double along = -width / 2;
    double across = labelsBefore ? -metrics.descent() - gap : metrics.ascent() + gap;
    bool flipped = false;
    if (width + map.Mm(1) > span) {
      // Too long for its span: beyond the chain's end where the span is the
      // first or the last, else on the other side of the line.
      const bool startBehind = horizontal ? b.x() > a.x() : b.y() < a.y();  // a at -x
      if (i == 0 || i + 1 == spans) {
        const bool beyondStart = i == 0 && spans > 1;
        const double half = span / 2 + map.Mm(kTickMm) + gap;
        along = beyondStart == startBehind ? -half - width : half;
      } else if (!lastFlipped) {
        across = labelsBefore ? metrics.ascent() + gap : -metrics.descent() - gap;
        flipped = true;
      }
    }
    lastFlipped = flipped;
    painter.save();
    painter.translate((a + b) / 2);
    if (!horizontal) {
      painter.rotate(-90);  // read from the right, the drawing's bottom to its top
    }
    painter.drawText(QPointF(along, across), text);
    painter.restore();
  }
}

void Ground(QPainter& painter, const PaperMap& map, const core::SectionDrawing& drawing) {
  // The ground in front, from the face to a little past the toe.
  const QPointF g = map(drawing.ground);
  const QPointF groundEnd(map(drawing.minX, 0).x() - map.Mm(kFirstChainMm - 3), g.y());
  painter.setPen(Pen(map, kOutlineMm));
  painter.drawLine(groundEnd, g);
  Hatch(painter, map, groundEnd, g, QPointF(0, 1));

  // The fill surface from Q, rising at β away from the wall, to the right
  // margin or the top of the paper, whichever it reaches first.
  const QPointF q = map(drawing.fill);
  const double radians = drawing.beta * kPi / 180;
  const QPointF direction(std::cos(radians), -std::sin(radians));
  const double right = map(drawing.maxX, 0).x() + map.Mm(map.Margins().right() - 6);
  const double top = map(0, drawing.minD).y() - map.Mm(map.Margins().top() - 4);
  double length = map.Mm(map.Margins().right());
  if (direction.x() > 1e-6) {
    length = std::min(length * 4, (right - q.x()) / direction.x());
  }
  if (direction.y() < -1e-6) {
    length = std::min(length, (top - q.y()) / direction.y());
  }
  length = std::max(length, map.Mm(6));
  const QPointF fillEnd = q + direction * length;
  painter.setPen(Pen(map, kOutlineMm));
  painter.drawLine(q, fillEnd);
  Hatch(painter, map, q, fillEnd, QPointF(-direction.y(), direction.x()));

  // β between the level through Q and the fill surface.
  const double radius = map.Mm(9);
  painter.setPen(Pen(map, kThinMm, Qt::DashLine));
  painter.drawLine(q, q + QPointF(radius + map.Mm(4), 0));
  painter.setPen(Pen(map, kThinMm));
  painter.drawArc(QRectF(q - QPointF(radius, radius), q + QPointF(radius, radius)), 0,
                  static_cast<int>(std::lround(std::clamp(drawing.beta, -360.0, 360.0) * 16)));
  // Its label above the fill surface, clear of the soil's hatching.
  painter.setFont(LabelFont());
  const double past = radians + (drawing.beta >= 0 ? 1 : -1) * 10 * kPi / 180;
  const QPointF labelAt = q + QPointF(std::cos(past), -std::sin(past)) * (radius + map.Mm(1));
  painter.drawText(labelAt, QString::fromStdString(drawing.betaLabel));

  // The elevation mark: a triangle standing on Q, its label below the level.
  const double side = map.Mm(1.6);
  QPolygonF mark;
  mark << q << q + QPointF(-side, -side * 1.6) << q + QPointF(side, -side * 1.6);
  painter.setBrush(Qt::NoBrush);
  painter.drawPolygon(mark);
  const QFontMetricsF metrics(painter.font(), painter.device());
  painter.drawText(q + QPointF(map.Mm(1.5), metrics.ascent() + map.Mm(1)),
                   QString::fromStdString(drawing.elevationLabel));
}

const QColor kWaterColour(0, 90, 200);

// The groundwater: a dash-dot level from the back face into the fill, the
// water mark ▽ on it and its level beside the mark.
void Water(QPainter& painter, const PaperMap& map, const core::SectionDrawing& drawing) {
  if (!drawing.water) {
    return;
  }
  const core::DrawingWater& water = *drawing.water;
  const QPointF from = map(water.fromX, water.d);
  const double right = map(drawing.maxX, 0).x() + map.Mm(map.Margins().right() - 6);
  const QPointF to(std::max(right, from.x() + map.Mm(10)), from.y());
  QPen pen = Pen(map, kThinMm, Qt::DashDotLine);
  pen.setColor(kWaterColour);
  painter.setPen(pen);
  painter.drawLine(from, to);

  // ▽ standing on the level, two short strokes under it.
  const QPointF tip(to.x() - map.Mm(12), from.y());
  const double side = map.Mm(1.4);
  pen.setStyle(Qt::SolidLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPolygon(
      QPolygonF{tip, tip + QPointF(-side, -side * 1.6), tip + QPointF(side, -side * 1.6)});
  painter.drawLine(tip + QPointF(-side * 0.8, map.Mm(0.8)), tip + QPointF(side * 0.8, map.Mm(0.8)));
  painter.drawLine(tip + QPointF(-side * 0.4, map.Mm(1.5)), tip + QPointF(side * 0.4, map.Mm(1.5)));
  painter.setFont(LabelFont());
  const QFontMetricsF metrics(painter.font(), painter.device());
  const QString label = QString::fromStdString(water.label);
  painter.drawText(
      QPointF(tip.x() - metrics.horizontalAdvance(label) - side - map.Mm(1), tip.y() - map.Mm(0.8)),
      label);
}

// An arrow from `from` to `to` with a filled head at `to`.
void Arrow(QPainter& painter, const PaperMap& map, QPointF from, QPointF to) {
  const QPointF along = to - from;
  const double length = std::hypot(along.x(), along.y());
  if (!(length > 0)) {
    return;
  }
  painter.drawLine(from, to);
  const QPointF unit = along / length;
  const QPointF across(-unit.y(), unit.x());
  const double head = std::min(map.Mm(2), length / 2);
  const QPointF base = to - unit * head;
  painter.save();
  painter.setBrush(painter.pen().color());
  painter.setPen(Qt::NoPen);
  painter.drawPolygon(QPolygonF{to, base + across * head * 0.3, base - across * head * 0.3});
  painter.restore();
}

// Labels of one figure that must not cover each other: each goes to the
// first of its candidate places that is free.
class LabelPlacer {
 public:
  LabelPlacer(QPainter& painter, const PaperMap& map)
      : painter_(painter), metrics_(LabelFont(), painter.device()), gap_(map.Mm(0.8)) {}

  // The label beside `at`: above right, above left, below right, below left
  // (the order `preferred` starts from), or the first if none is free.
  void Place(QPointF at, const QString& text, int preferred = 0) {
    const double width = metrics_.horizontalAdvance(text);
    const double height = metrics_.height();
    QRectF chosen;
    for (int k = 0; k < 4; ++k) {
      const int corner = (preferred + k) % 4;
      const double x = corner % 2 == 0 ? at.x() + gap_ : at.x() - gap_ - width;
      const double y = corner < 2 ? at.y() - gap_ - height : at.y() + gap_;
      const QRectF box(x, y, width, height);
      if (k == 0) {
        chosen = box;
      }
      if (std::none_of(taken_.begin(), taken_.end(),
                       [&](const QRectF& other) { return other.intersects(box); })) {
        chosen = box;
        break;
      }
    }
    taken_.push_back(chosen);
    painter_.setFont(LabelFont());
    painter_.drawText(QPointF(chosen.left(), chosen.top() + metrics_.ascent()), text);
  }

 private:
  QPainter& painter_;
  QFontMetricsF metrics_;
  double gap_;
  std::vector<QRectF> taken_;
};

// The elevation marks: a short level line out from the point, the mark ▽
// on it and the label over it.
void Levels(QPainter& painter, const PaperMap& map, const core::SectionDrawing& drawing) {
  painter.setFont(LabelFont());
  const QFontMetricsF metrics(painter.font(), painter.device());
  // On the right, past the earth pressure's arms where the drawing has them.
  const double rightmost =
      map(drawing.maxX, 0).x() +
      (drawing.thrust ? map.Mm(kFirstChainMm + kChainStepMm + kOvershootMm) : 0);
  for (const core::DrawingLevel& level : drawing.levels) {
    const QString label = QString::fromStdString(level.label);
    const double side = level.toTheLeft ? -1 : 1;
    const QPointF p = map(level.at);
    const double width = metrics.horizontalAdvance(label);
    const QPointF tip(level.toTheLeft ? p.x() - map.Mm(4) : std::max(p.x(), rightmost) + map.Mm(4),
                      p.y());
    const double mark = map.Mm(1.2);
    // The mark's far side, where its leader runs: above the level, or under it.
    const double up = level.under ? -1 : 1;
    const double top = tip.y() - up * mark * 1.6;
    painter.setPen(Pen(map, kThinMm));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(p, tip + QPointF(side * mark, 0));
    painter.drawPolygon(QPolygonF{tip, QPointF(tip.x() - mark, top), QPointF(tip.x() + mark, top)});
    // The leader the label stands on runs from the mark away from the wall.
    const double end = tip.x() + side * (width + map.Mm(1));
    painter.drawLine(QPointF(tip.x() - side * mark, top), QPointF(end, top));
    const double baseline = level.under ? top + metrics.ascent() + map.Mm(0.4) : top - map.Mm(0.6);
    painter.drawText(QPointF(level.toTheLeft ? end : tip.x() + map.Mm(0.5), baseline), label);
  }
}

// The earth pressure: Ea as an arrow onto its point of action, its
// components Eax and Eaz as the dashed legs of its force triangle, the three
// values beside the arrow's tail, and its arms z, zf (right of the heel)
// and xf (under the base's chains) as dimensions.
void Thrust(QPainter& painter, const PaperMap& map, const core::SectionDrawing& drawing) {
  if (!drawing.thrust) {
    return;
  }
  const core::DrawingThrust& thrust = *drawing.thrust;
  const QPointF p = map(thrust.at);
  const double resultant = std::hypot(thrust.Eax, thrust.Eaz);
  // Towards the toe and downwards: the tail lies up the fill from the point.
  const QPointF tail = p + QPointF(thrust.Eax, -thrust.Eaz) / resultant * map.Mm(18);
  const QPointF corner(p.x(), tail.y());
  painter.setPen(Pen(map, kOutlineMm));
  Arrow(painter, map, tail, p);
  painter.setPen(Pen(map, kThinMm, Qt::DashLine));
  Arrow(painter, map, tail, corner);
  Arrow(painter, map, corner, p);

  painter.setFont(LabelFont());
  const QFontMetricsF metrics(painter.font(), painter.device());
  painter.setPen(Qt::black);
  const QString eax = QStringLiteral("Eax");
  const QString eaz = QStringLiteral("Eaz");
  painter.drawText(QPointF((tail.x() + corner.x() - metrics.horizontalAdvance(eax)) / 2,
                           corner.y() - map.Mm(0.8)),
                   eax);
  painter.drawText(QPointF(corner.x() - metrics.horizontalAdvance(eaz) - map.Mm(0.8),
                           (corner.y() + p.y() + metrics.ascent()) / 2),
                   eaz);
  const double lineHeight = metrics.height();
  double baseline = tail.y() - map.Mm(0.8) - 2 * lineHeight;
  for (const std::string* label : {&thrust.eaLabel, &thrust.eaxLabel, &thrust.eazLabel}) {
    painter.drawText(QPointF(tail.x() + map.Mm(1), baseline), QString::fromStdString(*label));
    baseline += lineHeight;
  }

  // The arms, each a chain of one span from the point of action; the toe's
  // bottom level, the foot of zf, a dash-dot line from the toe.
  const double heelX = drawing.outline[2].x;
  const double zLine = map(drawing.maxX, 0).x() + map.Mm(kFirstChainMm);
  const double zfLine = zLine + map.Mm(kChainStepMm);
  painter.setPen(Pen(map, kThinMm, Qt::DashDotLine));
  painter.drawLine(map(0, thrust.toeD), map(heelX, thrust.toeD));
  Chain(painter, map, {{thrust.at.d, thrust.heelD}, {thrust.at.x, heelX}, {thrust.zLabel}}, false,
        zLine, false);
  Chain(painter, map, {{thrust.at.d, thrust.toeD}, {thrust.at.x, heelX}, {thrust.zfLabel}}, false,
        zfLine, false);
  Chain(painter, map, {{0, thrust.at.x}, {drawing.outline[3].d, thrust.at.d}, {thrust.xfLabel}},
        true, map(0, drawing.maxD).y() + map.Mm(kFirstChainMm + 2 * kChainStepMm), true);
}

// Qt's angle of `p` seen from `centre`, degrees counter-clockwise from the
// right on paper.
double AngleOf(QPointF centre, QPointF p) {
  return std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * 180 / kPi;
}

// The origin of the slip circles' coordinates: its axes x and y, marked O.
void Origin(QPainter& painter, const PaperMap& map, const core::SectionDrawing& drawing) {
  if (!drawing.origin) {
    return;
  }
  const QPointF o = map(*drawing.origin);
  painter.setPen(Pen(map, kThinMm));
  Arrow(painter, map, o, o + QPointF(map.Mm(12), 0));
  Arrow(painter, map, o, o + QPointF(0, -map.Mm(12)));
  painter.setFont(LabelFont());
  const QFontMetricsF metrics(painter.font(), painter.device());
  painter.drawText(o + QPointF(map.Mm(12.5), metrics.ascent() / 2), QStringLiteral("x"));
  painter.drawText(o + QPointF(map.Mm(0.8), -map.Mm(12)), QStringLiteral("y"));
  const QString label = QStringLiteral("原点(0, 0)");
  painter.drawText(
      o + QPointF(-metrics.horizontalAdvance(label) - map.Mm(1), metrics.ascent() + map.Mm(1)),
      label);
}

// Each slip circle: the arc under the ground from its entry to its exit, the
// radii to both ends, the centre, the entry and the exit marked and
// labelled in the check's coordinates, the radius on its line.
void Circles(QPainter& painter, const PaperMap& map, const core::SectionDrawing& drawing) {
  LabelPlacer labels(painter, map);
  for (const core::DrawingCircle& circle : drawing.circles) {
    const QPointF centre = map(circle.centre);
    const double radius = map(circle.centre.x + circle.radius, 0).x() - map(circle.centre.x, 0).x();
    const QPointF entry = map(circle.entry);
    const QPointF exit = map(circle.exit);
    const double start = AngleOf(centre, entry);
    // The way round from the entry to the exit that passes the circle's bottom.
    double sweep = std::fmod(AngleOf(centre, exit) - start - 360, 360);  // clockwise, ≤ 0
    if (std::fmod(start + 90 + 720, 360) > -sweep) {
      sweep += 360;
    }
    const QRectF box(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
    QPainterPath arc;
    arc.arcMoveTo(box, start);
    arc.arcTo(box, start, sweep);
    const Qt::PenStyle style = circle.dashed ? Qt::DashLine : Qt::SolidLine;
    painter.setPen(Pen(map, kOutlineMm, style));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arc);
    painter.setPen(Pen(map, kThinMm, Qt::DotLine));
    painter.drawLine(centre, entry);
    painter.drawLine(centre, exit);
    painter.setPen(Pen(map, kThinMm));
    const double arm = map.Mm(1.5);
    painter.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
    painter.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
    const double dot = map.Mm(0.6);
    painter.setBrush(Qt::black);
    painter.drawEllipse(entry, dot, dot);
    painter.drawEllipse(exit, dot, dot);
    painter.setBrush(Qt::NoBrush);

    // The earthquake's labels start on the other side, so that two circles
    // found close together keep theirs apart.
    const int side = circle.dashed ? 2 : 0;
    const auto text = [](const std::string& piece) { return QString::fromStdString(piece); };
    QString centreText = text(circle.centreLabel);
    if (!circle.label.empty()) {
      centreText += (centreText.isEmpty() ? QString() : QStringLiteral(" ")) + text(circle.label);
    }
    labels.Place(centre, centreText, side);
    labels.Place(centre + (exit - centre) / 2, text(circle.radiusLabel), side);
    // The entry on the fill's rising surface: its label up the slope's lower side.
    labels.Place(entry, text(circle.entryLabel), 1 + side);
    labels.Place(exit, text(circle.exitLabel), 1 + side);
  }
}

}  // namespace

QMarginsF DrawingMarginsMm(const core::SectionDrawing& drawing) {
  const bool chains = drawing.heights.ticks.size() > 1 || drawing.base.ticks.size() > 1;
  QMarginsF margins = chains ? QMarginsF(24, 16, 34, 24) : QMarginsF(12, 10, 34, 10);
  if (drawing.thrust) {
    margins.setRight(margins.right() + kFirstChainMm + kChainStepMm);
    margins.setBottom(margins.bottom() + kChainStepMm);
  }
  if (drawing.origin) {
    margins.setLeft(std::max(margins.left(), 20.0));
  }
  return margins;
}

DrawingPlacement PlaceSectionDrawing(const core::SectionDrawing& drawing, QSizeF areaMm) {
  const double width = drawing.maxX - drawing.minX;
  const double height = drawing.maxD - drawing.minD;
  DrawingPlacement placement;
  placement.marginsMm = DrawingMarginsMm(drawing);
  const QMarginsF& margins = placement.marginsMm;
  const double roomX = std::max(areaMm.width() - margins.left() - margins.right(), 1.0);
  const double roomY = std::max(areaMm.height() - margins.top() - margins.bottom(), 1.0);
  placement.scale = core::DrawingScale(width, height, roomX, roomY);
  placement.paperMm = QSizeF(width / placement.scale + margins.left() + margins.right(),
                             height / placement.scale + margins.top() + margins.bottom());
  return placement;
}

void PaintSectionDrawing(QPainter& painter, const core::SectionDrawing& drawing,
                         const DrawingPlacement& placement, QPointF topLeft, double devicePerMm) {
  const PaperMap map(drawing, placement, topLeft, devicePerMm);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);

  QPolygonF wall;
  for (const core::SectionPoint& p : drawing.outline) {
    wall << map(p);
  }
  painter.setPen(Pen(map, kOutlineMm));
  painter.setBrush(QColor(225, 225, 225));
  painter.drawPolygon(wall);
  painter.setBrush(Qt::NoBrush);

  Ground(painter, map, drawing);
  Water(painter, map, drawing);
  Levels(painter, map, drawing);
  Thrust(painter, map, drawing);
  Circles(painter, map, drawing);
  Origin(painter, map, drawing);

  const double bottom = map(0, drawing.maxD).y();
  const double top = map(0, drawing.minD).y();
  const double left = map(drawing.minX, 0).x();
  Chain(painter, map, drawing.base, true, bottom + map.Mm(kFirstChainMm), true);
  Chain(painter, map, drawing.width, true, bottom + map.Mm(kFirstChainMm + kChainStepMm), true);
  Chain(painter, map, drawing.crest, true, top - map.Mm(kFirstChainMm), true);
  Chain(painter, map, drawing.heights, false, left - map.Mm(kFirstChainMm + 4), true);
  painter.restore();
}

}  // namespace wallcheck::gui
