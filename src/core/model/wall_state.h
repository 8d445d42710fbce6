#pragma once

#include <string>

#include "core/model/design_case.h"

namespace wallcheck::core {

// The state of one session of the program: the design case, the three input
// blocks (empty until their form is first saved) and the calculation-process
// text of the last run. Created at start, passed to whoever needs it; nothing
// is kept after the session.
class WallState {
 public:
  const DesignCase& designCase() const { return designCase_; }
  const std::string& soilBlock() const { return soilBlock_; }
  const std::string& sectionBlock() const { return sectionBlock_; }
  const std::string& paramBlock() const { return paramBlock_; }
  const std::string& processText() const { return processText_; }

  // Saving a form writes its whole group and rebuilds the group's block.
  void SaveFillSoil(const FillSoil& soil);
  void SaveWallSection(const WallSection& wall);
  void SaveCalcParams(const CalcParams& params);

  // The standard check's own inputs, which no input block shows.
  void SaveStandardCheckParams(const StandardCheckParams& params);

  // The calculation book's cover (计算书信息), which no input block shows.
  void SaveProject(const ProjectInfo& project);

  // The ground behind the wall (墙后地面与荷载), which no input block shows.
  void SaveGround(const Ground& ground);

  // Every group, the project and the ground, as if each form had been saved in turn: the
  // state a case file or a command line starts the calculation from.
  void SaveDesignCase(const DesignCase& designCase);

  // The three blocks joined: soil, section, parameters.
  std::string InputSummary() const;

  // All three forms saved at least once.
  bool InputComplete() const;

  // Written only by a calculation run that passed its completeness check.
  void SetProcessText(std::string text) { processText_ = std::move(text); }

 private:
  DesignCase designCase_;
  std::string soilBlock_;
  std::string sectionBlock_;
  std::string paramBlock_;
  std::string processText_;
};

}  // namespace wallcheck::core
