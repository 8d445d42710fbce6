#pragma once

#include <QChar>
#include <QString>

class QFontMetricsF;
class QPainter;
class QPointF;

namespace wallcheck::gui {

// The report was laid out for 宋体 and code page 936, where an ASCII
// character takes one column and every other character (two bytes) two: the
// soil block's values stand under their header's columns only so. A fixed
// face sets Greek, "≥" and the like in widths of its own; these put each
// character back on that grid.

// Columns of one UTF-16 unit: 1 for ASCII, 2 for anything else, 0 for the
// second half of a surrogate pair.
inline int ReportColumns(QChar unit) {
  if (unit.isLowSurrogate()) {
    return 0;
  }
  return unit.unicode() < 0x80 ? 1 : 2;
}

int ReportColumns(const QString& text);

// The width of one column: the face's advance of an ASCII digit.
double ColumnWidth(const QFontMetricsF& metrics);

// Draws `text` with each character in its columns, a narrower glyph centred
// in them, from `origin` on the baseline, in the painter's font described by
// `metrics`.
void DrawOnColumns(QPainter& painter, QPointF origin, const QString& text,
                   const QFontMetricsF& metrics);

}  // namespace wallcheck::gui
