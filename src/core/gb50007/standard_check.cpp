#include "core/gb50007/standard_check.h"

#include <utility>

#include "core/gb50007/standard_steps.h"
#include "core/text/report_lines.h"

namespace wallcheck::core {

using namespace gb50007;

StandardCheck CheckStandard(const DesignCase& designCase, std::string* text) {
  StandardCheck result;
  Working working;
  WorkingLines out(text);
  out.Line("[规范复核 GB 50007-2011]\r\n");
  std::string reason = Evaluate(designCase, result, working);
  if (!reason.empty()) {
    // Nothing computed before the reason was found is kept.
    result = StandardCheck{};
    result.reason = std::move(reason);
    out.Line("不适用:", std::string_view(result.reason), "\r\n");
    return result;
  }
  result.applicable = true;
  const StandardCheckParams& params = designCase.standardCheck;
  if (params.seismicIntensity > 0) {
    StandardSeismic& seismic = result.seismic.emplace();
    std::string why = EvaluateSeismic(designCase, result, working, seismic);
    if (!why.empty()) {
      seismic = StandardSeismic{};
      seismic.reason = std::move(why);
    } else {
      seismic.applicable = true;
    }
  }
  if (params.fak > 0) {
    EvaluateBearing(designCase, result, working);
  }
  EvaluateBody(designCase, result, working);
  AddNotes(designCase, result, working);
  WriteWorking(designCase, result, working, text);
  return result;
}

}  // namespace wallcheck::core
