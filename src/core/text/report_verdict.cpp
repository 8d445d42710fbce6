#include "core/text/report_verdict.h"

namespace wallcheck::core {

Verdict LineVerdict(std::string_view utf8Line) {
  // "不满足" holds "满足", so the failing form is looked for first.
  if (utf8Line.find("不满足") != std::string_view::npos) {
    return Verdict::Fail;
  }
  if (utf8Line.find("满足") != std::string_view::npos) {
    return Verdict::Pass;
  }
  return Verdict::None;
}

}  // namespace wallcheck::core
