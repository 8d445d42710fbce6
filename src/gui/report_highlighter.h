#pragma once

#include <QColor>
#include <QSyntaxHighlighter>

#include "gui/verdict_palette.h"

namespace wallcheck::gui {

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
