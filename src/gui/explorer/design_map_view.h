#pragma once

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/explore/design_explorer.h"

namespace wallcheck::gui {

// The two-parameter design map: one coloured cell per pair of values, by the
// check that fails first (or green where all pass), the x field across and
// the y field upwards, with a marker at the current pair. Hovering reports the
// cell under the pointer, clicking chooses it. The legend names the static
// checks' outcomes always and every other outcome the map shows, in as many
// lines as the width needs.
class DesignMapView : public QWidget {
  Q_OBJECT

 public:
  explicit DesignMapView(QWidget* parent = nullptr);

  // A map of plan.columns × plan.rows outcomes, row by row from the low end of y.
  void SetMap(const core::MapPlan& plan, std::vector<core::CaseOutcome> cells);
  // New outcomes for the map in view (as a later layer of it comes in): the
  // pointer's cell and the marker stay. Ignored unless the count fits.
  void UpdateCells(std::vector<core::CaseOutcome> cells);
  const core::MapPlan& plan() const { return plan_; }
  const std::vector<core::CaseOutcome>& cells() const { return cells_; }
  bool hasMap() const { return !cells_.empty(); }

  // While a new map (or a layer of it) is being computed the old one stays,
  // marked as busy with `text`.
  void SetBusy(bool busy, const QString& text = QStringLiteral("计算中…"));
  QString busyText() const { return busy_ ? busyText_ : QString(); }
  // What the map area says when there is no map to show.
  void SetEmptyText(const QString& text);
  // The current pair of values; off the map it is not drawn.
  void SetMarker(double x, double y);

  // Where a cell is drawn, in widget coordinates; the cell under a point.
  QRectF CellRect(int column, int row) const;
  std::optional<QPoint> CellAt(const QPointF& position) const;

  // The outcomes the legend names, in the order of core::kOutcomeRules.
  const std::vector<core::CaseOutcome>& legend() const { return legend_; }

  // The map, axes and legend painted into a device of `size`. The cells are
  // one image, scaled without smoothing; `vector` (for SVG) embeds it
  // enlarged so that a viewer's smoothing softens no cell's edge, and no
  // seam can open between cells as it does between abutting rectangles.
  void Paint(QPainter& painter, const QSizeF& size, bool vector) const;

  QSize sizeHint() const override { return {760, 560}; }
  QSize minimumSizeHint() const override { return {360, 300}; }

 signals:
  void cellHovered(int column, int row);
  void hoverLeft();
  void cellClicked(int column, int row);
  // The busy badge came, went or changed its text.
  void busyTextChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // Where the legend's swatches go in a picture `width` wide, and the line
  // naming the method and the grid's size, right-aligned after them.
  struct LegendItem {
    core::CaseOutcome outcome;
    QPointF at;  // the swatch's top left corner
  };
  std::vector<LegendItem> LegendLayout(double width, QRectF* methodLine) const;
  QString MethodLine() const;
  QRectF PlotFor(const QSizeF& size) const;
  QRectF CellIn(const QRectF& plot, int column, int row) const;
  void PaintCells(QPainter& painter, const QRectF& plot, bool vector) const;
  void PaintAxes(QPainter& painter, const QRectF& plot) const;
  void PaintLegend(QPainter& painter, const QSizeF& size) const;
  void PaintMarker(QPainter& painter, const QRectF& plot) const;
  void ColourCells();

  core::MapPlan plan_;
  std::vector<core::CaseOutcome> cells_;
  std::vector<core::CaseOutcome> legend_;
  QImage image_;
  bool busy_ = false;
  QString busyText_;
  QString emptyText_;
  double markerX_ = 0;
  double markerY_ = 0;
  std::optional<QPoint> hovered_;
};

}  // namespace wallcheck::gui
