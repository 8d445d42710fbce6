#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "core/explore/design_explorer.h"

class QPainter;

namespace wallcheck::gui {

// The figures of the current case under both methods, beside the charts:
// Kt, Ks, e/b and Pkmax with the limits they are held to, green where the
// check passes and red where it fails, and the outcome of each method.
// Painted directly, so that following the slider costs no layout; the
// frame, headings and labels come from a pixmap made when the limits change.
class ReadoutTable : public QWidget {
  Q_OBJECT

 public:
  explicit ReadoutTable(QWidget* parent = nullptr);

  void SetFigures(const core::CalcParams& limits, const core::CheckFigures& report,
                  const core::CheckFigures& standard);
  const core::CheckFigures& figures(core::CheckMethod method) const {
    return method == core::CheckMethod::kStandard ? standard_ : report_;
  }

  // A figure as the table shows it: the report's three cut-off decimals,
  // "∞" for an unbounded factor, "—" where there is no number.
  static QString FigureText(double value);
  // The text of one cell: rows 0–3 the figures, row 4 the outcome.
  QString CellText(int row, core::CheckMethod method) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintFrame(QPainter& painter) const;

  core::CalcParams limits_;
  QPixmap frame_;
  core::CheckFigures report_;
  core::CheckFigures standard_;
};

}  // namespace wallcheck::gui
