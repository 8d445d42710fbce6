#include "gui/report_columns.h"

#include <QFontMetricsF>
#include <QPainter>

namespace wallcheck::gui {

int ReportColumns(const QString& text) {
  int columns = 0;
  for (const QChar unit : text) {
    columns += ReportColumns(unit);
  }
  return columns;
}

double ColumnWidth(const QFontMetricsF& metrics) {
  return metrics.horizontalAdvance(QLatin1Char('0'));
}

void DrawOnColumns(QPainter& painter, QPointF origin, const QString& text,
                   const QFontMetricsF& metrics) {
  const double column = ColumnWidth(metrics);
  double x = origin.x();
  qsizetype runStart = 0;
  // Runs of ASCII, which the face already sets one column each, go whole.
  const auto flush = [&](qsizetype end) {
    if (end > runStart) {
      painter.drawText(QPointF(x, origin.y()), text.mid(runStart, end - runStart));
      x += static_cast<double>(end - runStart) * column;
    }
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].unicode() < 0x80) {
      continue;
    }
    flush(i);
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    const double cell = 2 * column;
    painter.drawText(QPointF(x + (cell - metrics.horizontalAdvance(character)) / 2, origin.y()),
                     character);
    x += cell;
    i += length - 1;
    runStart = i + 1;
  }
  flush(text.size());
}

}  // namespace wallcheck::gui
