#include "core/explore/optimize.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <exception>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "core/check/design_check.h"
#include "core/explore/design_explorer.h"
#include "core/gb50007/standard_check.h"
#include "core/legacy/section_properties.h"
#include "core/slope/overall_stability.h"

namespace wallcheck::core {
namespace {

// --- The checks -------------------------------------------------------------

// The failing checks of a design, one bit per row of the verdict table
// (core/check/verdict_table.h), in its order, which is DesignCheckNames()'s.
using CheckMask = std::uint64_t;
static_assert(sizeof(CheckMask) * 8 >= 32, "a bit per verdict");

constexpr CheckMask Bit(int bit) { return CheckMask{1} << bit; }

// A verdict by its json path without "checks": "sliding", "seismic.lifted",
// "body.base.compression", "global.static"; where a situation or section
// cannot be checked, its "applicable".
std::string PathOf(const VerdictRule& rule) {
  const bool quake = rule.situation == Situation::kSeismic;
  if (rule.part == VerdictPart::kOverall) {
    return quake ? "global.seismic" : "global.static";
  }
  std::string path = quake ? "seismic." : "";
  for (const StandardBodySectionField& section : StandardBodySections()) {
    if (section.label == rule.section) {
      path += "body." + std::string(section.name) + ".";
    }
  }
  return path + std::string(rule.name);
}

std::vector<DesignCheckName> MakeNames() {
  std::vector<DesignCheckName> names;
  for (const VerdictRule& rule : VerdictRules()) {
    names.push_back(
        {PathOf(rule), std::string(SituationName(rule.situation)) + "·" + rule.Caption()});
  }
  if (names.size() > sizeof(CheckMask) * 8) {
    throw std::logic_error("more checks than bits of a CheckMask");
  }
  return names;
}

// How far a design is judged.
enum class JudgeDepth : std::uint8_t {
  kStandard,     // the standard check's situations, microseconds
  kWithOverall,  // and the overall stability, whatever the rest gives
};

// The one place that asks the checks: the failing ones of a design. With the
// overall stability, its searches start from `start`, which then holds the
// design's own circles (unchanged where the check does not apply).
CheckMask JudgeDesign(const DesignCase& designCase, JudgeDepth depth, OverallStart& start) {
  const DesignCheck check = CheckDesign(
      designCase,
      {.depth = depth == JudgeDepth::kWithOverall ? CheckDepth::kFull : CheckDepth::kWithoutOverall,
       .start = &start});
  CheckMask failing = 0;
  for (std::size_t i = 0; i < check.states.size(); ++i) {
    failing |= Fails(check.states[i]) ? Bit(static_cast<int>(i)) : 0;
  }
  return failing;
}

std::vector<std::string> NamesOf(CheckMask failing) {
  std::vector<std::string> names;
  const auto all = DesignCheckNames();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if ((failing & Bit(static_cast<int>(i))) != 0) {
      names.push_back(all[i].name);
    }
  }
  return names;
}

// --- Threads ----------------------------------------------------------------

// job(i) for every i below `count`, on up to `threads` threads, the calling
// one among them; the first exception a job throws is rethrown here once
// every thread has stopped.
void ForEachIndex(std::size_t count, unsigned threads,
                  const std::function<void(std::size_t)>& job) {
  if (threads <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      job(i);
    }
    return;
  }
  std::atomic<std::size_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  const auto work = [&] {
    try {
      for (std::size_t i = next++; i < count; i = next++) {
        job(i);
      }
    } catch (...) {
      const std::lock_guard lock(failureLock);
      if (!failure) {
        failure = std::current_exception();
      }
      next = count;
    }
  };
  std::vector<std::thread> helpers;
  const std::size_t wanted = std::min<std::size_t>(threads, count) - 1;
  for (std::size_t i = 0; i < wanted; ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: fewer do the same work
    }
  }
  work();
  for (std::thread& helper : helpers) {
    helper.join();
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

// --- The lattice ------------------------------------------------------------

// A lattice point: the index of each varied field's value, the unused ones 0.
// kMaxOptimizeSteps fits the indices in 16 bits.
using LatticeIndex = std::array<std::uint16_t, kMaxOptimizeFields>;
static_assert(kMaxOptimizeSteps < 65535);

struct LatticeIndexHash {
  std::size_t operator()(const LatticeIndex& index) const noexcept {
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (const std::uint16_t i : index) {
      hash = (hash ^ i) * 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
  }
};

// What is known of a judged point.
struct PointRecord {
  double area = 0;
  CheckMask failing = 0;  // of the checks judged so far
  bool withOverall = false;

  bool Passes() const { return withOverall && failing == 0; }
};

// A point with its area, ordered by area and then by index, so that every
// ordering of points is the same whatever their way there.
struct Candidate {
  double area = 0;
  LatticeIndex index{};

  friend bool operator<(const Candidate& a, const Candidate& b) {
    return std::tie(a.area, a.index) < std::tie(b.area, b.index);
  }
};

// Points judged by the standard check at a time, and by the overall stability:
// sizes fixed by the search alone, so that which points are judged, and from
// which circles, is the same whatever the number of threads. A scan's blocks
// grow from the first to the last size: the first point that passes is often
// among the first few, and a long scan is best taken in few batches.
constexpr std::size_t kFirstStandardBlock = 64;
constexpr std::size_t kLastStandardBlock = 4096;
constexpr std::size_t kOverallChunk = 4;

// The circles a search starts from are the nearest point's among the last
// this many searched.
constexpr std::size_t kStartWindow = 256;

// The descent's moves: one field up to kSingleReach steps either way; two
// fields, the first by up to kPairReach steps and the second by up to
// kTradeReach.
constexpr int kSingleReach = 4;
constexpr int kPairReach = 2;
constexpr int kTradeReach = 8;

class LatticeSearch {
 public:
  LatticeSearch(const DesignCase& base, std::span<const OptimizeRange> ranges,
                const OptimizeOptions& options)
      : base_(base), bare_(base), scratch_(base), ranges_(ranges), options_(options) {
    bare_.project = {};
    for (const OptimizeRange& range : ranges) {
      values_.push_back(LatticeValues(range));
    }
    fields_ = static_cast<int>(ranges.size());
  }

  OptimizeResult Run() {
    OptimizeResult result;
    result.design = base_;
    result.baseArea = SectionAreaOf(base_);
    result.area = result.baseArea;
    result.latticePoints = 1;
    for (const std::vector<double>& values : values_) {
      result.latticePoints *= static_cast<double>(values.size());
    }
    if (fields_ <= 2 || result.latticePoints <= static_cast<double>(options_.wholePoints)) {
      SearchWhole();
    } else {
      SearchLocally();
    }
    result.cancelled = cancelled_;
    result.proved = proved_ && !cancelled_;
    if (best_) {
      result.found = true;
      if (!cancelled_) {
        result.activeChecks = NamesOf(ActiveChecks(*best_));
      }
      Describe(*best_, result);
    } else if (const std::optional<LatticeIndex> least = LeastFailing()) {
      if (!cancelled_) {
        Judge(std::span(&*least, 1), JudgeDepth::kWithOverall);
      }
      result.failingChecks = NamesOf(records_.at(*least).failing);
      Describe(*least, result);
    }
    result.judged = static_cast<long long>(records_.size());
    result.overallSearched = overallSearched_;
    return result;
  }

 private:
  int Count(int field) const { return static_cast<int>(values_[field].size()); }

  void Place(const LatticeIndex& index, DesignCase& designCase) const {
    for (int f = 0; f < fields_; ++f) {
      ranges_[f].field->ref(designCase) = values_[f][index[f]];
    }
  }

  Candidate At(const LatticeIndex& index) {
    Place(index, scratch_);
    return {SectionAreaOf(scratch_), index};
  }

  void Describe(const LatticeIndex& index, OptimizeResult& result) const {
    Place(index, result.design);
    result.area = SectionAreaOf(result.design);
    result.values.clear();
    for (int f = 0; f < fields_; ++f) {
      result.values.push_back(values_[f][index[f]]);
    }
  }

  bool Report() {
    progress_.judged = static_cast<long long>(records_.size());
    if (best_) {
      progress_.bestArea = records_.at(*best_).area;
    }
    if (options_.progress && !options_.progress(progress_)) {
      cancelled_ = true;
    }
    return !cancelled_;
  }

  void StartPhase(OptimizePhase phase, long long total) {
    progress_.phase = phase;
    progress_.done = 0;
    progress_.total = total;
  }

  // The circles of the nearest point searched lately: the ties go to the
  // later one.
  OverallStart StartFor(const LatticeIndex& index) const {
    const std::size_t first = searched_.size() > kStartWindow ? searched_.size() - kStartWindow : 0;
    const OverallStart* nearest = nullptr;
    int nearestDistance = 0;
    for (std::size_t i = searched_.size(); i-- > first;) {
      int distance = 0;
      for (int f = 0; f < fields_; ++f) {
        distance += std::abs(int{index[f]} - int{searched_[i].first[f]});
      }
      if (nearest == nullptr || distance < nearestDistance) {
        nearest = &searched_[i].second;
        nearestDistance = distance;
      }
    }
    return nearest != nullptr ? *nearest : OverallStart{};
  }

  // Judges the points that are not yet judged to the depth, side by side,
  // then records them in the order given. A point listed twice is judged
  // twice, to the same verdict.
  void Judge(std::span<const LatticeIndex> points, JudgeDepth depth) {
    struct Work {
      LatticeIndex index{};
      OverallStart circles;
      CheckMask failing = 0;
    };
    std::vector<Work> work;
    for (const LatticeIndex& index : points) {
      const auto found = records_.find(index);
      const bool done =
          found != records_.end() && (depth == JudgeDepth::kStandard || found->second.withOverall);
      if (!done) {
        work.push_back(
            {index, depth == JudgeDepth::kWithOverall ? StartFor(index) : OverallStart{}, 0});
      }
    }
    ForEachIndex(work.size(), options_.threads, [&](std::size_t i) {
      DesignCase designCase = bare_;
      Place(work[i].index, designCase);
      const bool warm = work[i].circles.staticCircle.has_value();
      work[i].failing = JudgeDesign(designCase, depth, work[i].circles);
      if (depth == JudgeDepth::kWithOverall && warm && work[i].failing == 0) {
        // A design is taken only as the check of it alone judges it, its
        // searches from scratch: the verdict the report and the desktop give.
        work[i].circles = {};
        work[i].failing = JudgeDesign(designCase, depth, work[i].circles);
      }
    });
    for (Work& w : work) {
      PointRecord& record = records_[w.index];
      record.area = At(w.index).area;
      record.failing = w.failing;
      if (depth == JudgeDepth::kWithOverall) {
        record.withOverall = true;
        ++overallSearched_;
        if (w.circles.staticCircle) {
          searched_.emplace_back(w.index, w.circles);
        }
        if (record.Passes() && (!best_ || Candidate{record.area, w.index} <
                                              Candidate{records_.at(*best_).area, *best_})) {
          best_ = w.index;
        }
      }
    }
  }

  // How a scan of ordered points ended.
  struct Scan {
    std::optional<std::size_t> passing;  // the first that passes every check
    bool complete = false;  // every point before it (every point, when none passes) was judged
  };

  // The first of the ordered points that passes every check: the standard
  // check over a block at a time, the overall stability over a few of the
  // block's points that pass it at a time, in order. Incomplete when stopped,
  // or when the overall stability would be searched more than `overallBudget`
  // times (no limit when negative).
  Scan FirstPassing(std::span<const Candidate> ordered, long long overallBudget = -1) {
    if (cancelled_) {
      return {};
    }
    const long long budgetEnd = overallSearched_ + overallBudget;
    std::size_t size = kFirstStandardBlock;
    for (std::size_t block = 0; block < ordered.size();
         block += size, size = std::min(2 * size, kLastStandardBlock)) {
      const std::size_t end = std::min(ordered.size(), block + size);
      std::vector<LatticeIndex> points;
      for (std::size_t i = block; i < end; ++i) {
        points.push_back(ordered[i].index);
      }
      Judge(points, JudgeDepth::kStandard);
      for (std::size_t i = block; i < end;) {
        const PointRecord& record = records_.at(ordered[i].index);
        if (record.failing != 0) {
          ++i;
          continue;
        }
        if (record.withOverall) {
          return {i, true};  // passes: no check fails
        }
        if (overallBudget >= 0 && overallSearched_ >= budgetEnd) {
          return {};
        }
        std::vector<LatticeIndex> chunk;
        for (std::size_t j = i; j < end && chunk.size() < kOverallChunk; ++j) {
          const PointRecord& next = records_.at(ordered[j].index);
          if (next.failing == 0 && !next.withOverall) {
            chunk.push_back(ordered[j].index);
          }
        }
        Judge(chunk, JudgeDepth::kWithOverall);
        if (!Report()) {
          return {};
        }
      }
      progress_.done += static_cast<long long>(end - block);
      if (!Report()) {
        return {};
      }
    }
    return {std::nullopt, true};
  }

  // The least area of the points whose first `f` fields are `index`'s. The
  // hexagon's area is a sum of products of a sum of widths by a sum of
  // heights: along any one field it is a straight line, so that its least
  // over the box of the remaining fields lies at one of the box's corners.
  double LeastAreaFrom(int f, LatticeIndex index) {
    double least = std::numeric_limits<double>::infinity();
    const int free = fields_ - f;
    for (unsigned corner = 0; corner < (1U << free); ++corner) {
      for (int g = f; g < fields_; ++g) {
        index[g] = static_cast<std::uint16_t>(((corner >> (g - f)) & 1U) != 0 ? Count(g) - 1 : 0);
      }
      least = std::min(least, At(index).area);
    }
    return least;
  }

  // Appends the points of area below `bound` whose first `f` fields are
  // `index`'s, leaving out every box of points whose corners all reach it;
  // false as soon as there would be more than `limit`.
  bool CollectBelow(double bound, std::size_t limit, int f, LatticeIndex& index,
                    std::vector<Candidate>& out) {
    for (int k = 0; k < Count(f); ++k) {
      index[f] = static_cast<std::uint16_t>(k);
      if (f + 1 == fields_) {
        const Candidate point = At(index);
        if (point.area < bound) {
          if (out.size() == limit) {
            return false;
          }
          out.push_back(point);
        }
      } else if (LeastAreaFrom(f + 1, index) < bound &&
                 !CollectBelow(bound, limit, f + 1, index, out)) {
        return false;
      }
    }
    return true;
  }

  // The points of area below `bound`, ordered; nothing when there are more
  // than `limit`.
  std::optional<std::vector<Candidate>> PointsBelow(double bound, std::size_t limit) {
    std::vector<Candidate> points;
    LatticeIndex index{};
    if (!CollectBelow(bound, limit, 0, index, points)) {
      return std::nullopt;
    }
    std::sort(points.begin(), points.end());
    return points;
  }

  // Every lattice point in order of area: the first that passes is the
  // optimum.
  void SearchWhole() {
    const std::optional<std::vector<Candidate>> all = PointsBelow(
        std::numeric_limits<double>::infinity(), std::numeric_limits<std::size_t>::max());
    StartPhase(OptimizePhase::kWhole, static_cast<long long>(all->size()));
    proved_ = FirstPassing(*all).complete;
  }

  // The points of less area than the best found, in order of area, when
  // there are few enough: the first that passes is the optimum, and where
  // none does the best found is.
  void Prove() {
    const double bound = records_.at(*best_).area;
    std::optional<std::vector<Candidate>> below =
        PointsBelow(bound, static_cast<std::size_t>(std::max(0LL, options_.wholePoints)));
    if (!below) {
      return;
    }
    StartPhase(OptimizePhase::kProof, static_cast<long long>(below->size()));
    proved_ = FirstPassing(*below, kProofOverallSearches).complete;
  }

  // The coarse grid, descents from its least passing points, a repair where
  // none passes.
  void SearchLocally() {
    std::vector<Candidate> grid = CoarseGrid();
    StartPhase(OptimizePhase::kCoarse, static_cast<long long>(grid.size()));
    std::vector<LatticeIndex> starts;
    for (std::size_t from = 0; from < grid.size() && starts.size() < kDescentStarts;) {
      const std::optional<std::size_t> passing =
          FirstPassing(std::span(grid).subspan(from)).passing;
      if (!passing) {
        break;
      }
      starts.push_back(grid[from + *passing].index);
      from += *passing + 1;
    }
    if (cancelled_) {
      return;
    }
    // A grid that has no passing point has been judged whole.
    StartPhase(OptimizePhase::kDescent, 0);
    if (starts.empty()) {
      if (const std::optional<LatticeIndex> repaired = Repair()) {
        starts.push_back(*repaired);
      }
    }
    for (const LatticeIndex& start : starts) {
      if (cancelled_) {
        return;
      }
      Descend(start);
    }
    if (best_ && !cancelled_) {
      Prove();
    }
  }

  // About kCoarsePoints points, the same number of levels on every field
  // (fewer on one that has fewer values), both ends among them, ordered.
  std::vector<Candidate> CoarseGrid() {
    int levels = 2;
    while (std::pow(levels + 1, fields_) <= static_cast<double>(kCoarsePoints)) {
      ++levels;
    }
    std::vector<std::vector<std::uint16_t>> axes(static_cast<std::size_t>(fields_));
    for (int f = 0; f < fields_; ++f) {
      const int n = Count(f);
      const int taken = std::min(levels, n);
      for (int k = 0; k < taken; ++k) {
        const long long at =
            taken == 1 ? 0 : std::llround(static_cast<double>(k) * (n - 1) / (taken - 1));
        axes[f].push_back(static_cast<std::uint16_t>(at));
      }
    }
    std::vector<Candidate> grid;
    std::vector<std::size_t> position(static_cast<std::size_t>(fields_), 0);
    while (true) {
      LatticeIndex index{};
      for (int f = 0; f < fields_; ++f) {
        index[f] = axes[f][position[f]];
      }
      grid.push_back(At(index));
      int f = fields_ - 1;
      while (f >= 0 && ++position[f] == axes[f].size()) {
        position[f] = 0;
        --f;
      }
      if (f < 0) {
        break;
      }
    }
    std::sort(grid.begin(), grid.end());
    return grid;
  }

  // The lattice points one move away, of any area, ordered.
  std::vector<Candidate> Neighbours(const LatticeIndex& x) {
    std::vector<Candidate> out;
    const auto add = [&](int f, int a, int g, int b) {
      LatticeIndex y = x;
      const int yf = int{x[f]} + a;
      const int yg = g < 0 ? 0 : int{x[g]} + b;
      if (yf < 0 || yf >= Count(f) || (g >= 0 && (yg < 0 || yg >= Count(g)))) {
        return;
      }
      y[f] = static_cast<std::uint16_t>(yf);
      if (g >= 0) {
        y[g] = static_cast<std::uint16_t>(yg);
      }
      out.push_back(At(y));
    };
    for (int f = 0; f < fields_; ++f) {
      for (int a = -kSingleReach; a <= kSingleReach; ++a) {
        if (a != 0) {
          add(f, a, -1, 0);
        }
      }
      for (int g = 0; g < fields_; ++g) {
        for (int a = -kPairReach; a <= kPairReach && g != f; ++a) {
          for (int b = -kTradeReach; b <= kTradeReach && a != 0; ++b) {
            if (b != 0) {
              add(f, a, g, b);
            }
          }
        }
      }
    }
    std::sort(out.begin(), out.end());
    out.erase(
        std::unique(out.begin(), out.end(),
                    [](const Candidate& a, const Candidate& b) { return a.index == b.index; }),
        out.end());
    return out;
  }

  // From a passing point to a local optimum: the passing neighbour of least
  // area, then the same move again while it passes and saves.
  void Descend(LatticeIndex x) {
    while (!cancelled_) {
      const double area = records_.at(x).area;
      std::vector<Candidate> cheaper = Neighbours(x);
      cheaper.erase(std::find_if(cheaper.begin(), cheaper.end(),
                                 [area](const Candidate& c) { return c.area >= area; }),
                    cheaper.end());
      const std::optional<std::size_t> passing = FirstPassing(cheaper).passing;
      if (!passing) {
        return;
      }
      const LatticeIndex y = cheaper[*passing].index;
      std::array<int, kMaxOptimizeFields> move{};
      for (int f = 0; f < fields_; ++f) {
        move[f] = int{y[f]} - int{x[f]};
      }
      x = y;
      while (!cancelled_) {
        LatticeIndex z = x;
        bool inside = true;
        for (int f = 0; f < fields_ && inside; ++f) {
          const int zf = int{x[f]} + move[f];
          inside = zf >= 0 && zf < Count(f);
          z[f] = static_cast<std::uint16_t>(inside ? zf : 0);
        }
        const Candidate next = inside ? At(z) : Candidate{};
        if (!inside || !(next.area < records_.at(x).area) ||
            !FirstPassing(std::span(&next, 1)).passing) {
          break;
        }
        x = z;
      }
    }
  }

  // Failing checks, as a number to lessen; a point judged by the standard
  // check alone counts those only. A check that cannot be made counts as
  // failing everything it would have judged, and the standard check's as
  // failing every check.
  static int Failures(const PointRecord& record) {
    const std::span<const VerdictRule> rules = VerdictRules();
    int count = 0;
    for (std::size_t i = 0; i < rules.size(); ++i) {
      if ((record.failing & Bit(static_cast<int>(i))) == 0) {
        continue;
      }
      ++count;
      if (rules[i].part != VerdictPart::kApplicability) {
        continue;
      }
      // The rows it stands for: the whole check's, or its situation's or
      // section's.
      const bool whole = rules[i].situation == Situation::kStatic && rules[i].section.empty();
      for (std::size_t j = 0; j < rules.size(); ++j) {
        if (j != i && (whole || (rules[j].situation == rules[i].situation &&
                                 rules[j].section == rules[i].section))) {
          ++count;
        }
      }
    }
    return count;
  }

  std::optional<LatticeIndex> LeastFailing() const {
    std::optional<LatticeIndex> least;
    std::tuple<int, double, LatticeIndex> leastKey;
    for (const auto& [index, record] : records_) {
      const auto key = std::tuple(Failures(record), record.area, index);
      if (!least || key < leastKey) {
        least = index;
        leastKey = key;
      }
    }
    return least;
  }

  // From the point failing the fewest checks, to the neighbour failing fewer
  // still, until one passes. Nothing when none fails fewer.
  std::optional<LatticeIndex> Repair() {
    std::optional<LatticeIndex> x = LeastFailing();
    while (x && !cancelled_) {
      const std::vector<Candidate> around = Neighbours(*x);
      std::vector<LatticeIndex> points;
      points.reserve(around.size());
      for (const Candidate& c : around) {
        points.push_back(c.index);
      }
      Judge(points, JudgeDepth::kStandard);
      std::vector<Candidate> hopeful;
      for (const Candidate& c : around) {
        if (records_.at(c.index).failing == 0) {
          hopeful.push_back(c);
        }
      }
      if (const std::optional<std::size_t> passing = FirstPassing(hopeful).passing) {
        return hopeful[*passing].index;
      }
      if (!Report()) {
        return std::nullopt;
      }
      const Candidate* fewer = nullptr;
      for (const Candidate& c : around) {
        if (Failures(records_.at(c.index)) <
            Failures(records_.at(fewer != nullptr ? fewer->index : *x))) {
          fewer = &c;
        }
      }
      if (fewer == nullptr) {
        return std::nullopt;
      }
      x = fewer->index;
    }
    return std::nullopt;
  }

  // The checks failing one step away in one field, overall stability and all.
  CheckMask ActiveChecks(const LatticeIndex& x) {
    StartPhase(OptimizePhase::kNeighbours, 2LL * fields_);
    std::vector<LatticeIndex> around;
    for (int f = 0; f < fields_; ++f) {
      for (const int step : {-1, 1}) {
        const int at = int{x[f]} + step;
        if (at >= 0 && at < Count(f)) {
          LatticeIndex y = x;
          y[f] = static_cast<std::uint16_t>(at);
          around.push_back(y);
        }
      }
    }
    Judge(around, JudgeDepth::kWithOverall);
    progress_.done = static_cast<long long>(around.size());
    Report();
    CheckMask active = 0;
    for (const LatticeIndex& y : around) {
      active |= records_.at(y).failing;
    }
    return active;
  }

  const DesignCase& base_;
  DesignCase bare_;     // without the cover's texts, which no check reads: copied for each point
  DesignCase scratch_;  // the calling thread's, for areas
  std::span<const OptimizeRange> ranges_;
  const OptimizeOptions& options_;
  std::vector<std::vector<double>> values_;
  int fields_ = 0;

  std::unordered_map<LatticeIndex, PointRecord, LatticeIndexHash> records_;
  // The points searched by the overall stability where it found circles, in
  // order, with the circles; kept apart from the records, which are many.
  std::vector<std::pair<LatticeIndex, OverallStart>> searched_;
  std::optional<LatticeIndex> best_;  // the passing point of least area so far
  long long overallSearched_ = 0;
  OptimizeProgress progress_;
  bool proved_ = false;
  bool cancelled_ = false;
};

// Values in steps from `from` up to `to` and a thousandth of a step beyond:
// the count, as a double that may be huge.
double StepsInRange(const OptimizeRange& range) {
  return std::floor((range.to - range.from) / range.step + 1e-3);
}

}  // namespace

double DefaultOptimizeStep(const DesignField& field) {
  if (field.unit == "mm") {
    return 50;
  }
  if (field.unit == "m") {
    return 0.05;
  }
  return field.step * 10;
}

OptimizePlanCheck CheckOptimizePlan(std::span<const OptimizeRange> ranges) {
  using enum OptimizePlanProblem;
  if (ranges.empty()) {
    return {kNoField, -1};
  }
  if (ranges.size() > static_cast<std::size_t>(kMaxOptimizeFields)) {
    return {kTooManyFields, -1};
  }
  double points = 1;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const OptimizeRange& range = ranges[i];
    const int at = static_cast<int>(i);
    if (range.field == nullptr || !range.field->choices.empty() ||
        range.field->explore.kind == ExploreRule::Kind::kNotExplored) {
      return {kNotExplored, at};
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (ranges[j].field == range.field) {
        return {kRepeated, at};
      }
    }
    if (!std::isfinite(range.from) || !std::isfinite(range.to) || !std::isfinite(range.step)) {
      return {kNotFinite, at};
    }
    if (!(range.step > 0)) {
      return {kStepNotPositive, at};
    }
    if (range.to < range.from) {
      return {kEndsReversed, at};
    }
    const double steps = StepsInRange(range);
    if (!(steps <= kMaxOptimizeSteps)) {
      return {kTooManySteps, at};
    }
    if (steps > 0 && range.from + range.step == range.from) {
      return {kTooManySteps, at};  // the step cannot move a value of this size
    }
    points *= steps + 1;
  }
  if (ranges.size() <= 2 && points > static_cast<double>(kMaxWholePoints)) {
    return {kTooManyPoints, -1};
  }
  return {};
}

std::vector<double> LatticeValues(const OptimizeRange& range) {
  std::vector<double> values;
  const auto steps = static_cast<int>(StepsInRange(range));
  for (int i = 0; i <= steps; ++i) {
    const double value = range.from + i * range.step;
    const double rounded = RoundToStep(*range.field, value);
    values.push_back(std::abs(rounded - value) <= range.step * 1e-6 ? rounded : value);
  }
  return values;
}

double SectionAreaOf(const DesignCase& designCase) {
  const WallSection& w = designCase.wallSection;
  return SectionArea(w.B1, w.B2, w.B3, w.B4, w.H1, w.H2, w.H3, w.H4, w.H5) / 1e6;
}

std::span<const DesignCheckName> DesignCheckNames() {
  static const std::vector<DesignCheckName> names = MakeNames();
  return names;
}

std::vector<std::string> FailingDesignChecks(const DesignCase& designCase) {
  OverallStart start;
  return NamesOf(JudgeDesign(designCase, JudgeDepth::kWithOverall, start));
}

OptimizeResult OptimizeSection(const DesignCase& base, std::span<const OptimizeRange> ranges,
                               const OptimizeOptions& options) {
  if (CheckOptimizePlan(ranges).problem != OptimizePlanProblem::kNone) {
    OptimizeResult result;
    result.design = base;
    result.baseArea = SectionAreaOf(base);
    result.area = result.baseArea;
    return result;
  }
  return LatticeSearch(base, ranges, options).Run();
}

}  // namespace wallcheck::core
