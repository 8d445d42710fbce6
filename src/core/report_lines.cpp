#include "core/report_lines.h"

#include <cmath>

namespace wallcheck::core {

void AppendNumberOrDash(std::string& out, double value) {
  if (std::isfinite(value)) {
    AppendNumber(out, value);
  } else {
    out += "—";
  }
}

}  // namespace wallcheck::core
