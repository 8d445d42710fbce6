#include "gui/explorer/readout_table.h"

#include <QPainter>
#include <cmath>
#include <optional>

#include "core/text/format_number.h"
#include "gui/explorer/explorer_fields.h"
#include "gui/explorer/explorer_style.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {
namespace {

constexpr int kRowHeight = 22;
constexpr int kLabelWidth = 96;
constexpr int kValueWidth = 104;  // room for the longest outcome, 地震工况不满足
constexpr int kRows = 5;

// Whether a figure's own check passes; Pkmax has none.
std::optional<bool> RowVerdict(int row, const core::CheckFigures& f) {
  switch (row) {
    case 0:
      return f.overturningOk;
    case 1:
      return f.slidingOk;
    case 2:
      return f.eccentricityOk;
    case 4:
      return f.AllPass();
    default:
      return std::nullopt;
  }
}

}  // namespace

ReadoutTable::ReadoutTable(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("explorerReadout"));
  setFont(ExplorerFont(9.5));
}

QSize ReadoutTable::sizeHint() const {
  return {kLabelWidth + 2 * kValueWidth + 2, kRowHeight * (kRows + 1) + 2};
}

void ReadoutTable::SetFigures(const core::CalcParams& limits, const core::CheckFigures& report,
                              const core::CheckFigures& standard) {
  if (!core::SameBits(limits.Ktm, limits_.Ktm) || !core::SameBits(limits.Ksm, limits_.Ksm) ||
      !core::SameBits(limits.eccentricityLimit, limits_.eccentricityLimit)) {
    frame_ = QPixmap();
  }
  limits_ = limits;
  report_ = report;
  standard_ = standard;
  update();
}

QString ReadoutTable::FigureText(double value) { return ToQString(core::ValueText(value)); }

QString ReadoutTable::CellText(int row, core::CheckMethod method) const {
  const core::CheckFigures& f = figures(method);
  if (!f.applicable) {
    return row == 4 ? QStringLiteral("不适用") : QStringLiteral("—");
  }
  switch (row) {
    case 0:
      return FigureText(f.Kt);
    case 1:
      return FigureText(f.Ks);
    case 2:
      return FigureText(f.eOverB);
    case 3:
      return FigureText(f.Pkmax);
    default:
      return OutcomeText(core::OutcomeOf(f));
  }
}

void ReadoutTable::PaintFrame(QPainter& painter) const {
  painter.fillRect(rect(), Qt::white);
  const QString labels[kRows] = {
      QStringLiteral("Kt ≥ %1").arg(ShortNumber(limits_.Ktm)),
      QStringLiteral("Ks ≥ %1").arg(ShortNumber(limits_.Ksm)),
      QStringLiteral("e/b ≤ %1").arg(ShortNumber(limits_.eccentricityLimit)),
      QStringLiteral("Pkmax (kPa)"),
      QStringLiteral("结论"),
  };
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  for (int column = 0; column < 2; ++column) {
    const core::CheckMethod method =
        column == 0 ? core::CheckMethod::kReport : core::CheckMethod::kStandard;
    const QRect cell(kLabelWidth + column * kValueWidth, 0, kValueWidth, kRowHeight);
    painter.fillRect(cell.adjusted(1, 1, 0, 0), QColor(242, 244, 247));
    painter.setPen(MethodColour(method));
    painter.drawText(cell, Qt::AlignCenter, MethodName(method));
  }
  painter.setFont(font());
  painter.setPen(Qt::black);
  for (int row = 0; row < kRows; ++row) {
    painter.drawText(QRect(6, (row + 1) * kRowHeight, kLabelWidth - 6, kRowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, labels[row]);
  }
  painter.setPen(QPen(kGridColour, 1));
  for (int row = 1; row <= kRows; ++row) {
    painter.drawLine(0, row * kRowHeight, width(), row * kRowHeight);
  }
  painter.setPen(QPen(kFrameColour, 1));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ReadoutTable::paintEvent(QPaintEvent* /*event*/) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (frame_.size() != pixels) {
    frame_ = QPixmap(pixels);
    frame_.setDevicePixelRatio(ratio);
    QPainter painter(&frame_);
    painter.setFont(font());
    PaintFrame(painter);
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, frame_);
  QFont bold = font();
  bold.setBold(true);
  for (int row = 0; row < kRows; ++row) {
    const int y = (row + 1) * kRowHeight;
    painter.setFont(row == 4 ? bold : font());
    for (int column = 0; column < 2; ++column) {
      const core::CheckMethod method =
          column == 0 ? core::CheckMethod::kReport : core::CheckMethod::kStandard;
      const core::CheckFigures& f = figures(method);
      const std::optional<bool> verdict = RowVerdict(row, f);
      QColor colour = Qt::black;
      if (!f.applicable) {
        colour = kAxisText;
      } else if (verdict) {
        colour = *verdict ? kPassColour : kFailColour;
      }
      painter.setPen(colour);
      painter.drawText(QRect(kLabelWidth + column * kValueWidth, y, kValueWidth - 8, kRowHeight),
                       Qt::AlignRight | Qt::AlignVCenter, CellText(row, method));
    }
  }
}

}  // namespace wallcheck::gui
