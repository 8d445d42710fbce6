#pragma once

#include <string>
#include <string_view>

#include "core/legacy/calc_values.h"
#include "core/model/design_case.h"

namespace wallcheck::core {

class WallState;

// The message shown when a run is asked for before every form was saved once.
inline constexpr std::string_view kIncompleteInput = "计算数据不全!不能计算";

// The steps of a calculation run, in run order. Each reads the design case and
// the values of the steps before it, sets its own values and, when `text` is
// not null, appends its report lines (CR LF line ends). The section headings
// are the run's, not the steps'.

// 一: area and centroid distance; sets x0, S, b, h.
void SectionPropertiesStep(const DesignCase& input, CalcValues& v, std::string* text);
// 一: fill unit weight, η, α, β, Kq, δ, Ka, ψc, Ea, α0, G1.
void EarthPressureStep(const DesignCase& input, CalcValues& v, std::string* text);
// 二: Eax, Eaz, G2, Gx0, z, xf, zf, Kt and its verdict. The centroid height z
// is CentroidZ of the section; the overload taking z lets a caller supply it.
void OverturningStep(const DesignCase& input, CalcValues& v, std::string* text);
void OverturningStep(const DesignCase& input, double z, CalcValues& v, std::string* text);
// 三: Eat, Ean, Gn, Gt, Ks and its verdict.
void SlidingStep(const DesignCase& input, CalcValues& v, std::string* text);
// 四: e (absolute), e/b and the eccentricity verdict.
void EccentricityStep(const DesignCase& input, CalcValues& v, std::string* text);
// 五: W, Gk, Mk, Pkmax, Pkmin, Pk and the required bearing capacity fa.
void BearingStep(const DesignCase& input, CalcValues& v, std::string* text);

// Every step in order; with `processText` not null, appends the whole calculation
// process from "[计算过程]" to "....计算结束".
CalcValues Calculate(const DesignCase& input, std::string* processText);

// The values of a run alone, without any report text.
inline CalcValues CalculateValues(const DesignCase& input) { return Calculate(input, nullptr); }

struct CalcOutcome {
  bool refused = false;  // true: show `text` in a message box; false: `text` is the report
  std::string text;
};

// The calculate command: refuses with kIncompleteInput unless all three input
// blocks exist; otherwise rebuilds the state's process text and returns the
// report, the three blocks followed by the process text.
CalcOutcome RunCalculation(WallState& state);

}  // namespace wallcheck::core
