#pragma once

#include <QColor>
#include <QSyntaxHighlighter>

#include "core/report_verdict.h"

namespace wallcheck::gui {

// The colour of a verdict line: green for 满足, red for 不满足.
QColor VerdictColour(core::Verdict verdict);

// Colours the verdict lines of the report box and keeps every character in
// its columns (see report_columns.h); the text stays as it is.
class ReportHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

 protected:
  void highlightBlock(const QString& text) override;
};

}  // namespace wallcheck::gui
