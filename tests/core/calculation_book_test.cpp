#include "core/calculation_book.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>

#include "core/calculation.h"
#include "core/format_number.h"
#include "core/standard_check.h"
#include "core/wall_state.h"

namespace wallcheck::core {
namespace {

std::string GoldenReport() {
  std::ifstream file(WALLCHECK_TEST_DATA "/default_report.txt", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST(CalculationBook, HoldsTheReportOfTheCalculateCommand) {
  const CalculationBook book = BuildCalculationBook(DesignCase{});
  EXPECT_EQ(book.inputText + book.processText, GoldenReport());
  EXPECT_TRUE(book.inputText.starts_with("[地质资料]\r\n"));
  EXPECT_TRUE(book.processText.starts_with("[计算过程]\r\n"));
  ASSERT_TRUE(book.drawing);
  EXPECT_EQ(book.drawing->maxX, 4400);
}

TEST(CalculationBook, CarriesTheStandardCheckThroughItsInterface) {
  DesignCase designCase;
  designCase.calcParams.q = 10;
  const CalculationBook book = BuildCalculationBook(designCase);
  std::string text;
  const StandardCheck check = CheckStandard(designCase, &text);
  EXPECT_EQ(book.standardText, text);
  EXPECT_EQ(book.standard.applicable, check.applicable);
  if (check.applicable) {
    ASSERT_EQ(book.standardValues.size(), StandardValueFields().size());
    EXPECT_EQ(book.standardVerdicts.size(), 3u);
    for (std::size_t i = 0; i < book.standardValues.size(); ++i) {
      EXPECT_EQ(book.standardValues[i].value, ValueText(check.*StandardValueFields()[i].member));
    }
  } else {
    EXPECT_TRUE(book.standardValues.empty());
    EXPECT_TRUE(book.standardVerdicts.empty());
  }
}

TEST(CalculationBook, DegenerateSectionHasTheReportButNoDrawing) {
  DesignCase designCase;
  designCase.wallSection.H1 = designCase.wallSection.H2 = designCase.wallSection.H3 = 0;
  designCase.wallSection.H4 = designCase.wallSection.H5 = 0;
  const CalculationBook book = BuildCalculationBook(designCase);
  EXPECT_FALSE(book.drawing);
  EXPECT_TRUE(book.processText.ends_with("....计算结束"));
}

TEST(TextLines, SplitsAtCrLfOnly) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(TextLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(TextLines("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(TextLines("a\nb"), (Lines{"a\nb"}));
  EXPECT_TRUE(TextLines("").empty());
}

TEST(LineVerdict, FailingBeforePassing) {
  EXPECT_EQ(LineVerdict("Kt>=1.600,抗倾覆稳定性满足."), Verdict::Pass);
  EXPECT_EQ(LineVerdict("Ks<1.300,抗滑移稳定性不满足."), Verdict::Fail);
  EXPECT_EQ(LineVerdict("=0.036<=0.250,满足偏心要求。"), Verdict::Pass);
  EXPECT_EQ(LineVerdict(">0.250,不满足偏心要求。"), Verdict::Fail);
  EXPECT_EQ(LineVerdict("Kt(抗倾覆稳定性系数)=(G*x0+Eaz*xf)/Eax/zf=3.231"), Verdict::None);
  EXPECT_EQ(LineVerdict(""), Verdict::None);
}

}  // namespace
}  // namespace wallcheck::core
