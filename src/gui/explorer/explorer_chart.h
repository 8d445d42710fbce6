#pragma once

#include <QPixmap>
#include <QPolygonF>
#include <QRectF>
#include <QVector>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "core/explore/design_explorer.h"

namespace wallcheck::gui {

// The one-parameter chart: four panels (Kt, Ks, e/b, Pkmax) over one field's
// range, each with the curve of the report's method (solid) and of the
// standard check (dashed), the limit where there is one, the stretches where
// every check passes shaded (filled for the report's method, hatched for the
// standard's), the smallest passing value of each method marked, and a cursor
// at the current value with its figures as dots on the curves.
//
// All but the cursor is painted once into a pixmap when the data or the size
// changes; moving the cursor repaints two thin strips of it.
class ExplorerChart : public QWidget {
  Q_OBJECT

 public:
  struct Data {
    const core::DesignField* field = nullptr;
    core::ValueRange range;
    core::ExplorerCurve curve;
    std::array<std::vector<core::PassingStretch>, 2> passing;  // by MethodIndex
    std::array<std::optional<double>, 2> smallest;             // by MethodIndex
    double Ktm = 0;
    double Ksm = 0;
    double eccentricityLimit = 0;
  };

  static constexpr int kPanels = 4;

  static int MethodIndex(core::CheckMethod method) {
    return method == core::CheckMethod::kStandard ? 1 : 0;
  }

  explicit ExplorerChart(QWidget* parent = nullptr);

  void SetData(Data data);
  const Data& data() const { return data_; }

  // The current value and its figures under both methods; a value outside
  // the range shows no cursor.
  void SetCursor(double value, const core::CheckFigures& report,
                 const core::CheckFigures& standard);
  double cursorValue() const { return cursor_; }

  // Newer data is under way: a badge on screen says so (a picture painted by
  // Paint has none).
  void SetBusy(bool busy);
  bool busy() const { return busy_; }

  // The whole chart, cursor included, painted into a device of `size`.
  void Paint(QPainter& painter, const QSizeF& size) const;

  // A text the chart writes in a panel: the limit's ("Ksm = 1.3") and, in
  // the first panel, the smallest passing values ("最小 1863").
  struct Label {
    QRectF rect;
    QString text;
    QColor colour;
  };
  // The labels of a panel in a picture of `size`. Each goes beside what it
  // labels, at the first of its places that no curve, limit line or marker
  // line crosses and no other label covers; where every place is crossed, at
  // the one crossed least.
  std::vector<Label> LabelsIn(const QSizeF& size, int panel) const;

  // Where a panel's curves are drawn, in widget coordinates.
  QRectF PlotRect(int panel) const;
  // The x of a value in a panel; NaN when the value is off the range.
  double XOf(int panel, double value) const;
  // The y of a figure in a panel; NaN when the panel has no scale.
  double YOf(int panel, double figure) const;

  QSize sizeHint() const override { return {760, 520}; }
  QSize minimumSizeHint() const override { return {420, 320}; }

 signals:
  // A click or a drag in a panel asks for the value under the pointer.
  void valueRequested(double value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  struct Scale {
    bool valid = false;
    double low = 0;
    double high = 1;
  };
  struct Layout {
    QRectF all;
    QRectF legend;
    std::array<QRectF, kPanels> frames;
    std::array<QRectF, kPanels> plots;
    QRectF caption;
  };

  // The curves of a panel as drawn, by MethodIndex: polylines cut where a
  // point has no figure, clipped to the plot.
  using CurvePieces = std::array<std::vector<QPolygonF>, 2>;

  static Layout LayoutFor(const QSizeF& size);
  CurvePieces PiecesIn(int panel, const QRectF& plot) const;
  std::vector<Label> PlaceLabels(int panel, const QRectF& plot, const CurvePieces& curves) const;
  void ComputeScales();
  void PaintBackground(QPainter& painter, const Layout& layout) const;
  void PaintPanel(QPainter& painter, int panel, const QRectF& frame, const QRectF& plot) const;
  void PaintCursor(QPainter& painter, const Layout& layout) const;
  void PaintBusy(QPainter& painter, const Layout& layout) const;
  void PaintLegend(QPainter& painter, const QRectF& rect) const;
  double XIn(const QRectF& plot, double value) const;
  double YIn(const QRectF& plot, int panel, double figure) const;
  QVector<QRect> CursorStrips() const;
  void RequestValueAt(const QPointF& position);

  Data data_;
  std::array<Scale, kPanels> scales_;
  double cursor_ = 0;
  bool hasCursor_ = false;
  core::CheckFigures cursorReport_;
  core::CheckFigures cursorStandard_;
  QPixmap background_;
  bool backgroundStale_ = true;
  bool busy_ = false;
};

}  // namespace wallcheck::gui
