#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/arguments.h"

namespace wallcheck {
namespace {

TEST(SettingTest, ReadsNameEqualsValueByTheFieldRule) {
  DesignCase designCase;
  ASSERT_EQ(ApplySetting("B3= 1200\t", designCase), std::nullopt);
  ASSERT_EQ(ApplySetting("groundwaterLevel=-1.5e0", designCase), std::nullopt);
  EXPECT_EQ(designCase.wallSection.B3, 1200);
  EXPECT_EQ(designCase.fillSoil.groundwaterLevel, -1.5);

  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"B3", "--set \"B3\": expected NAME=VALUE"},
      {"=5", "unknown field \"\""},
      {"b3=5", "unknown field \"b3\""},
      {"B3=", "\"\" is not a number"},
      {"B3=1,5", "\"1,5\" is not a number"},
      {"B3=nan", "is not a number"},
      {"B3=1e999", "is not a number"},
      {"B3=5=6", "\"5=6\" is not a number"},
  };
  for (const Case& c : cases) {
    const auto error = ApplySetting(c.text, designCase);
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_NE(error->find(c.message), std::string::npos) << *error;
  }
  EXPECT_EQ(designCase.wallSection.B3, 1200);
}

TEST(PanelSizeTest, AcceptsOnlyWidthByHeightWithinLimits) {
  PanelSize size;
  ASSERT_EQ(ReadPanelSize("240x180", size), std::nullopt);
  EXPECT_EQ(size.width, 240);
  EXPECT_EQ(size.height, 180);
  ASSERT_EQ(ReadPanelSize("10000x1", size), std::nullopt);
  EXPECT_EQ(size.width, 10000);

  for (const char* bad :
       {"", "240", "x180", "240x", "0x10", "10x0", "10001x10", "10x10001", "-5x5", "+5x5", "5x5x5",
        " 5x5", "5X5", "1e3x5", "99999999999x1", "00000000005x5", "5.0x5"}) {
    PanelSize kept{7, 8};
    const auto error = ReadPanelSize(bad, kept);
    ASSERT_TRUE(error.has_value()) << bad;
    EXPECT_NE(error->find("--panel"), std::string::npos);
    EXPECT_EQ(kept.width, 7);
  }
}

TEST(SweepPlanTest, RangesFollowTheStepRule) {
  struct Case {
    const char* vary;
    std::size_t count;
    double first;
    double last;
  };
  const Case cases[] = {
      {"B3=1000:3000:100", 21, 1000, 3000},
      {"B3=3000:1000:-100", 21, 3000, 1000},
      {"B3=1000:3050:100", 21, 1000, 3000},
      {"mu=0:1:0.1", 11, 0, 1},
      {"mu=0:1:0.3", 4, 0, 0.8999999999999999},
      {"mu=0:0.99995:0.1", 11, 0, 1},  // passes TO by less than STEP/1000
      {"mu=0:0.9998:0.1", 10, 0, 0.9},
      {"H4=5:5:-1", 1, 5, 5},
      {"H4=1e308:1.7e308:1e308", 1, 1e308, 1e308},    // the next value is infinite
      {"H4=-1e308:1e308:1e306", 201, -1e308, 1e308},  // TO - FROM is infinite
  };
  for (const Case& c : cases) {
    std::vector<SweepRange> ranges;
    ASSERT_EQ(PlanSweep({c.vary}, ranges), std::nullopt) << c.vary;
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].values.size(), c.count) << c.vary;
    EXPECT_EQ(ranges[0].values.front(), c.first) << c.vary;
    EXPECT_DOUBLE_EQ(ranges[0].values.back(), c.last) << c.vary;
  }

  std::vector<SweepRange> ranges;
  ASSERT_EQ(PlanSweep({"B3=1000:1100:100", "H4=1:3:1"}, ranges), std::nullopt);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0].field, FindDesignField("B3"));
  EXPECT_EQ(ranges[1].values, (std::vector<double>{1, 2, 3}));
}

TEST(SweepPlanTest, RefusesBadRangesWithoutLongWork) {
  struct Case {
    std::vector<std::string> varies;
    const char* message;
  };
  const Case cases[] = {
      {{"B3"}, "expected NAME=FROM:TO:STEP"},
      {{"B3=1:2"}, "expected FROM:TO:STEP"},
      {{"B3=1:2:3:4"}, "expected FROM:TO:STEP"},
      {{"gama=1:2:1"}, "unknown field \"gama\""},
      {{"B3=a:2:1"}, "FROM \"a\" is not a number"},
      {{"B3=1:inf:1"}, "TO \"inf\" is not a number"},
      {{"B3=1:2:nan"}, "STEP \"nan\" is not a number"},
      {{"B3=1:2:0"}, "STEP must not be 0"},
      {{"B3=1:2:-0"}, "STEP must not be 0"},
      {{"B3=3000:1000:100"}, "STEP is positive but TO lies below FROM"},
      {{"B3=1000:3000:-100"}, "STEP is negative but TO lies above FROM"},
      {{"B3=1:2:1", "B3=1:2:1"}, "B3 is already varied"},
      {{"B3=0:1e9:1e-300"}, "more than 10000000 rows"},
      // 1e20 + 1 is 1e20: the range would repeat one value until the row limit.
      {{"B3=1e20:1.00000000000001e20:1"}, "STEP is too small"},
      {{"B3=1e20:1e20:1"}, "STEP is too small"},
      {{"B3=1:5000:1", "H4=1:5000:1"}, "more than 10000000 rows"},
  };
  for (const Case& c : cases) {
    std::vector<SweepRange> ranges;
    const auto error = PlanSweep(c.varies, ranges);
    ASSERT_TRUE(error.has_value()) << c.varies[0];
    EXPECT_NE(error->find(c.message), std::string::npos) << *error;
    EXPECT_TRUE(ranges.empty());
  }
}

}  // namespace
}  // namespace wallcheck
