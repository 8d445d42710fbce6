/*
 * Compares two reference tables with ranges written out again here as numbers. ExpectTable checks
 * the title, headers and row count, then has RangeOf turn each row's text into two doubles to
 * compare. Text that RangeOf cannot read comes back as -1, which no expected row holds, so a
 * malformed value fails the test.
 */
#include "core/legacy/reference_tables.h"

#include <gtest/gtest.h>

#include <charconv>
#include <span>
#include <string>
#include <string_view>

namespace wallcheck::core {
namespace {

struct Range {
  double low = -1;
  double high = -1;
};

// "0.25 － 0.30" or "(0 － 0.33)Ψk": the two numbers around the full-width
// dash with its blanks; {-1, -1} when the text is not of that form.
Range RangeOf(std::string_view text, std::string_view prefix, std::string_view suffix) {
  if (!text.starts_with(prefix) || !text.ends_with(suffix)) {
    return {};
  }
  text = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
  // The blanks belong to the separator because from_chars skips no leading white space and the end
  // checks below reject trailing blanks.
  constexpr std::string_view kDash = " － ";
  const std::size_t dash = text.find(kDash);
  if (dash == std::string_view::npos) {
    return {};
  }
  Range range;
  const std::string_view low = text.substr(0, dash);
  const std::string_view high = text.substr(dash + kDash.size());
  const auto [lowEnd, lowError] = std::from_chars(low.data(), low.data() + low.size(), range.low);
  const auto [highEnd, highError] =
      std::from_chars(high.data(), high.data() + high.size(), range.high);
  // from_chars reports success even if it stops early, so "0.30x" would pass as 0.30 without the
  // comparison of the end pointers.
  if (lowError != std::errc() || highError != std::errc() || lowEnd != low.data() + low.size() ||
      highEnd != high.data() + high.size()) {
    // Not range, whose low may already hold a parsed number when only the high side failed.
    return {};
  }
  return range;
}

struct Published {
  const char* situation;
  double low;
  double high;
};

void ExpectTable(const ReferenceTable* table, const char* title, const char* header0,
                 const char* header1, std::span<const Published> published, std::string_view prefix,
                 std::string_view suffix) {
  // A failed ASSERT leaves only this function, so the calling test still goes on to its next
  // table.
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->title, title);
  EXPECT_EQ(table->header0, header0);
  EXPECT_EQ(table->header1, header1);
  // The loop below indexes the table's rows by the expected count, so a shorter table has to stop
  // here.
  ASSERT_EQ(table->rows.size(), published.size());
  for (std::size_t i = 0; i < published.size(); ++i) {
    SCOPED_TRACE(published[i].situation);
    EXPECT_EQ(table->rows[i].situation, published[i].situation);
    const Range range = RangeOf(table->rows[i].value, prefix, suffix);
    // Exact equality is enough, as the text "0.33" and the literal 0.33 give the same double.
    EXPECT_EQ(range.low, published[i].low) << table->rows[i].value;
    EXPECT_EQ(range.high, published[i].high) << table->rows[i].value;
  }
}

// The viewer's two tables hold the ranges of GB 50007-2011: for 6.7.3
// the wall friction angle δ as a part of φk, and for 6.7.5 the base
// friction coefficient μ; each value is read back as numbers.
TEST(ReferenceTables, HoldTheRangesOfTheCode) {
  const Published wallFriction[] = {
      {"墙背平滑,排水不良", 0, 0.33},
      {"墙背粗糙,排水良好", 0.33, 0.50},
      {"墙背很粗糙,排水良好", 0.50, 0.67},
      {"墙背与填土间不可能滑动", 0.67, 1.00},
  };
  ExpectTable(FindReferenceTable(kWallFrictionTable), "土对挡土墙墙背的摩擦角δ", "挡土墙情况",
              "摩擦角δ", wallFriction, "(", ")Ψk");
  const Published baseFriction[] = {
      {"可塑粘性土", 0.25, 0.30}, {"硬塑粘性土", 0.30, 0.35},       {"坚硬粘性土", 0.35, 0.45},
      {"粉土", 0.30, 0.40},       {"中砂、粗砂、砾砂", 0.40, 0.50}, {"碎石土", 0.40, 0.60},
      {"软质岩", 0.40, 0.60},     {"表面粗糙的硬质岩", 0.65, 0.75},
  };
  ExpectTable(FindReferenceTable(kBaseFrictionTable), "土对挡土墙墙底的摩擦系数μ", "土的类别",
              "摩擦系数μ", baseFriction, "", "");
}

TEST(ReferenceTables, OnlyTheTwoSelectorsNameATable) {
  EXPECT_EQ(FindReferenceTable(2), nullptr);
  EXPECT_EQ(FindReferenceTable(-1), nullptr);
}

}  // namespace
}  // namespace wallcheck::core
