#include "gui/report_highlighter.h"

#include <QFontMetricsF>
#include <QTextDocument>
#include <cmath>

#include "gui/report_columns.h"

namespace wallcheck::gui {

void ReportHighlighter::highlightBlock(const QString& text) {
  QTextCharFormat line;
  const core::Verdict verdict = core::LineVerdict(text.toStdString());
  if (verdict != core::Verdict::None) {
    line.setForeground(VerdictColour(verdict));
    setFormat(0, static_cast<int>(text.size()), line);
  }
  // A character the face sets narrower or wider than its columns gets the
  // difference as spacing after it, so that what follows keeps its column.
  const QFontMetricsF metrics(document()->defaultFont());
  const double column = ColumnWidth(metrics);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].unicode() < 0x80) {
      continue;
    }
    const int length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    // One character's advance needs no shaping: the QChar overload reads it
    // from the face, where a string would go through HarfBuzz each time.
    const double advance = length == 1 ? metrics.horizontalAdvance(text[i])
                                       : metrics.horizontalAdvance(text.mid(i, length));
    const double spacing = 2 * column - advance;
    if (std::abs(spacing) > 0.01) {
      QTextCharFormat padded = line;
      padded.setFontLetterSpacingType(QFont::AbsoluteSpacing);
      padded.setFontLetterSpacing(spacing);
      setFormat(static_cast<int>(i), length, padded);
    }
    i += length - 1;
  }
}

}  // namespace wallcheck::gui
