#include "cli/optimize_output.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "cli/outputs.h"
#include "core/gb50007/standard_check.h"
#include "core/slope/overall_stability.h"
#include "core/text/format_number.h"

namespace wallcheck::cli {
namespace {

using Json = nlohmann::ordered_json;

// Shortest text that reads back as the same double.
std::string ShortestText(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A count of points; the lattice of many fields may hold more than a long.
std::string CountText(double count) {
  return count < 1e15 ? std::to_string(static_cast<long long>(count)) : ShortestText(count);
}

// Which end of its range a value sits at: "low", "high", or none.
const char* EndOf(const core::OptimizeRange& range, double value) {
  const std::vector<double> values = core::LatticeValues(range);
  if (values.size() > 1 && value == values.front()) {
    return "low";
  }
  if (values.size() > 1 && value == values.back()) {
    return "high";
  }
  return nullptr;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ", ") + name;
  }
  return text;
}

// "B3=300, B4=0": the values as --set takes them.
std::string ValuesText(std::span<const core::OptimizeRange> ranges,
                       const core::OptimizeResult& result) {
  std::string text;
  for (std::size_t i = 0; i < ranges.size() && i < result.values.size(); ++i) {
    text += (i == 0 ? "" : ", ") + std::string(ranges[i].field->name) + "=" +
            ShortestText(result.values[i]);
  }
  return text;
}

std::string SearchText(const core::OptimizeResult& result) {
  return CountText(result.latticePoints) + " lattice points, " + std::to_string(result.judged) +
         " judged, " + std::to_string(result.overallSearched) + " with the overall stability";
}

Json StandardJson(const core::DesignCase& design) {
  std::string text = "{";
  AppendStandardMember(text, design, core::CheckDesign(design));
  text += '}';
  return Json::parse(text).at("standard");
}

}  // namespace

std::string OptimizeText(std::span<const core::OptimizeRange> ranges,
                         const core::OptimizeResult& result) {
  std::string text;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const core::DesignField& field = *ranges[i].field;
    text += std::string(field.name) + " = " + ShortestText(result.values[i]);
    text += field.unit.empty() ? "" : " " + std::string(field.unit);
    if (const char* end = EndOf(ranges[i], result.values[i])) {
      text += std::string("  (the ") + end + " end of its range)";
    }
    text += "\n";
  }
  const double saving = result.Saving();
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, "%.1f", std::fabs(saving) / result.baseArea * 100);
  text += "area " + core::ShortValueText(result.area) +
          " m2 (m3 per metre run); the case's own section " +
          core::ShortValueText(result.baseArea) + " m2";
  if (saving != 0 && std::isfinite(saving / result.baseArea)) {
    text += ", " + core::ShortValueText(std::fabs(saving)) + " m2 " +
            (saving > 0 ? "less" : "more") + " (" + ratio + " %)";
  }
  text += "\n";
  text += "active checks: " +
          (result.activeChecks.empty() ? std::string("none (the ranges hold the design)")
                                       : Joined(result.activeChecks)) +
          "\n";
  const core::StandardCheck standard = core::CheckStandard(result.design);
  const std::vector<std::string> failing = core::FailingDesignChecks(result.design);
  text += StandardVerdictLines(result.design, standard);
  text += "  every check of every situation and the overall stability: " +
          (failing.empty() ? std::string("pass") : "fail (" + Joined(failing) + ")") + "\n";
  text += "  (checks of the standard check (GB 50007-2011))\n";
  text += result.proved ? "the optimum on the lattice, proved: no point of less area passes ("
                        : "a local optimum: the points of less area were too many to judge all (";
  text += SearchText(result) + ")\n";
  return text;
}

std::string OptimizeJson(std::span<const core::OptimizeRange> ranges,
                         const core::OptimizeResult& result) {
  Json vary = Json::array();
  Json values = Json::object();
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const core::OptimizeRange& range = ranges[i];
    const double value =
        i < result.values.size() ? result.values[i] : range.field->get(result.design);
    const char* end = EndOf(range, value);
    vary.push_back({{"field", range.field->name},
                    {"unit", range.field->unit},
                    {"from", range.from},
                    {"to", range.to},
                    {"step", range.step},
                    {"points", core::LatticeValues(range).size()},
                    {"value", value},
                    {"end", end != nullptr ? Json(end) : Json(nullptr)}});
    values[std::string(range.field->name)] = value;
  }
  // A whole number while the doubles hold every whole number up to it.
  const Json points = result.latticePoints < 9e15
                          ? Json(static_cast<long long>(result.latticePoints))
                          : Json(result.latticePoints);
  Json optimize = {{"vary", vary},
                   {"lattice_points", points},
                   {"found", result.found},
                   {"proved", result.proved}};
  optimize[result.found ? "design" : "nearest"] = values;
  if (!result.found) {
    optimize["failing_checks"] = result.failingChecks;
  }
  optimize["area"] = result.area;
  optimize["base_area"] = result.baseArea;
  optimize["saving"] = result.Saving();
  const double ratio = result.Saving() / result.baseArea;
  optimize["saving_ratio"] = std::isfinite(ratio) ? Json(ratio) : Json(nullptr);
  optimize["active_checks"] = result.activeChecks;
  optimize["judged"] = result.judged;
  optimize["overall_searched"] = result.overallSearched;

  Json json = {{"optimize", optimize}};
  if (result.found) {
    Json input = Json::object();
    for (const core::DesignField& field : core::DesignFields()) {
      input[std::string(field.name)] = field.get(result.design);
    }
    json["input"] = input;
    json["standard"] = StandardJson(result.design);
  }
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string NoPassingDesign(std::span<const core::OptimizeRange> ranges,
                            const core::OptimizeResult& result) {
  std::string text = result.proved
                         ? "optimize: no point of the lattice passes every check (every point "
                           "judged: "
                         : "optimize: no point found that passes every check (a coarse grid "
                           "and its neighbourhoods: ";
  text += SearchText(result) + ")";
  if (!result.values.empty()) {
    text += "; at the point failing the fewest, " + ValuesText(ranges, result) + ", " +
            (result.failingChecks.size() == 1 ? "this check fails: " : "these checks fail: ") +
            Joined(result.failingChecks);
  }
  return text;
}

}  // namespace wallcheck::cli
