#include "gui/explorer/explorer_chart.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "gui/explorer/explorer_fields.h"
#include "gui/explorer/explorer_style.h"

namespace wallcheck::gui {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct PanelFigure {
  const char* title;
  double core::CheckFigures::*figure;
  double ExplorerChart::Data::*limit;  // nullptr: the panel has no limit
  const char* limitName;
  std::string_view limitField;  // the design-case field that holds the limit
};

constexpr PanelFigure kPanelFigures[ExplorerChart::kPanels] = {
    {"抗倾覆安全系数 Kt", &core::CheckFigures::Kt, &ExplorerChart::Data::Ktm, "Ktm", "Ktm"},
    {"抗滑移安全系数 Ks", &core::CheckFigures::Ks, &ExplorerChart::Data::Ksm, "Ksm", "Ksm"},
    {"偏心距 / 基础宽度 e/b", &core::CheckFigures::eOverB, &ExplorerChart::Data::eccentricityLimit,
     "限值", "eccentricityLimit"},
    {"基底最大压力 Pkmax (kPa)", &core::CheckFigures::Pkmax, nullptr, nullptr, {}},
};

// Whether the explored field is the panel's limit itself: then the limit is
// not one line but the diagonal, limit = value.
bool LimitFollowsField(const PanelFigure& shown, const core::DesignField* field) {
  return shown.limit != nullptr && field != nullptr && field->name == shown.limitField;
}

constexpr core::CheckMethod kMethods[] = {core::CheckMethod::kReport, core::CheckMethod::kStandard};

// Points far off the panel are pulled in to this distance before clipping, so
// that every coordinate handed on stays finite and small.
constexpr double kFarOff = 1e5;

QPen CurvePen(core::CheckMethod method) {
  QPen pen(MethodColour(method), 1.8);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  if (method == core::CheckMethod::kStandard) {
    pen.setDashPattern({4.0, 2.5});
  }
  return pen;
}

QPen LimitPen() {
  QPen pen(kLimitColour, 1.2);
  pen.setDashPattern({6.0, 4.0});
  return pen;
}

// The value under the p-th quantile of sorted values.
double Quantile(const std::vector<double>& sorted, double p) {
  const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
  return sorted[index];
}

}  // namespace

ExplorerChart::ExplorerChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("explorerChart"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(ExplorerFont());
  setCursor(Qt::CrossCursor);
}

void ExplorerChart::SetData(Data data) {
  data_ = std::move(data);
  ComputeScales();
  backgroundStale_ = true;
  update();
}

void ExplorerChart::SetCursor(double value, const core::CheckFigures& report,
                              const core::CheckFigures& standard) {
  const QVector<QRect> before = CursorStrips();
  cursor_ = value;
  hasCursor_ = true;
  cursorReport_ = report;
  cursorStandard_ = standard;
  for (const QRect& strip : before) {
    update(strip);
  }
  for (const QRect& strip : CursorStrips()) {
    update(strip);
  }
}

ExplorerChart::Layout ExplorerChart::LayoutFor(const QSizeF& size) {
  Layout layout;
  const double width = size.width();
  const double height = size.height();
  layout.all = QRectF(0, 0, width, height);
  layout.legend = QRectF(8, 2, width - 16, 24);
  layout.caption = QRectF(0, height - 22, width, 20);
  const QRectF grid(4, 28, width - 8, height - 28 - 24);
  const double columnWidth = (grid.width() - 10) / 2;
  const double rowHeight = (grid.height() - 8) / 2;
  for (int panel = 0; panel < kPanels; ++panel) {
    const int column = panel % 2;
    const int row = panel / 2;
    layout.frames[panel] = QRectF(grid.left() + column * (columnWidth + 10),
                                  grid.top() + row * (rowHeight + 8), columnWidth, rowHeight);
    layout.plots[panel] = layout.frames[panel].adjusted(58, 22, -10, -20);
  }
  return layout;
}

// The vertical scale of each panel: the finite figures of both methods and
// the limit, with a margin. A curve that shoots off (a safety factor growing
// without bound as a force goes to zero) would flatten everything else, so
// when the extremes lie far beyond the bulk of the values the scale keeps to
// the bulk and lets the curve leave the panel.
void ExplorerChart::ComputeScales() {
  for (int panel = 0; panel < kPanels; ++panel) {
    const PanelFigure& shown = kPanelFigures[panel];
    std::vector<double> values;
    for (const std::vector<core::CheckFigures>* figures :
         {&data_.curve.report, &data_.curve.standard}) {
      for (const core::CheckFigures& f : *figures) {
        const double value = f.*shown.figure;
        if (f.applicable && std::isfinite(value)) {
          values.push_back(value);
        }
      }
    }
    const bool diagonal = LimitFollowsField(shown, data_.field);
    const double limit = shown.limit != nullptr && !diagonal ? data_.*shown.limit : kNaN;
    Scale scale;
    double low = std::isfinite(limit) ? limit : 0;
    double high = low;
    if (diagonal) {
      low = data_.range.low;
      high = data_.range.high;
    }
    if (!values.empty()) {
      std::sort(values.begin(), values.end());
      low = values.front();
      high = values.back();
      const double bulkLow = Quantile(values, 0.03);
      const double bulkHigh = Quantile(values, 0.97);
      if (bulkHigh > bulkLow && (high - low) > 6 * (bulkHigh - bulkLow)) {
        low = bulkLow;
        high = bulkHigh;
      }
    }
    if (std::isfinite(limit)) {
      low = std::min(low, limit);
      high = std::max(high, limit);
    }
    if (diagonal) {
      low = std::min(low, data_.range.low);
      high = std::max(high, data_.range.high);
    }
    if (!(high > low)) {
      const double half = std::max(std::abs(low) * 0.1, 1.0);
      low -= half;
      high += half;
    }
    const double margin = (high - low) * 0.08;
    low -= margin;
    high += margin;
    scale.valid = std::isfinite(low) && std::isfinite(high) && std::isfinite(high - low);
    scale.low = low;
    scale.high = high;
    scales_[panel] = scale;
  }
}

double ExplorerChart::XIn(const QRectF& plot, double value) const {
  const double t = (value - data_.range.low) / (data_.range.high - data_.range.low);
  if (!(t >= 0 && t <= 1)) {
    return kNaN;
  }
  return plot.left() + t * plot.width();
}

double ExplorerChart::YIn(const QRectF& plot, int panel, double figure) const {
  const Scale& scale = scales_[panel];
  if (!scale.valid || std::isnan(figure)) {
    return kNaN;
  }
  const double t = (figure - scale.low) / (scale.high - scale.low);
  const double y = plot.bottom() - t * plot.height();
  return std::clamp(y, plot.top() - kFarOff, plot.bottom() + kFarOff);
}

QRectF ExplorerChart::PlotRect(int panel) const { return LayoutFor(size()).plots[panel]; }

double ExplorerChart::XOf(int panel, double value) const { return XIn(PlotRect(panel), value); }

double ExplorerChart::YOf(int panel, double figure) const {
  return YIn(PlotRect(panel), panel, figure);
}

void ExplorerChart::Paint(QPainter& painter, const QSizeF& size) const {
  const Layout layout = LayoutFor(size);
  PaintBackground(painter, layout);
  PaintCursor(painter, layout);
}

void ExplorerChart::PaintBackground(QPainter& painter, const Layout& layout) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(layout.all, Qt::white);
  PaintLegend(painter, layout.legend);
  for (int panel = 0; panel < kPanels; ++panel) {
    PaintPanel(painter, panel, layout.frames[panel], layout.plots[panel]);
  }
  if (data_.field != nullptr) {
    painter.setPen(Qt::black);
    painter.setFont(ExplorerFont(10));
    painter.drawText(layout.caption, Qt::AlignCenter, CaptionWithUnit(*data_.field));
  }
  painter.restore();
}

void ExplorerChart::PaintLegend(QPainter& painter, const QRectF& rect) const {
  painter.setFont(ExplorerFont(9));
  const QFontMetricsF metrics(painter.font());
  double x = rect.left();
  const double middle = rect.center().y();
  const auto label = [&](const QString& text) {
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x + 28, middle + metrics.ascent() / 2 - 1), text);
    x += 28 + metrics.horizontalAdvance(text) + 18;
  };
  for (const core::CheckMethod method : kMethods) {
    painter.setPen(CurvePen(method));
    painter.drawLine(QPointF(x, middle), QPointF(x + 22, middle));
    label(method == core::CheckMethod::kReport ? MethodName(method)
                                               : QStringLiteral("规范复核 (GB 50007-2011)"));
  }
  const QRectF box(x, middle - 6, 22, 12);
  painter.fillRect(box, QColor(76, 175, 80, 60));
  label(QStringLiteral("全部满足 (原程序算法)"));
  const QRectF hatch(x, middle - 6, 22, 12);
  HatchRect(painter, hatch, QColor(46, 125, 50), 4);
  label(QStringLiteral("全部满足 (规范)"));
  painter.setPen(LimitPen());
  painter.drawLine(QPointF(x, middle), QPointF(x + 22, middle));
  label(QStringLiteral("限值"));
  painter.setPen(QPen(kCursorColour, 1.2));
  painter.drawLine(QPointF(x + 11, middle - 7), QPointF(x + 11, middle + 7));
  label(QStringLiteral("当前值"));
}

void ExplorerChart::PaintPanel(QPainter& painter, int panel, const QRectF& frame,
                               const QRectF& plot) const {
  const PanelFigure& shown = kPanelFigures[panel];
  const Scale& scale = scales_[panel];

  painter.setFont(ExplorerFont(10));
  painter.setPen(Qt::black);
  painter.drawText(QRectF(frame.left() + 4, frame.top(), frame.width() - 8, 20),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(shown.title));

  // Grid and tick labels.
  painter.setFont(ExplorerFont(8.5));
  if (data_.field != nullptr) {
    const int count = std::max(2, static_cast<int>(plot.width() / 75));
    for (const double tick : core::AxisTicks(data_.range.low, data_.range.high, count)) {
      const double x = XIn(plot, tick);
      if (std::isnan(x)) {
        continue;
      }
      painter.setPen(QPen(kGridColour, 1));
      painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
      painter.setPen(kAxisText);
      painter.drawText(QRectF(x - 40, plot.bottom() + 2, 80, 16), Qt::AlignHCenter | Qt::AlignTop,
                       ShortNumber(tick));
    }
  }
  if (scale.valid) {
    const int count = std::max(2, static_cast<int>(plot.height() / 34));
    for (const double tick : core::AxisTicks(scale.low, scale.high, count)) {
      const double y = YIn(plot, panel, tick);
      painter.setPen(QPen(kGridColour, 1));
      painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
      painter.setPen(kAxisText);
      painter.drawText(QRectF(frame.left(), y - 8, plot.left() - frame.left() - 5, 16),
                       Qt::AlignRight | Qt::AlignVCenter, ShortNumber(tick));
    }
  }
  // Passing stretches over the grid, which shows through, and under the rest.
  if (data_.field != nullptr) {
    for (const core::CheckMethod method : kMethods) {
      for (const core::PassingStretch& stretch : data_.passing[MethodIndex(method)]) {
        const double x1 = XIn(plot, stretch.from);
        const double x2 = XIn(plot, stretch.to);
        if (std::isnan(x1) || std::isnan(x2)) {
          continue;
        }
        const QRectF band(x1, plot.top(), std::max(x2 - x1, 1.0), plot.height());
        if (method == core::CheckMethod::kReport) {
          painter.fillRect(band, QColor(76, 175, 80, 60));
        } else {
          HatchRect(painter, band, QColor(46, 125, 50, 130), 6);
        }
      }
    }
  }

  painter.setPen(QPen(kFrameColour, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);

  // The limit.
  if (LimitFollowsField(shown, data_.field)) {
    QPointF a(plot.left(), YIn(plot, panel, data_.range.low));
    QPointF b(plot.right(), YIn(plot, panel, data_.range.high));
    if (!std::isnan(a.y()) && !std::isnan(b.y()) && ClipSegment(a, b, plot)) {
      painter.setPen(LimitPen());
      painter.drawLine(a, b);
    }
  } else if (shown.limit != nullptr) {
    const double limit = data_.*shown.limit;
    const double y = YIn(plot, panel, limit);
    if (std::isfinite(limit) && y >= plot.top() && y <= plot.bottom()) {
      painter.setPen(LimitPen());
      painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
  }

  const CurvePieces curves = PiecesIn(panel, plot);
  for (const core::CheckMethod method : kMethods) {
    painter.setPen(CurvePen(method));
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF& piece : curves[MethodIndex(method)]) {
      painter.drawPolyline(piece);
    }
  }

  // The smallest passing values: a dashed line with a mark at the top.
  for (const core::CheckMethod method : kMethods) {
    const std::optional<double>& smallest = data_.smallest[MethodIndex(method)];
    const double x = smallest ? XIn(plot, *smallest) : kNaN;
    if (std::isnan(x)) {
      continue;
    }
    const QColor colour = MethodColour(method);
    QPen pen(colour, 1.3);
    pen.setDashPattern({2.0, 2.0});
    painter.setPen(pen);
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    QPainterPath mark;
    mark.moveTo(x - 5, plot.top());
    mark.lineTo(x + 5, plot.top());
    mark.lineTo(x, plot.top() + 7);
    mark.closeSubpath();
    painter.fillPath(mark, colour);
  }

  painter.setFont(ExplorerFont(8.5));
  for (const Label& label : PlaceLabels(panel, plot, curves)) {
    painter.fillRect(label.rect, QColor(255, 255, 255, 230));
    painter.setPen(label.colour);
    painter.drawText(label.rect, Qt::AlignCenter, label.text);
  }
}

ExplorerChart::CurvePieces ExplorerChart::PiecesIn(int panel, const QRectF& plot) const {
  const PanelFigure& shown = kPanelFigures[panel];
  const QRectF clip = plot.adjusted(-1, -1, 1, 1);
  CurvePieces pieces;
  for (const core::CheckMethod method : kMethods) {
    const std::vector<core::CheckFigures>& figures =
        method == core::CheckMethod::kStandard ? data_.curve.standard : data_.curve.report;
    std::vector<QPolygonF>& out = pieces[MethodIndex(method)];
    const std::size_t n = std::min(figures.size(), data_.curve.values.size());
    bool penDown = false;
    QPointF previous;
    QPointF pieceEnd(kNaN, kNaN);
    for (std::size_t i = 0; i < n; ++i) {
      const double value = figures[i].*shown.figure;
      const double x = XIn(plot, data_.curve.values[i]);
      const double y = YIn(plot, panel, value);
      if (!figures[i].applicable || !std::isfinite(value) || std::isnan(x) || std::isnan(y)) {
        penDown = false;
        continue;
      }
      const QPointF point(x, y);
      if (penDown) {
        QPointF a = previous;
        QPointF b = point;
        if (ClipSegment(a, b, clip)) {
          if (a != pieceEnd || out.empty()) {
            out.push_back(QPolygonF{a});
          }
          out.back().append(b);
          pieceEnd = b;
        }
      }
      previous = point;
      penDown = true;
    }
  }
  return pieces;
}

namespace {

// How many of the lines cross the rectangle.
int Crossings(const QRectF& rect, const std::vector<QLineF>& lines) {
  int count = 0;
  for (const QLineF& line : lines) {
    if (std::max(line.x1(), line.x2()) < rect.left() ||
        std::min(line.x1(), line.x2()) > rect.right() ||
        std::max(line.y1(), line.y2()) < rect.top() ||
        std::min(line.y1(), line.y2()) > rect.bottom()) {
      continue;
    }
    QPointF a = line.p1();
    QPointF b = line.p2();
    count += ClipSegment(a, b, rect) ? 1 : 0;
  }
  return count;
}

}  // namespace

std::vector<ExplorerChart::Label> ExplorerChart::PlaceLabels(int panel, const QRectF& plot,
                                                             const CurvePieces& curves) const {
  std::vector<Label> labels;
  if (data_.field == nullptr) {
    return labels;
  }
  const PanelFigure& shown = kPanelFigures[panel];
  const QFontMetricsF metrics(ExplorerFont(8.5), this);
  const double height = metrics.height() + 1;
  const QRectF area = plot.adjusted(2, 2, -2, -2);

  // What a label must not cover: the curves, the limit and the markers.
  std::vector<QLineF> lines;
  for (const std::vector<QPolygonF>& method : curves) {
    for (const QPolygonF& piece : method) {
      for (qsizetype k = 1; k < piece.size(); ++k) {
        lines.emplace_back(piece[k - 1], piece[k]);
      }
    }
  }
  const bool diagonal = LimitFollowsField(shown, data_.field);
  double limitY = kNaN;
  if (diagonal) {
    QPointF a(plot.left(), YIn(plot, panel, data_.range.low));
    QPointF b(plot.right(), YIn(plot, panel, data_.range.high));
    if (!std::isnan(a.y()) && !std::isnan(b.y()) && ClipSegment(a, b, plot)) {
      lines.emplace_back(a, b);
    }
  } else if (shown.limit != nullptr) {
    const double y = YIn(plot, panel, data_.*shown.limit);
    if (std::isfinite(data_.*shown.limit) && y >= plot.top() && y <= plot.bottom()) {
      limitY = y;
      lines.emplace_back(plot.left(), y, plot.right(), y);
    }
  }
  std::array<double, 2> markers{kNaN, kNaN};
  for (const core::CheckMethod method : kMethods) {
    const std::optional<double>& smallest = data_.smallest[MethodIndex(method)];
    const double x = smallest ? XIn(plot, *smallest) : kNaN;
    if (!std::isnan(x)) {
      markers[MethodIndex(method)] = x;
      lines.emplace_back(x, plot.top(), x, plot.bottom());
    }
  }

  const auto place = [&](const QString& text, const QColor& colour,
                         const std::vector<QPointF>& corners) {
    const QSizeF size(metrics.horizontalAdvance(text) + 6, height);
    QRectF best;
    int bestScore = std::numeric_limits<int>::max();
    for (const QPointF& corner : corners) {
      const QRectF rect(corner, size);
      if (!area.contains(rect)) {
        continue;
      }
      int score = Crossings(rect, lines);
      for (const Label& other : labels) {
        score += rect.intersects(other.rect) ? 1000 : 0;
      }
      if (score < bestScore) {
        best = rect;
        bestScore = score;
        if (score == 0) {
          break;
        }
      }
    }
    if (bestScore != std::numeric_limits<int>::max()) {
      labels.push_back({best, text, colour});
    }
  };

  if (diagonal) {
    const QString text = QStringLiteral("%1 = 横轴值").arg(QString::fromUtf8(shown.limitName));
    const double width = metrics.horizontalAdvance(text) + 6;
    place(text, kLimitColour,
          {area.topLeft(), QPointF(area.right() - width, area.bottom() - height),
           QPointF(area.right() - width, area.top()), QPointF(area.left(), area.bottom() - height),
           QPointF(area.center().x() - width / 2, area.top()),
           QPointF(area.center().x() - width / 2, area.bottom() - height)});
  } else if (!std::isnan(limitY)) {
    const QString text = QStringLiteral("%1 = %2").arg(QString::fromUtf8(shown.limitName),
                                                       ShortNumber(data_.*shown.limit));
    const double width = metrics.horizontalAdvance(text) + 6;
    std::vector<QPointF> corners;
    // Along the line from its right end, then its left end, then between,
    // above it and below it; then a line further off.
    std::vector<double> along{1.0, 0.0};
    for (int k = 15; k >= 1; --k) {
      along.push_back(k / 16.0);
    }
    for (const double offset : {1.0, height + 2}) {
      for (const double t : along) {
        const double x = area.left() + t * (area.width() - width);
        corners.emplace_back(x, limitY - height - offset);
        corners.emplace_back(x, limitY + offset);
      }
    }
    place(text, kLimitColour, corners);
  }
  if (panel == 0) {
    for (const core::CheckMethod method : kMethods) {
      const double x = markers[MethodIndex(method)];
      if (std::isnan(x)) {
        continue;
      }
      const QString text =
          QStringLiteral("最小 %1").arg(ShortNumber(*data_.smallest[MethodIndex(method)]));
      const double width = metrics.horizontalAdvance(text) + 6;
      std::vector<QPointF> corners;
      // Beside the marker, right then left, from its mark at the top down.
      for (double y = plot.top() + 8; y + height <= area.bottom(); y += height / 2) {
        corners.emplace_back(x + 3, y);
        corners.emplace_back(x - 3 - width, y);
      }
      place(text, MethodColour(method), corners);
    }
  }
  return labels;
}

std::vector<ExplorerChart::Label> ExplorerChart::LabelsIn(const QSizeF& size, int panel) const {
  const Layout layout = LayoutFor(size);
  const QRectF& plot = layout.plots[panel];
  return PlaceLabels(panel, plot, PiecesIn(panel, plot));
}

void ExplorerChart::PaintCursor(QPainter& painter, const Layout& layout) const {
  if (!hasCursor_ || data_.field == nullptr) {
    return;
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  for (int panel = 0; panel < kPanels; ++panel) {
    const QRectF& plot = layout.plots[panel];
    const double x = XIn(plot, cursor_);
    if (std::isnan(x)) {
      continue;
    }
    painter.setPen(QPen(kCursorColour, 1.2));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    for (const core::CheckMethod method : kMethods) {
      const core::CheckFigures& figures =
          method == core::CheckMethod::kStandard ? cursorStandard_ : cursorReport_;
      const double y = YIn(plot, panel, figures.*kPanelFigures[panel].figure);
      if (!figures.applicable || !(y >= plot.top() && y <= plot.bottom())) {
        continue;
      }
      painter.setPen(QPen(Qt::white, 1.2));
      painter.setBrush(MethodColour(method));
      painter.drawEllipse(QPointF(x, y), 3.8, 3.8);
    }
  }
  painter.restore();
}

void ExplorerChart::SetBusy(bool busy) {
  if (busy != busy_) {
    busy_ = busy;
    update();
  }
}

// At the right end of the x axis's caption line, under the panels.
void ExplorerChart::PaintBusy(QPainter& painter, const Layout& layout) const {
  if (!busy_) {
    return;
  }
  painter.save();
  painter.setFont(ExplorerFont(9));
  const QString text = QStringLiteral("计算中…");
  const double width = QFontMetricsF(painter.font()).horizontalAdvance(text) + 16;
  const QRectF badge(layout.caption.right() - 8 - width, layout.caption.top(), width,
                     layout.caption.height());
  painter.fillRect(badge, QColor(255, 255, 255, 220));
  painter.setPen(kAxisText);
  painter.drawText(badge, Qt::AlignCenter, text);
  painter.restore();
}

QVector<QRect> ExplorerChart::CursorStrips() const {
  QVector<QRect> strips;
  if (!hasCursor_) {
    return strips;
  }
  const Layout layout = LayoutFor(size());
  for (int panel = 0; panel < 2; ++panel) {
    const double x = XIn(layout.plots[panel], cursor_);
    if (!std::isnan(x)) {
      strips.append(QRect(static_cast<int>(x) - 7, 0, 15, height()));
    }
  }
  return strips;
}

void ExplorerChart::paintEvent(QPaintEvent* event) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (backgroundStale_ || background_.size() != pixels) {
    // A pixmap has the window's own pixel format, so that copying a strip of
    // it is a plain copy: an image of another format is converted on every
    // paint, in threads.
    background_ = QPixmap(pixels);
    background_.setDevicePixelRatio(ratio);
    QPainter painter(&background_);
    PaintBackground(painter, LayoutFor(size()));
    backgroundStale_ = false;
  }
  // A cursor move repaints two strips in each column of panels. Each is
  // copied under a clip of its own rectangle: under the clip of the whole
  // region Qt blends the copy span by span, handing them to threads.
  QPainter painter(this);
  const Layout layout = LayoutFor(size());
  for (const QRect& area : event->region()) {
    painter.setClipRect(area);
    painter.drawPixmap(
        area, background_,
        QRect((QPointF(area.topLeft()) * ratio).toPoint(), (QSizeF(area.size()) * ratio).toSize()));
    PaintCursor(painter, layout);
    PaintBusy(painter, layout);
  }
}

void ExplorerChart::resizeEvent(QResizeEvent* /*event*/) { backgroundStale_ = true; }

void ExplorerChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    RequestValueAt(event->position());
  }
  QWidget::mousePressEvent(event);
}

void ExplorerChart::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    RequestValueAt(event->position());
  }
}

void ExplorerChart::RequestValueAt(const QPointF& position) {
  if (data_.field == nullptr) {
    return;
  }
  const Layout layout = LayoutFor(size());
  const QRectF& plot = position.x() < layout.frames[1].left() ? layout.plots[0] : layout.plots[1];
  if (!(plot.width() > 0)) {
    return;
  }
  const double t = std::clamp((position.x() - plot.left()) / plot.width(), 0.0, 1.0);
  emit valueRequested(core::ValueAt(data_.range, t));
}

}  // namespace wallcheck::gui
