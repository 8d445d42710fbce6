#include "core/case_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace wallcheck::core {
namespace {

using namespace std::literals;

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
  EXPECT_TRUE(SameDesignCase(flat, expected));

  DesignCase grouped;
  ASSERT_EQ(ReadCaseFile("\xEF\xBB\xBF{ \"FillSoil\": {\"gamma\": 19.5},\n"
                         "  \"WallSection\": {\"B3\": 1.2e3, \"elevation\": -0.25},\n"
                         "  \"CalcParams\": {} }",
                         grouped),
            std::nullopt);
  EXPECT_TRUE(SameDesignCase(grouped, expected));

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
    std::string_view file;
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
      // Nothing may follow the object, a NUL byte included.
      {"{\"B3\": 1200}\n\n{", "line 3, column 1"},
      {"{\"B3\": 1200}\0, \"H4\": 1}"sv, "line 1, column 13: a NUL byte"},
      // The design file's own keys are checked when present.
      {"{\"format\": \"other\"}", "format \"other\" is not wallcheck-case"},
      {"{\"format\": 1}", "format: expected the text \"wallcheck-case\", found a number"},
      {"{\"version\": 2}", "version 2 is not supported"},
      {"{\"version\": \"1\"}", "version: expected 1, found the text \"1\""},
      {"{\"version\": 1.5}", "version: expected 1, found the number \"1.5\""},
      {"{\"version\": 1, \"version\": 1}", "version given twice"},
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

// Every field written is read back to the bit, -0 and the extremes included,
// and the file carries its format and version.
TEST(CaseFileTest, WrittenFileReadsBackEveryBit) {
  DesignCase written;
  double value = -0.0;
  const double oddValues[] = {-0.0,           1e-300, 0.1 + 0.2,
                              -123456789.125, 5e-324, std::numeric_limits<double>::max(),
                              1e20,           -2.5};
  std::size_t next = 0;
  for (const DesignField& field : DesignFields()) {
    value = oddValues[next++ % std::size(oddValues)];
    field.ref(written) = value;
  }
  const std::string file = WriteCaseFile(written);
  EXPECT_TRUE(
      file.starts_with("{\n  \"format\": \"wallcheck-case\",\n  \"version\": 1,\n"
                       "  \"FillSoil\": {\n    \"groundwaterLevel\": -0,\n"))
      << file;
  EXPECT_TRUE(file.ends_with("\"wallUnitWeight\": -0\n  }\n}\n")) << file;
  EXPECT_NE(file.find("\"gamma\": 1e-300,"), std::string::npos) << file;
  EXPECT_NE(file.find("\"c\": 0.30000000000000004,"), std::string::npos) << file;

  DesignCase read;
  ASSERT_EQ(ReadCaseFile(file, read), std::nullopt);
  EXPECT_TRUE(SameDesignCase(read, written));

  // The defaults as a design file, as a user sees one.
  EXPECT_EQ(WriteCaseFile(DesignCase{}),
            "{\n  \"format\": \"wallcheck-case\",\n  \"version\": 1,\n"
            "  \"FillSoil\": {\n    \"groundwaterLevel\": -0.5,\n    \"gamma\": 18.1,\n"
            "    \"c\": 13,\n    \"psi\": 12,\n    \"gammaDry\": 13.3,\n    \"porosity\": 51,\n"
            "    \"voidRatio\": 1.06\n  },\n"
            "  \"WallSection\": {\n    \"B1\": 400,\n    \"B2\": 1500,\n    \"B3\": 1500,\n"
            "    \"B4\": 1000,\n    \"H1\": 600,\n    \"H2\": 600,\n    \"H3\": 600,\n"
            "    \"H4\": 3800,\n    \"H5\": 200,\n    \"beta\": 15,\n    \"elevation\": 0\n  },\n"
            "  \"CalcParams\": {\n    \"deltaRatio\": 0.33,\n    \"mu\": 0.3,\n    \"Ksm\": 1.3,\n"
            "    \"Ktm\": 1.6,\n    \"eccentricityLimit\": 0.25,\n    \"q\": 0,\n"
            "    \"wallUnitWeight\": 25\n  }\n}\n");
}

}  // namespace
}  // namespace wallcheck::core
