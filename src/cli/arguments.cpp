#include "cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>

#include "core/model/number_field.h"
#include "core/text/quoted_text.h"

namespace wallcheck::cli {
namespace {

// NAME=VALUE split at the first '='; the field must exist. `form` is what
// the value is, for the message.
std::optional<std::string> ReadAssignment(std::string_view option, std::string_view text,
                                          const core::DesignField*& field, std::string_view& value,
                                          std::string_view form) {
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) {
    return std::string(option) + " " + core::Quoted(text) + ": expected NAME=" + std::string(form);
  }
  const std::string_view name = text.substr(0, equals);
  field = core::FindDesignField(name);
  if (field == nullptr) {
    return std::string(option) + " " + core::Quoted(text) + ": unknown field " + core::Quoted(name);
  }
  value = text.substr(equals + 1);
  return std::nullopt;
}

// Value i of the range, exactly as the rows will hold it.
double RangeValue(double from, double step, std::size_t i) {
  const double offset = static_cast<double>(i) * step;
  if (std::isinf(offset)) {
    // Across most of the doubles i × STEP alone overflows while the sum does
    // not; halved, both fit, and doubling back is exact.
    return (from / 2 + static_cast<double>(i) * (step / 2)) * 2;
  }
  return from + offset;
}

// Whether a value has passed TO by more than a thousandth of the step.
bool PassedEnd(double value, double to, double step) {
  const double slack = std::fabs(step) / 1000;
  return step > 0 ? value - to > slack : to - value > slack;
}

}  // namespace

std::optional<std::string> ApplySetting(std::string_view assignment, core::DesignCase& designCase) {
  const core::DesignField* field = nullptr;
  std::string_view text;
  if (auto error = ReadAssignment("--set", assignment, field, text, "VALUE")) {
    return error;
  }
  const std::optional<double> value = core::ReadNumberField(text);
  if (!value) {
    return "--set " + core::Quoted(assignment) + ": " + core::Quoted(text) + " is not a number";
  }
  if (auto problem = core::FieldValueProblem(*field, *value)) {
    return "--set " + core::Quoted(assignment) + ": " + *problem;
  }
  field->ref(designCase) = *value;
  return std::nullopt;
}

std::optional<std::string> ReadPanelSize(std::string_view text, PanelSize& size) {
  const auto refuse = [&] {
    return "--panel " + core::Quoted(text) + ": expected WIDTHxHEIGHT in pixels, each from 1 to " +
           std::to_string(kMaxPanelSide) + ", such as 240x180";
  };
  const auto cross = text.find('x');
  if (cross == std::string_view::npos) {
    return refuse();
  }
  const auto readSide = [](std::string_view digits, int& side) {
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
      return false;
    }
    std::from_chars(digits.data(), digits.data() + digits.size(), side);
    return side >= 1 && side <= kMaxPanelSide;
  };
  PanelSize read;
  if (!readSide(text.substr(0, cross), read.width) ||
      !readSide(text.substr(cross + 1), read.height)) {
    return refuse();
  }
  size = read;
  return std::nullopt;
}

std::optional<std::string> ReadJobCount(std::string_view text, unsigned& jobs) {
  unsigned read = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, read);
  if (text.empty() || error != std::errc{} || stop != end || read < 1 || read > kMaxBatchJobs) {
    return "--jobs " + core::Quoted(text) + ": expected a whole number of threads from 1 to " +
           std::to_string(kMaxBatchJobs);
  }
  jobs = read;
  return std::nullopt;
}

unsigned DefaultJobCount() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxBatchJobs);
}

std::optional<std::string> PlanSweep(const std::vector<std::string>& varies,
                                     std::vector<SweepRange>& ranges) {
  std::vector<SweepRange> planned;
  std::size_t rows = 1;
  for (const std::string& vary : varies) {
    const auto where = [&] { return "--vary " + core::Quoted(vary) + ": "; };
    const core::DesignField* field = nullptr;
    std::string_view text;
    if (auto error = ReadAssignment("--vary", vary, field, text, "FROM:TO:STEP")) {
      return error;
    }
    for (const SweepRange& earlier : planned) {
      if (earlier.field == field) {
        return where() + std::string(field->name) + " is already varied";
      }
    }

    double bounds[3];
    const char* const names[3] = {"FROM", "TO", "STEP"};
    for (int part = 0; part < 3; ++part) {
      const auto colon = text.find(':');
      if ((part < 2) == (colon == std::string_view::npos)) {
        return where() + "expected FROM:TO:STEP";
      }
      const std::string_view piece = text.substr(0, colon);
      const std::optional<double> value = core::ReadNumberField(piece);
      if (!value) {
        return where() + names[part] + " " + core::Quoted(piece) + " is not a number";
      }
      bounds[part] = *value;
      text = part < 2 ? text.substr(colon + 1) : std::string_view();
    }
    const double from = bounds[0];
    const double to = bounds[1];
    const double step = bounds[2];
    if (step == 0) {
      return where() + "STEP must not be 0";
    }
    if (PassedEnd(from, to, step)) {
      return where() + "STEP " + std::string(step > 0 ? "is positive" : "is negative") +
             " but TO lies " + (step > 0 ? "below" : "above") + " FROM";
    }

    // The quotient only screens out ranges far too long (or infinite) before
    // any work; the values themselves are generated one by one as the rule
    // reads, so that the count never depends on a division that rounds
    // differently. The row limit bounds that loop.
    const std::size_t allowed = kMaxSweepRows / rows;
    const auto tooMany = [&] {
      return where() + "the sweep would have more than " + std::to_string(kMaxSweepRows) +
             " rows, the limit";
    };
    const double span = to - from;  // infinite for ranges across most of the doubles
    const double steps = std::isinf(span) ? to / step - from / step : span / step;
    if (!(steps <= static_cast<double>(allowed))) {
      return tooMany();
    }
    SweepRange range{field, {}};
    for (std::size_t i = 0;; ++i) {
      const double value = RangeValue(from, step, i);
      if (PassedEnd(value, to, step)) {
        break;
      }
      if (range.values.size() == allowed) {
        return tooMany();
      }
      if (i > 0 && value == range.values.back()) {
        return where() + "STEP is too small to change a value of this size";
      }
      if (auto problem = core::FieldValueProblem(*field, value)) {
        return where() + *problem;
      }
      range.values.push_back(value);
    }
    rows *= range.values.size();
    planned.push_back(std::move(range));
  }
  ranges = std::move(planned);
  return std::nullopt;
}

namespace {

// FROM:TO or FROM:TO:STEP of an optimize's --vary; the step 0 when not given.
std::optional<std::string> ReadOptimizeRange(const std::string& vary, std::string_view text,
                                             core::OptimizeRange& range) {
  const auto where = [&] { return "--vary " + core::Quoted(vary) + ": "; };
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const auto colon = text.find(':', start);
    pieces.push_back(text.substr(start, colon - start));
    if (colon == std::string_view::npos) {
      break;
    }
    start = colon + 1;
  }
  if (pieces.size() < 2 || pieces.size() > 3) {
    return where() + "expected FROM:TO or FROM:TO:STEP";
  }
  const char* const names[3] = {"FROM", "TO", "STEP"};
  double* const slots[3] = {&range.from, &range.to, &range.step};
  for (std::size_t part = 0; part < pieces.size(); ++part) {
    const std::optional<double> value = core::ReadNumberField(pieces[part]);
    if (!value) {
      return where() + names[part] + " " + core::Quoted(pieces[part]) + " is not a number";
    }
    *slots[part] = *value;
  }
  if (pieces.size() == 2) {
    range.step = core::DefaultOptimizeStep(*range.field);
  }
  return std::nullopt;
}

// What is wrong with one range or with the whole plan, said for the command
// line.
std::string OptimizePlanMessage(const core::OptimizePlanCheck& check,
                                const std::vector<std::string>& varies,
                                const std::vector<core::OptimizeRange>& ranges) {
  using enum core::OptimizePlanProblem;
  if (check.range < 0) {
    if (check.problem == kTooManyFields) {
      return "optimize: at most " + std::to_string(core::kMaxOptimizeFields) +
             " fields can be varied";
    }
    if (check.problem == kTooManyPoints) {
      return "optimize: one or two fields are searched point by point, and these ranges hold "
             "more than " +
             std::to_string(core::kMaxWholePoints) + " points, the limit; take larger steps";
    }
    return "optimize: --vary is required";
  }
  const auto index = static_cast<std::size_t>(check.range);
  const core::OptimizeRange& range = ranges[index];
  const std::string where = "--vary " + core::Quoted(varies[index]) + ": ";
  switch (check.problem) {
    case kNotExplored:
      return where + std::string(range.field->name) + " takes only " +
             core::ChoicesText(*range.field) + ", no range to optimize over";
    case kRepeated:
      return where + std::string(range.field->name) + " is already varied";
    case kNotFinite:
      return where + "FROM, TO and STEP must be finite numbers";
    case kStepNotPositive:
      return where + "STEP must be greater than 0";
    case kEndsReversed:
      return where + "TO lies below FROM";
    case kTooManySteps:
      return where + "more than " + std::to_string(core::kMaxOptimizeSteps) +
             " steps from FROM to TO, or a STEP too small to change a value of this size; "
             "take a larger STEP";
    default:
      return where + "cannot be optimized over";
  }
}

}  // namespace

std::optional<std::string> PlanOptimize(const std::vector<std::string>& varies,
                                        std::vector<core::OptimizeRange>& ranges) {
  std::vector<core::OptimizeRange> planned;
  for (const std::string& vary : varies) {
    core::OptimizeRange range;
    std::string_view text;
    if (auto error = ReadAssignment("--vary", vary, range.field, text, "FROM:TO[:STEP]")) {
      return error;
    }
    if (auto error = ReadOptimizeRange(vary, text, range)) {
      return error;
    }
    planned.push_back(range);
  }
  const core::OptimizePlanCheck check = core::CheckOptimizePlan(planned);
  if (check.problem != core::OptimizePlanProblem::kNone) {
    return OptimizePlanMessage(check, varies, planned);
  }
  ranges = std::move(planned);
  return std::nullopt;
}

std::optional<std::string> ReadSolveField(std::string_view name, const core::DesignField*& field) {
  field = core::FindDesignField(name);
  if (field == nullptr) {
    return "--for " + core::Quoted(name) + ": unknown field";
  }
  if (!field->choices.empty()) {
    return "--for " + core::Quoted(name) + ": takes only " + core::ChoicesText(*field) +
           ", no range to solve over";
  }
  return std::nullopt;
}

std::optional<std::string> ReadSolveRange(std::string_view text, double& from, double& to) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
    return "--range " + core::Quoted(text) + ": expected FROM:TO";
  }
  const std::string_view pieces[2] = {text.substr(0, colon), text.substr(colon + 1)};
  const char* const names[2] = {"FROM", "TO"};
  double bounds[2] = {0, 0};
  for (int part = 0; part < 2; ++part) {
    const std::optional<double> value = core::ReadNumberField(pieces[part]);
    if (!value) {
      return "--range " + core::Quoted(text) + ": " + names[part] + " " +
             core::Quoted(pieces[part]) + " is not a number";
    }
    bounds[part] = *value;
  }
  // The scan steps through the width; one that overflows has no steps.
  if (!std::isfinite(bounds[1] - bounds[0])) {
    return "--range " + core::Quoted(text) + ": the width TO - FROM is not a finite number";
  }
  from = bounds[0];
  to = bounds[1];
  return std::nullopt;
}

}  // namespace wallcheck::cli
