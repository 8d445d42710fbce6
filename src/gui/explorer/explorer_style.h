#pragma once

// The colours, pens and small drawing helpers that the explorer's chart, map
// and readouts share, so that one method or one outcome looks the same
// everywhere.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>

#include "core/explore/design_explorer.h"
#include "core/explore/solve.h"
#include "gui/verdict_palette.h"

class QPainter;

namespace wallcheck::gui {

inline const QColor kReportColour{31, 95, 191};     // the report's method: solid blue
inline const QColor kStandardColour{217, 116, 26};  // the standard check: dashed orange
inline const QColor kLimitColour{198, 40, 40};
inline const QColor kCursorColour{51, 51, 51};
inline const QColor kAxisText{85, 85, 85};
inline const QColor kFrameColour{190, 190, 190};
inline const QColor kGridColour{236, 236, 236};

inline QColor MethodColour(core::CheckMethod method) {
  return method == core::CheckMethod::kStandard ? kStandardColour : kReportColour;
}

// The map's colour of each outcome.
QColor OutcomeColour(core::CaseOutcome outcome);

// 满足, 倾覆不满足, ...: the outcome in the words of the report's verdicts.
QString OutcomeText(core::CaseOutcome outcome);

// 原程序算法 (the report's method) / 规范复核.
QString MethodName(core::CheckMethod method);

// Cuts the segment a–b to the rectangle (Liang–Barsky); false when nothing of
// it lies inside. Coordinates must be finite.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& rect);

// A rectangle filled with thin diagonal lines, drawn line by line (not with a
// pattern brush) so that an SVG export shows it too.
void HatchRect(QPainter& painter, const QRectF& rect, const QColor& colour, double spacing);

// The explorer's small label face.
QFont ExplorerFont(double pointSize = 9);

}  // namespace wallcheck::gui
