#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/design_case.h"

// The least section that passes: the wall's dimensions (or any explored
// field) varied over a lattice of construction steps, the section's area
// minimised, every check of every situation the standard check asks for and
// the overall stability the constraints. The report's verdicts take no part.
//
// The search, on the lattice only:
//   whole    a lattice of at most kMaxWholePoints points (one or two fields
//            always) is taken point by point in order of area, the least
//            first; the first point that passes is the optimum on the
//            lattice, proved. Where none passes, every point was judged.
//   coarse   a larger lattice first has a sparse grid (some kCoarsePoints
//            points, the ends of every range among them) judged by the
//            checks other than the overall stability; of those that pass, in
//            order of area, the first kDescentStarts that also pass the
//            overall stability start a descent each.
//   descent  from a passing point, its neighbours of less area: one field
//            moved up to four steps either way, or two fields together (one
//            by up to two steps, the other by up to eight, so that a step
//            off a costly field can be paid for by several on a cheap one).
//            The neighbour of least area that passes is taken, and the same
//            move repeated while it keeps passing and saving; the descent
//            ends where no neighbour passes, a local optimum.
//   repair   should no grid point pass, the same neighbourhood from the
//            point failing the fewest checks, taking the neighbour that fails
//            fewer, until one passes (then a descent) or none fails fewer.
//   proof    the points of less area than the best found, when they number
//            at most kMaxWholePoints, taken in order of area as the whole
//            search takes them: the first that passes is the optimum, and
//            where none does the best found is, proved either way. The
//            overall stability is searched at most kProofOverallSearches
//            times here; beyond that the best found stands, a local optimum.
//            (The points below an area are found without visiting the rest:
//            the area is a straight line along any one field, so its least
//            over a box of the lattice is at a corner.)
//
// Every point is judged first by the standard check (microseconds), and by
// the overall stability (a slip-circle search, about half a millisecond from
// a neighbour's circles) only where that passes, its searches starting from
// the circles of the nearest point searched before; a point found to pass so
// is searched again from scratch, so that a design is taken only where the
// check of it alone, as the report and the desktop make it, passes.
// Judgements are kept by lattice point, so no point is judged twice. The
// result does not depend on the number of threads: points are judged in
// batches fixed by the search, each point's searches starting from circles
// chosen before its batch.
namespace wallcheck::core {

// One field the search varies and its values: from + i·step while they do not
// pass `to` by more than step/1000, as a sweep's range reads.
struct OptimizeRange {
  const DesignField* field = nullptr;
  double from = 0;
  double to = 0;
  double step = 0;
};

// The step of a range given without one: 50 mm for a length in mm, 0.05 m
// for one in m (a construction step), ten of the field's display steps for
// anything else (1° for an angle, 1 kN/m3 for a unit weight).
double DefaultOptimizeStep(const DesignField& field);

// The bounds of a search, each keeping its work and memory in proportion.
inline constexpr int kMaxOptimizeFields = 8;
inline constexpr int kMaxOptimizeSteps = 10000;  // steps of one range
// A lattice of at most this many points is searched whole; so are the points
// below the best area found, for the proof. One or two fields may span no more.
inline constexpr long long kMaxWholePoints = 1000000;
// The proof gives up beyond this many overall-stability searches (a few
// seconds), where that check fails over much of the points below.
inline constexpr long long kProofOverallSearches = 4000;

// The grid of the coarse phase holds about this many points.
inline constexpr long long kCoarsePoints = 4096;

// Descents started from the coarse grid's least passing points.
inline constexpr int kDescentStarts = 3;

// Why a set of ranges cannot be searched.
enum class OptimizePlanProblem : std::uint8_t {
  kNone,
  kNoField,          // nothing to vary
  kTooManyFields,    // more than kMaxOptimizeFields
  kNotExplored,      // a field of a few choices (or none at all)
  kRepeated,         // a field varied twice
  kNotFinite,        // an end or the step is not a finite number
  kStepNotPositive,  // step ≤ 0
  kEndsReversed,     // to < from
  kTooManySteps,     // more than kMaxOptimizeSteps steps, or a step too small to move a value
  kTooManyPoints,    // one or two fields over more than kMaxWholePoints points
};

struct OptimizePlanCheck {
  OptimizePlanProblem problem = OptimizePlanProblem::kNone;
  int range = -1;  // the range at fault, in the order given; -1 for the whole plan
};

OptimizePlanCheck CheckOptimizePlan(std::span<const OptimizeRange> ranges);

// The values of a range on the lattice, ascending; their decimal noise
// (0.15000000000000002 for 0.05 × 3) rounded off to the field's display step.
// Only for a range that CheckOptimizePlan accepts.
std::vector<double> LatticeValues(const OptimizeRange& range);

// The objective: the area of the section's hexagon, m², which is the wall's
// volume per metre run, m³/m.
double SectionAreaOf(const DesignCase& designCase);

// One check a design is judged by, named as the standard check's json names
// it, with the situation's or the part's name before it and its "checks"
// left out: "sliding", "bearing", "seismic.lifted", "body.base.compression",
// "global.static". "applicable", "seismic.applicable",
// "body.toe_step.applicable" and "global.applicable" fail where that check
// cannot be made for the design (the standard check, the earthquake
// situation, a wall-body section, the overall stability).
struct DesignCheckName {
  std::string name;
  std::string label;  // Chinese: "地震工况·抗滑移稳定性"
};

// Every check a search judges, in the order in which results list them.
std::span<const DesignCheckName> DesignCheckNames();

// The names of the checks that fail for a design, with the overall stability
// searched from scratch, in the order of DesignCheckNames(); empty when every
// check passes.
std::vector<std::string> FailingDesignChecks(const DesignCase& designCase);

enum class OptimizePhase : std::uint8_t {
  kWhole,       // the lattice point by point
  kCoarse,      // the coarse grid
  kDescent,     // descents and repair
  kProof,       // the points of less area than the best found
  kNeighbours,  // the optimum's neighbours, for the active checks
};

// Where a search stands, for a progress bar.
struct OptimizeProgress {
  OptimizePhase phase = OptimizePhase::kWhole;
  long long done = 0;    // points of the phase judged
  long long total = 0;   // points of the phase; 0 where not known beforehand (the descent)
  long long judged = 0;  // every point judged so far
  std::optional<double> bestArea;  // m², the least passing area so far
};

struct OptimizeOptions {
  // Called on the calling thread between batches (every few milliseconds;
  // gathering the points of less area for the proof, a few tenths of a
  // second at most, is one); returning false stops the search, which then
  // returns the best passing design found so far, marked cancelled.
  std::function<bool(const OptimizeProgress&)> progress;
  // Threads that judge the points of a batch side by side; 0 or 1: the
  // calling thread alone. The result is the same whatever the number.
  unsigned threads = 1;
  // The most points searched whole, and judged by the proof. Lattices of one
  // or two fields are searched whole whatever it says; a smaller number
  // leaves smaller lattices of more fields to the descents.
  long long wholePoints = kMaxWholePoints;
};

struct OptimizeResult {
  bool found = false;  // a lattice point passes every check
  // Every point of the lattice, or every one of less area than the design,
  // was judged: the design is the optimum on the lattice, or none passes.
  bool proved = false;
  bool cancelled = false;  // stopped through the progress callback
  // Found: the design of least area. Not found: the point that fails the
  // fewest checks (the least area among those), or the case itself when the
  // search was stopped before judging any.
  DesignCase design;
  std::vector<double> values;  // the varied fields' values at `design`, in the ranges' order
  double area = 0;             // m², SectionAreaOf(design)
  double baseArea = 0;         // m², SectionAreaOf the case as given
  // Found: the checks that fail at a point one step away in one field, the
  // constraints that hold the design where it is (a field at the end of its
  // range is held by the range instead). Names of DesignCheckNames(), in its
  // order.
  std::vector<std::string> activeChecks;
  // Not found: the checks that fail at `design`.
  std::vector<std::string> failingChecks;
  double latticePoints = 0;       // points of the whole lattice
  long long judged = 0;           // points judged by the standard check
  long long overallSearched = 0;  // of them also by the overall stability

  double Saving() const { return baseArea - area; }
};

// The search described at the top. `ranges` must pass CheckOptimizePlan;
// otherwise nothing is searched and the result is not found, with the case
// as given. Shares nothing with other calls: a desktop runs it on a worker
// thread, its progress callback posting to the window and answering a cancel.
OptimizeResult OptimizeSection(const DesignCase& base, std::span<const OptimizeRange> ranges,
                               const OptimizeOptions& options = {});

}  // namespace wallcheck::core
