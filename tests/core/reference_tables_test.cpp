#include "core/reference_tables.h"

#include <gtest/gtest.h>

namespace wallcheck::core {
namespace {

TEST(ReferenceTables, TheTwoTablesAndNothingElse) {
  const ReferenceTable* delta = FindReferenceTable(0);
  ASSERT_NE(delta, nullptr);
  EXPECT_EQ(delta->title, "土对挡土墙墙背的摩擦角δ");
  EXPECT_EQ(delta->header0, "挡土墙情况");
  EXPECT_EQ(delta->header1, "摩擦角δ");
  ASSERT_EQ(delta->rows.size(), 4u);
  EXPECT_EQ(delta->rows[0].situation, "墙背平滑,排水不良");
  EXPECT_EQ(delta->rows[0].value, "(0 － 0.33)Ψk");
  EXPECT_EQ(delta->rows[3].value, "(0.67 － 1.00)Ψk");

  const ReferenceTable* mu = FindReferenceTable(1);
  ASSERT_NE(mu, nullptr);
  EXPECT_EQ(mu->title, "土对挡土墙墙底的摩擦系数μ");
  EXPECT_EQ(mu->header0, "土的类别");
  EXPECT_EQ(mu->header1, "摩擦系数μ");
  ASSERT_EQ(mu->rows.size(), 8u);
  EXPECT_EQ(mu->rows[4].situation, "中砂、粗砂、砾砂");
  EXPECT_EQ(mu->rows[5].value, mu->rows[6].value);  // gravel and soft rock share a range
  EXPECT_EQ(mu->rows[7].value, "0.65 － 0.75");

  EXPECT_EQ(FindReferenceTable(2), nullptr);
  EXPECT_EQ(FindReferenceTable(-1), nullptr);
}

}  // namespace
}  // namespace wallcheck::core
