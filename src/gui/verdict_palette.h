#pragma once

#include <QColor>

#include "core/text/report_verdict.h"

namespace wallcheck::gui {

// The one pair of colours that says 满足 and 不满足 wherever a verdict is
// shown: the report box, the calculation book, the standard check's table and
// the explorer's readouts. The text always says the verdict too.
inline const QColor kPassColour{0, 128, 0};
inline const QColor kFailColour{200, 0, 0};

inline QColor VerdictColour(bool pass) { return pass ? kPassColour : kFailColour; }

// A verdict line's colour; no colour (invalid) for a line that is none.
inline QColor VerdictColour(core::Verdict verdict) {
  switch (verdict) {
    case core::Verdict::Pass:
      return kPassColour;
    case core::Verdict::Fail:
      return kFailColour;
    case core::Verdict::None:
      break;
  }
  return {};
}

}  // namespace wallcheck::gui
