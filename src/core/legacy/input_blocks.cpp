/*
 * Turns the three input groups of a design case into the text blocks that open the report. Each
 * builder starts with its bracketed heading and appends the values through AppendLine, so one
 * number format holds throughout. The calls run in printed order, and a builder only reads the
 * group it is given and returns a new string.
 */
#include "core/legacy/input_blocks.h"

#include "core/text/format_number.h"

namespace wallcheck::core {
namespace {

// label + number + tail, the number as the report prints it.
void AppendLine(std::string& out, std::string_view label, double value, std::string_view tail) {
  out += label;
  AppendNumber(out, value);
  out += tail;
}

}  // namespace

std::string BuildSoilBlock(const FillSoil& soil) {
  std::string block = "[地质资料]\r\n";
  AppendLine(block, "地下水标高：", soil.groundwaterLevel, " m\r\n");
  // Names the columns for the values below, which have to follow in this order: γ, c, ψ, γd,
  // porosity, void ratio.
  block += "重度(γ)/粘聚力(c)/内摩擦角(ψ)/干重度(γd)/孔隙率e(%)/孔隙比\r\n";
  // One line of six values; the separators differ in their blanks.
  AppendLine(block, "", soil.gamma, "  /");
  AppendLine(block, "", soil.c, "   /");
  AppendLine(block, "", soil.psi, "     /");
  AppendLine(block, "", soil.gammaDry, "      /");
  AppendLine(block, "", soil.porosity, "    /");
  AppendLine(block, "", soil.voidRatio, "\r\n");
  // The value line has already ended, so this second CR LF makes the closing empty line.
  block += "\r\n";
  return block;
}

std::string BuildSectionBlock(const WallSection& wall) {
  std::string block = "[截面信息]\r\n";
  AppendLine(block, "B1=", wall.B1, " mm\r\n");
  AppendLine(block, "B2=", wall.B2, " mm\r\n");
  AppendLine(block, "B3=", wall.B3, " mm\r\n");
  AppendLine(block, "B4=", wall.B4, " mm\r\n");
  AppendLine(block, "H1=", wall.H1, " mm\r\n");
  AppendLine(block, "H2=", wall.H2, " mm\r\n");
  AppendLine(block, "H3=", wall.H3, " mm\r\n");
  AppendLine(block, "H4=", wall.H4, " mm\r\n");
  AppendLine(block, "H5=", wall.H5, " mm\r\n");
  AppendLine(block, "β=", wall.beta, " 度\r\n");
  // The tail carries two line ends, the second being the closing empty line; a line added after
  // this one would have to take it over.
  AppendLine(block, "H =", wall.elevation, " m\r\n\r\n");
  return block;
}

std::string BuildParamBlock(const CalcParams& params) {
  std::string block = "[参数输入]\r\n";
  AppendLine(block, "摩擦角（δ）/内摩擦角（Ψk）=", params.deltaRatio, "\r\n");
  AppendLine(block, "土对挡土墙基底的摩擦系数(μ)=", params.mu, "\r\n");
  AppendLine(block, "抗滑移稳定性限值 Ksm = ", params.Ksm, "\r\n");
  AppendLine(block, "抗倾覆稳定性限值 Ktm = ", params.Ktm, "\r\n");
  AppendLine(block, "基地合力偏心距 / 基础宽度 限值= ", params.eccentricityLimit, "\r\n");
  AppendLine(block, "荷载 q =", params.q, "\r\n");
  AppendLine(block, "挡土墙材料容重:", params.wallUnitWeight, "\r\n\r\n");
  return block;
}

}  // namespace wallcheck::core
