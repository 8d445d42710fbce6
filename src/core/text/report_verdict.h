#pragma once

#include <string_view>

namespace wallcheck::core {

enum class Verdict {
  None,
  Pass,
  Fail,
};

// What a report line concludes: the verdict lines of the stability and
// eccentricity checks say "…满足…" when the check passes and "…不满足…" when
// it fails; every other line concludes nothing. The report box colours its
// lines by this and the calculation book prints them the same way.
Verdict LineVerdict(std::string_view utf8Line);

}  // namespace wallcheck::core
