#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/explore/optimize.h"
#include "core/model/design_case.h"

namespace wallcheck::cli {

// `--set NAME=VALUE`: writes one field, the value read by the number-field rule
// of the forms. On an error the case is unchanged and the message quotes the
// argument.
[[nodiscard]] std::optional<std::string> ApplySetting(std::string_view assignment,
                                                      core::DesignCase& designCase);

// Largest panel side of the sketch export, in pixels.
inline constexpr int kMaxPanelSide = 10000;

struct PanelSize {
  int width = 0;
  int height = 0;
};

// `--panel WxH`: two whole numbers from 1 to kMaxPanelSide.
[[nodiscard]] std::optional<std::string> ReadPanelSize(std::string_view text, PanelSize& size);

// The most threads a batch answers its lines on: beyond the cores of any
// machine it runs on, each idle thread costs its stack and a few blocks of
// lines read ahead.
inline constexpr unsigned kMaxBatchJobs = 256;

// `--jobs N`: a whole number of threads from 1 to kMaxBatchJobs.
[[nodiscard]] std::optional<std::string> ReadJobCount(std::string_view text, unsigned& jobs);

// The threads of a batch without --jobs: one a core, at least one (the count
// may be unknown) and at most kMaxBatchJobs.
unsigned DefaultJobCount();

// The most rows a sweep may have: at a million rows a second, ten seconds of
// work and about a gigabyte of CSV.
inline constexpr std::size_t kMaxSweepRows = 10'000'000;

// One varied field and the values it takes, in order.
struct SweepRange {
  const core::DesignField* field = nullptr;
  std::vector<double> values;
};

// `--vary NAME=FROM:TO:STEP`, all of them: value i of a range is
// FROM + i × STEP while it does not pass TO by more than STEP/1000. Refused: an
// unknown or repeated field, a value that is not a number, a STEP of 0, a STEP
// that leads away from TO, and a product of ranges above kMaxSweepRows rows.
// The work done is bounded by that limit, whatever the numbers.
[[nodiscard]] std::optional<std::string> PlanSweep(const std::vector<std::string>& varies,
                                                   std::vector<SweepRange>& ranges);

// `--vary NAME=FROM:TO[:STEP]` of an optimize, all of them, in the field's
// units (mm for B1): FROM, FROM+STEP, … up to TO as a sweep reads them, STEP
// by default core::DefaultOptimizeStep (50 mm for a length). Refused: an
// unknown, repeated or few-valued field, a value that is not a finite number,
// a STEP ≤ 0, TO below FROM, more than core::kMaxOptimizeSteps steps, more
// than core::kMaxOptimizeFields fields, and one or two fields over more than
// core::kMaxWholePoints points.
[[nodiscard]] std::optional<std::string> PlanOptimize(const std::vector<std::string>& varies,
                                                      std::vector<core::OptimizeRange>& ranges);

// `--for NAME`: the field a solve varies.
[[nodiscard]] std::optional<std::string> ReadSolveField(std::string_view name,
                                                        const core::DesignField*& field);

// `--range FROM:TO`: two numbers read by the number-field rule, in either
// order, whose difference is finite.
[[nodiscard]] std::optional<std::string> ReadSolveRange(std::string_view text, double& from,
                                                        double& to);

}  // namespace wallcheck::cli
