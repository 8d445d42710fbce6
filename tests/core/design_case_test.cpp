/*
 * Checks that a design case, the table naming its fields, the text blocks printed from it and the
 * wall state storing it agree with one another. A fresh case is matched against the field table,
 * the golden report and literal block texts. The wall state is compared with the block builders
 * themselves, so a wrong block format shows up in the literal and golden comparisons, not there.
 */
#include "core/model/design_case.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/legacy/input_blocks.h"
#include "core/model/wall_state.h"

namespace wallcheck::core {
namespace {

// The built-in defaults are the case of the golden report: its three input
// blocks open the report. Each field's default in the table is the value its
// member starts with.
TEST(DesignCase, StartsAtTheGoldenReportsCase) {
  // Binary mode keeps the \r\n pairs that the blocks also contain; a text-mode read on Windows
  // would drop the \r and the prefix could not match. A file that fails to open leaves an empty
  // string, which fails too.
  std::ifstream file(WALLCHECK_TEST_DATA "/default_report.txt", std::ios::binary);
  const std::string golden{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const DesignCase d;
  EXPECT_TRUE(golden.starts_with(BuildSoilBlock(d.fillSoil) + BuildSectionBlock(d.wallSection) +
                                 BuildParamBlock(d.calcParams)));
  for (const DesignField& field : DesignFields()) {
    EXPECT_TRUE(SameBits(field.defaultValue, field.get(d))) << field.name;
  }
}

TEST(DesignCase, AnglesTurnIntoRadiansWithThreePointFourteen) {
  // 3.14 / 180 = 0.017444…, where π would give 0.017453….
  EXPECT_EQ(DEG2RAD, 0.017444444444444446);
  EXPECT_EQ(90 * DEG2RAD, 1.5700000000000003);
}

TEST(DesignCase, EveryFieldIsAddressableByItsName) {
  std::set<std::string_view> names;
  DesignCase d;
  // The case is not reset between passes, so at the end each field in the table holds 42.5. The
  // direct reads after the loop, one member per group, show that the accessors reach the real
  // members.
  for (const DesignField& field : DesignFields()) {
    EXPECT_TRUE(names.insert(field.name).second) << "duplicate " << field.name;
    // Compares addresses: the lookup has to return the table's own entry, not a copy.
    EXPECT_EQ(FindDesignField(field.name), &field);
    field.ref(d) = 42.5;
    EXPECT_EQ(field.get(d), 42.5) << field.name;
  }
  EXPECT_EQ(d.fillSoil.voidRatio, 42.5);
  EXPECT_EQ(d.wallSection.elevation, 42.5);
  EXPECT_EQ(d.calcParams.wallUnitWeight, 42.5);
  // Lookup is case-sensitive: B1 is a field, b1 is not.
  EXPECT_EQ(FindDesignField("b1"), nullptr);
  EXPECT_EQ(FindDesignField("B5"), nullptr);
  EXPECT_EQ(FindDesignField(""), nullptr);
  EXPECT_EQ(FindDesignField("Ktm")->group, FieldGroup::CalcParams);
  EXPECT_EQ(GroupName(FindDesignField("beta")->group), "WallSection");
}

TEST(InputBlocks, DefaultsReadAsTheReportPrintsThem) {
  const DesignCase d;
  // Each value but the last is padded on the right, to 8, 9, 11, 12 and 10 characters before its
  // slash.
  EXPECT_EQ(BuildSoilBlock(d.fillSoil),
            "[地质资料]\r\n"
            "地下水标高：-0.500 m\r\n"
            "重度(γ)/粘聚力(c)/内摩擦角(ψ)/干重度(γd)/孔隙率e(%)/孔隙比\r\n"
            "18.100  /13.000   /12.000     /13.300      /51.000    /1.060\r\n"
            "\r\n");
  EXPECT_EQ(BuildSectionBlock(d.wallSection),
            "[截面信息]\r\n"
            "B1=400.000 mm\r\nB2=1500.000 mm\r\nB3=1500.000 mm\r\nB4=1000.000 mm\r\n"
            "H1=600.000 mm\r\nH2=600.000 mm\r\nH3=600.000 mm\r\nH4=3800.000 mm\r\n"
            "H5=200.000 mm\r\n"
            "β=15.000 度\r\n"
            "H =0.000 m\r\n\r\n");
  EXPECT_EQ(BuildParamBlock(d.calcParams),
            "[参数输入]\r\n"
            "摩擦角（δ）/内摩擦角（Ψk）=0.330\r\n"
            "土对挡土墙基底的摩擦系数(μ)=0.300\r\n"
            "抗滑移稳定性限值 Ksm = 1.300\r\n"
            "抗倾覆稳定性限值 Ktm = 1.600\r\n"
            "基地合力偏心距 / 基础宽度 限值= 0.250\r\n"
            "荷载 q =0.000\r\n"
            "挡土墙材料容重:25.000\r\n\r\n");
}

TEST(InputBlocks, ValuesAreCutOffNotRounded) {
  WallSection wall;
  wall.elevation = 2.5;
  wall.B1 = 1.0005;
  const std::string block = BuildSectionBlock(wall);
  EXPECT_NE(block.find("H =2.500 m\r\n\r\n"), std::string::npos);
  EXPECT_NE(block.find("B1=1.000 mm\r\n"), std::string::npos);
}

TEST(WallState, SavingAGroupWritesItAndRebuildsOnlyItsBlock) {
  WallState state;
  EXPECT_TRUE(state.InputSummary().empty());
  EXPECT_FALSE(state.InputComplete());

  WallSection wall;
  wall.H4 = 4000;
  state.SaveWallSection(wall);
  EXPECT_EQ(state.designCase().wallSection.H4, 4000);
  EXPECT_EQ(state.InputSummary(), BuildSectionBlock(wall));  // the section block alone

  CalcParams params;
  params.q = 10;
  // With the section already saved, a summary that merely appended blocks would put the soil last
  // and fail below.
  state.SaveCalcParams(params);
  state.SaveFillSoil(FillSoil{});
  EXPECT_TRUE(state.InputComplete());
  // Soil, section, parameters, whatever the order of saving.
  EXPECT_EQ(state.InputSummary(),
            BuildSoilBlock(FillSoil{}) + BuildSectionBlock(wall) + BuildParamBlock(params));
  EXPECT_EQ(state.designCase().fillSoil.gamma, 18.1);

  // A whole case at once is the three saves in turn.
  DesignCase changed;
  changed.fillSoil.c = 20;
  changed.calcParams.mu = 0.4;
  WallState whole;
  whole.SaveDesignCase(changed);
  WallState oneByOne;
  oneByOne.SaveFillSoil(changed.fillSoil);
  oneByOne.SaveWallSection(changed.wallSection);
  oneByOne.SaveCalcParams(changed.calcParams);
  EXPECT_TRUE(whole.InputComplete());
  EXPECT_EQ(whole.InputSummary(), oneByOne.InputSummary());
  // Equal summaries compare only the printed text; this reads the stored case as well.
  EXPECT_EQ(whole.designCase().fillSoil.c, 20);
}

}  // namespace
}  // namespace wallcheck::core
