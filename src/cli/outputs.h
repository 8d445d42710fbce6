#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "core/check/design_check.h"
#include "core/explore/solve.h"
#include "core/gb50007/standard_check.h"
#include "core/legacy/calc_values.h"
#include "core/model/design_case.h"
#include "core/slope/overall_stability.h"
#include "core/slope/slip_circle.h"

namespace wallcheck::cli {

// The json output: {"input": {the 25 fields, and "Ground" as the design file
// writes it when the case has a ground}, "values": {every working value},
// "checks": {the three verdicts}, "standard": {the standard check}}, fields in
// record order, values in run order, doubles with enough digits to read back
// the same bits, null for a value that is not finite. Ends with a line end.
// The standard object holds the overall stability as its member "global".
std::string ValuesJson(const core::DesignCase& designCase, const core::DesignCheck& check);

// A solve as it was asked.
struct SolveQuery {
  const core::DesignField* field = nullptr;
  double from = 0;
  double to = 0;
  core::CheckMethod method = core::CheckMethod::kReport;
};

// The answer of a solve for people: the value (in the shortest text that
// reads back as the same double, to be passed on with --set), the three
// checks at it with their limits, and a note when the checks pass and fail
// more than once across the range. `solved` is the case at the value.
std::string SolveText(const SolveQuery& query, const core::SolveResult& result,
                      const core::DesignCase& solved);

// The standard check's three static verdicts for people, one line each with
// the value and its limit: "  sliding       Ks = 1.300 >= Ksm = 1.3  pass".
std::string StandardVerdictLines(const core::DesignCase& designCase,
                                 const core::StandardCheck& standard);

// The answer as json: {"solve": {"for", "from", "to", "method", "found",
// "value", "crossings"}} and, when found, the members of ValuesJson for the
// case at the value.
std::string SolveJson(const SolveQuery& query, const core::SolveResult& result,
                      const core::DesignCase& solved);

// The line that says no value passes at the scan's points, naming the scan's
// step: a passing stretch narrower than it can lie between two points.
std::string NoPassingValue(const SolveQuery& query);

// The pieces of a json line, compact, appended to `out`: a number (null when
// not finite), a string with JSON's escapes, and the objects "values",
// "checks" and "standard" of ValuesJson with their keys.
//
// The standard object's "ok" is every check of every situation and the
// overall stability; after "body" its member "global" is the overall
// stability: {"applicable": true, "F", "circle": {"xc", "yc", "R"}, "entry":
// [x, y], "exit": [x, y], "seismic": {"F", "circle", "entry", "exit"} (when
// the earthquake is asked for), "checks": {"static", "seismic"}}, m in the
// model's coordinates (core/overall_stability.h); or {"applicable": false,
// "reason": "..."}.
void AppendJsonNumber(std::string& out, double value);
void AppendJsonString(std::string& out, std::string_view text);
void AppendValuesMembers(std::string& out, const core::CalcValues& values);
void AppendStandardMember(std::string& out, const core::DesignCase& designCase,
                          const core::DesignCheck& check);

// The CSV columns of one case's results, after the columns that name the case.
inline constexpr std::string_view kResultColumns =
    "Kt,Ks,e/b,Pkmax,Pkmin,fa,overturning,sliding,eccentricity";
// std_ok is every check of every situation and the overall stability; the
// earthquake's Kt and Ks follow, empty where no earthquake is asked for or it
// does not apply; then whether the wall body holds (its sections' strength),
// empty where the check does not apply; last the overall stability's static
// factor F, empty where that check does not apply.
inline constexpr std::string_view kStandardColumns =
    "std_Kt,std_Ks,std_e/B,std_ok,std_Kt_E,std_Ks_E,std_body_ok,std_F";

// The cells under kResultColumns, and with `standard` (and `overall`, its
// case's overall stability) those under kStandardColumns (empty cells but
// std_ok when the standard check does not apply), comma-separated, no line
// end. Writes at most kResultCellsBytes.
inline constexpr std::size_t kResultCellsBytes = 13 * 26 + 13;
char* PutResultCells(char* at, const core::CalcValues& values, const core::DesignCheck* check);

// The header and the rows of a sweep over `base`, the last range varying
// fastest, handed to `write` in chunks of some kilobytes; with `standard`
// every row carries the standard check's columns too, the overall stability's
// slip circles among them, each row's searched from the row before's. Values only: no report
// text is built. Stops as soon as `write` returns false, and then returns
// false.
bool WriteSweep(const core::DesignCase& base, const std::vector<SweepRange>& ranges, bool standard,
                const std::function<bool(std::string_view)>& write);

// The report re-encoded for tools that expect code page 936. Fails only on
// bytes that are not UTF-8 or when the system has no GB18030 converter.
[[nodiscard]] std::optional<std::string> Utf8ToGb18030(std::string_view utf8, std::string& out);

// The critical circle of a slope: {"F": ..., "circle": {"xc", "yc", "R"},
// "entry": [x, y], "exit": [x, y], "circles": N}, and the same in words.
std::string SlopeJson(const core::SlipSearchResult& result);
std::string SlopeText(const core::SlipSearchResult& result);

}  // namespace wallcheck::cli
