#pragma once

#include <string>

#include "core/model/design_case.h"

namespace wallcheck::core {

// The input summary blocks of the report, one per input group, each ending
// with an empty line (CR LF line ends).
std::string BuildSoilBlock(const FillSoil& soil);        // "[地质资料]"
std::string BuildSectionBlock(const WallSection& wall);  // "[截面信息]"
std::string BuildParamBlock(const CalcParams& params);   // "[参数输入]"

}  // namespace wallcheck::core
