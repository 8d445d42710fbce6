#include "gui/report_highlighter.h"

namespace wallcheck {

QColor VerdictColour(Verdict verdict) {
  switch (verdict) {
    case Verdict::Pass:
      return {0, 128, 0};
    case Verdict::Fail:
      return {200, 0, 0};
    case Verdict::None:
      break;
  }
  return {};
}

void ReportHighlighter::highlightBlock(const QString& text) {
  const Verdict verdict = LineVerdict(text.toStdString());
  if (verdict != Verdict::None) {
    setFormat(0, static_cast<int>(text.size()), VerdictColour(verdict));
  }
}

}  // namespace wallcheck
