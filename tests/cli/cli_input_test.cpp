#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/case_file.h"

namespace wallcheck {
namespace {

bool SameCase(const DesignCase& a, const DesignCase& b) {
  for (const DesignField& field : DesignFields()) {
    if (field.get(a) != field.get(b)) {
      return false;
    }
  }
  return true;
}

TEST(CaseFileTest, FlatAndGroupedFilesSetTheSameFieldsAndKeepTheRest) {
  DesignCase expected;
  expected.fillSoil.gamma = 19.5;
  expected.wallSection.B3 = 1200;
  expected.wallSection.elevation = -0.25;
  expected.calcParams.q = 0;  // 1e-999 underflows to zero, as in a form

  DesignCase flat;
  flat.calcParams.q = 7;
  ASSERT_EQ(ReadCaseFile(R"({"gamma": 19.5, "B3": 1200, "elevation": -0.25, "q": 1e-999})", flat),
            std::nullopt);
  EXPECT_TRUE(SameCase(flat, expected));

  DesignCase grouped;
  ASSERT_EQ(ReadCaseFile("\xEF\xBB\xBF{ \"FillSoil\": {\"gamma\": 19.5},\n"
                         "  \"WallSection\": {\"B3\": 1.2e3, \"elevation\": -0.25},\n"
                         "  \"CalcParams\": {} }",
                         grouped),
            std::nullopt);
  EXPECT_TRUE(SameCase(grouped, expected));

  // Numbers are read as the forms read them, to the last bit.
  DesignCase precise;
  ASSERT_EQ(ReadCaseFile(R"({"mu": 0.30000000000000004, "H4": 123456789012345678901234})", precise),
            std::nullopt);
  EXPECT_EQ(precise.calcParams.mu, 0.30000000000000004);
  EXPECT_EQ(precise.wallSection.H4, 123456789012345678901234.0);

  // Keys with digits in them ("B1") do not shift a number onto the wrong field.
  DesignCase signedZero;
  ASSERT_EQ(ReadCaseFile(R"({"B1": 1E+1, "H4": -0, "psi": 3e-1, "q": -0.0})", signedZero),
            std::nullopt);
  EXPECT_EQ(signedZero.wallSection.B1, 10);
  EXPECT_TRUE(std::signbit(signedZero.wallSection.H4));
  EXPECT_TRUE(std::signbit(signedZero.calcParams.q));
  EXPECT_EQ(signedZero.fillSoil.psi, 0.3);
}

TEST(CaseFileTest, RefusesBadFilesWithWhereAndLeavesTheCaseAlone) {
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"", "line 1, column 1: syntax error"},
      {"{\n  \"B3\": 12,\n  \"B4\" 5\n}", "line 3, column 8: syntax error"},
      {"{\"B3\": 12,}", "line 1, column 11"},
      {"{\"B3\": 1e999}", "line 1, column 12: number overflow"},
      {"{\"B3\": 12} x", "line 1, column 12"},
      {"[1, 2]", "a case file holds one JSON object, not an array"},
      {"12", "not a number"},
      {"{\"gama\": 18}", "unknown field \"gama\""},
      {"{\"b3\": 18}", "unknown field \"b3\""},
      {"{\"B3\": \"1200\"}", "field B3: expected a number, found the text \"1200\""},
      {"{\"B3\": null}", "field B3: expected a number, found null"},
      {"{\"B3\": [1]}", "field B3: expected a number, found an array"},
      {"{\"B3\": {\"x\": 1}}", "field B3: expected a number, found an object"},
      {"{\"B3\": 1, \"B3\": 2}", "field B3 given twice"},
      {"{\"FillSoil\": {\"B3\": 1}}", "field B3 belongs to group WallSection, not FillSoil"},
      {"{\"FillSoil\": {\"gama\": 1}}", "unknown field \"gama\" in group FillSoil"},
      {"{\"FillSoil\": 3}", "group FillSoil: expected an object of fields, found a number"},
      {"{\"FillSoil\": {}, \"FillSoil\": {}}", "group FillSoil given twice"},
      {"{\"B3\": 1, \"FillSoil\": {}}", "use either groups or fields"},
      {"{\"FillSoil\": {}, \"B3\": 1}", "use either groups or fields"},
      {"{\"WallSection\": {\"B3\": {\"a\": {\"b\": 1}}}}", "found an object"},
  };
  for (const Case& c : cases) {
    DesignCase designCase;
    designCase.wallSection.B3 = 777;
    const auto error = ReadCaseFile(c.file, designCase);
    ASSERT_TRUE(error.has_value()) << c.file;
    EXPECT_NE(error->find(c.message), std::string::npos) << c.file << "\n  gave: " << *error;
    EXPECT_EQ(error->find('\n'), std::string::npos) << *error;
    EXPECT_EQ(designCase.wallSection.B3, 777) << c.file;
  }

  // A field accepted before the error does not leak into the case.
  DesignCase designCase;
  EXPECT_TRUE(ReadCaseFile(R"({"gamma": 30, "B3": true})", designCase).has_value());
  EXPECT_EQ(designCase.fillSoil.gamma, 18.1);
}

TEST(CaseFileTest, DeepNestingIsRefusedAtOnce) {
  const std::string deep = "{\"B3\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
  DesignCase designCase;
  const auto error = ReadCaseFile(deep, designCase);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("found an array"), std::string::npos);
}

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
