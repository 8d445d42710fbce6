#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/check/verdict_table.h"
#include "core/model/design_case.h"

// Cases that fail each verdict of the verdict table in turn, as the field
// settings a design file or --set would carry. The core's, the command
// line's and the windows' tests walk them to see that every verdict reaches
// every place that shows it; a new verdict needs a case here in which it
// fails (the core's test says which).
namespace wallcheck::test {

struct VerdictFixture {
  const char* name;
  std::vector<std::pair<std::string, double>> settings;

  core::DesignCase Case() const {
    core::DesignCase designCase;
    for (const auto& [field, value] : settings) {
      core::FindDesignField(field)->ref(designCase) = value;
    }
    return designCase;
  }
  // "B3=200" for each setting.
  std::vector<std::string> SetArguments() const {
    std::vector<std::string> arguments;
    for (const auto& [field, value] : settings) {
      arguments.push_back("--set");
      std::string number = std::to_string(value);
      number.erase(number.find_last_not_of('0') + 1);
      if (number.back() == '.') {
        number.pop_back();
      }
      arguments.push_back(field + "=" + number);
    }
    return arguments;
  }
};

inline const std::vector<VerdictFixture>& VerdictFixtures() {
  static const std::vector<VerdictFixture> fixtures = {
      {"defaults", {}},
      {"negative cohesion", {{"c", -1}}},
      {"smooth base", {{"mu", 0.15}}},
      {"tight eccentricity", {{"eccentricityLimit", 0.001}}},
      {"weak ground", {{"fak", 60}}},
      {"steep fill in an earthquake", {{"fak", 60}, {"seismicIntensity", 8}}},
      {"strict seismic overturning", {{"seismicIntensity", 8}, {"beta", 0}, {"KtmSeismic", 9}}},
      {"strict seismic sliding", {{"seismicIntensity", 8}, {"beta", 0}, {"KsmSeismic", 9}}},
      {"weak ground in an earthquake", {{"seismicIntensity", 8}, {"beta", 0}, {"fak", 40}}},
      {"loaded fill in an earthquake", {{"seismicIntensity", 9}, {"beta", 0}, {"q", 80}}},
      {"soft foundation", {{"foundationC", 0}, {"foundationPhi", 20}}},
      {"strict seismic overall", {{"seismicIntensity", 8}, {"beta", 0}, {"KglobalSeismic", 9}}},
      {"masonry with no shear strength", {{"wallMaterial", 1}, {"fv", 0.001}}},
      {"concrete of no strength", {{"wallMaterial", 0}, {"fc", -1}}},
      {"slender concrete wall", {{"B3", 200}, {"H4", 6000}}},
      {"thin tall wall", {{"B3", 100}, {"H4", 8000}}},
  };
  return fixtures;
}

}  // namespace wallcheck::test
