#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/gb50007/standard_check.h"
#include "core/legacy/calc_values.h"
#include "core/model/design_case.h"
#include "core/slope/overall_stability.h"

// Every verdict of the design check, one row each, in one table: the static
// situation's rows, then the earthquake's. A row knows its name in json, its
// Chinese label, the clause it is judged by, the rule the windows print, how
// a failure shows on the explorer's map, and how to read its state and its
// numbers from the check. The conclusion, the working's 复核结论, the json
// `checks` and `ok`, the csv's std_ok, the explorer's outcomes and the
// dialog's verdict rows all walk this table; a new verdict is one row here
// (and the computation behind it).
namespace wallcheck::core {

enum class Situation : std::uint8_t {
  kStatic,   // 静力工况
  kSeismic,  // 地震工况
};

// "静力工况", "地震工况".
std::string_view SituationName(Situation situation);

// What decides a case on the explorer's map: the first failing verdict's
// outcome in this order, or that all pass.
enum class CaseOutcome : std::uint8_t {
  kPasses,
  kOverturning,
  kSliding,
  kEccentricity,
  kBearing,           // 承载力不满足, in either situation
  kSeismic,           // 地震工况不满足 (or the earthquake situation does not apply)
  kWallBody,          // 墙身强度不满足
  kOverallStability,  // 整体稳定不满足
  kNotApplicable,     // the standard check does not apply
};

inline constexpr int kCaseOutcomes = static_cast<int>(CaseOutcome::kNotApplicable) + 1;

// The part of the check a verdict belongs to; the working's 复核结论 and the
// json group verdicts by it.
enum class VerdictPart : std::uint8_t {
  kApplicability,  // the situation or section cannot be checked at all
  kStability,      // overturning, sliding, eccentricity, lifted base
  kBearing,        // the foundation's bearing capacity
  kBody,           // the wall-body strength of a section
  kOverall,        // the overall stability (slip circles)
};

// A verdict's state for one case.
enum class VerdictState : std::uint8_t {
  kNotAsked,  // the case does not ask for it, or it does not apply
  kPass,
  kFail,
  kNotProven,  // no verdict could be reached (a slenderness beyond the table): fails
};

inline bool Fails(VerdictState state) {
  return state == VerdictState::kFail || state == VerdictState::kNotProven;
}

// What a verdict's state is read from. `overall` is null where the overall
// stability was not computed: its rows are then not asked.
struct VerdictRecord {
  const StandardCheck& standard;
  const OverallStability* overall = nullptr;
};

// What a verdict's figures are read from: the record and the case's limits.
struct VerdictSources {
  const DesignCase& designCase;
  const StandardCheck& standard;
  const OverallStability* overall = nullptr;

  VerdictRecord Record() const { return {standard, overall}; }
};

// What a row shows of a verdict: the value judged and the requirement it
// was judged against.
struct VerdictFigures {
  std::string value;        // "Kt = 3.231"
  std::string requirement;  // "Kt ≥ Ktm = 1.600"
};

struct VerdictRule {
  std::string_view name;           // in json, within its part's object: "overturning"
  std::string_view label;          // "抗倾覆稳定性"
  std::string_view section;        // a wall-body section's "墙底截面"; empty for the others
  std::string_view rule;           // as the windows print it: "抗倾覆 Kt ≥ Ktm"
  std::string_view clause;         // "GB 50007-2011 6.7.5-2" (the first where a material chooses)
  std::string_view clauseMasonry;  // the clause for a masonry wall, where it differs
  Situation situation;
  VerdictPart part;
  CaseOutcome outcome;                 // how a failure shows on the explorer's map
  bool CalcValues::*report = nullptr;  // the report's verdict on the same question
  VerdictState (*state)(const VerdictRecord& record);
  VerdictFigures (*figures)(const VerdictSources& sources);

  // The label with its section: "墙底截面 受压承载力", or the label alone.
  std::string Caption() const;
  // The clause for this case's wall: the masonry's where it has its own.
  std::string_view ClauseFor(const DesignCase& designCase) const;
};

// Every verdict: the static situation's rows, then the earthquake's.
std::span<const VerdictRule> VerdictRules();

// The states of every row, in the table's order.
std::vector<VerdictState> VerdictStates(const VerdictRecord& record);

// Whether the states pass: at least one verdict asked, none failing.
bool AllVerdictsPass(std::span<const VerdictState> states);

// The failing outcome that decides a case (the smallest failing row's
// outcome), kPasses when none fails.
CaseOutcome DecidingOutcome(std::span<const VerdictState> states);

// The clauses the table cites, each once, in the table's order.
std::vector<std::string_view> VerdictClauses();

}  // namespace wallcheck::core
