#include "core/model/wall_state.h"

#include "core/legacy/input_blocks.h"

namespace wallcheck::core {

void WallState::SaveFillSoil(const FillSoil& soil) {
  designCase_.fillSoil = soil;
  soilBlock_ = BuildSoilBlock(designCase_.fillSoil);
}

void WallState::SaveWallSection(const WallSection& wall) {
  designCase_.wallSection = wall;
  sectionBlock_ = BuildSectionBlock(designCase_.wallSection);
}

void WallState::SaveCalcParams(const CalcParams& params) {
  designCase_.calcParams = params;
  paramBlock_ = BuildParamBlock(designCase_.calcParams);
}

void WallState::SaveStandardCheckParams(const StandardCheckParams& params) {
  designCase_.standardCheck = params;
}

void WallState::SaveProject(const ProjectInfo& project) { designCase_.project = project; }

void WallState::SaveGround(const Ground& ground) { designCase_.ground = ground; }

void WallState::SaveDesignCase(const DesignCase& designCase) {
  SaveFillSoil(designCase.fillSoil);
  SaveWallSection(designCase.wallSection);
  SaveCalcParams(designCase.calcParams);
  SaveStandardCheckParams(designCase.standardCheck);
  SaveProject(designCase.project);
  SaveGround(designCase.ground);
}

std::string WallState::InputSummary() const { return soilBlock_ + sectionBlock_ + paramBlock_; }

bool WallState::InputComplete() const {
  return !soilBlock_.empty() && !sectionBlock_.empty() && !paramBlock_.empty();
}

}  // namespace wallcheck::core
