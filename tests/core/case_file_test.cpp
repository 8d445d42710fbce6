/*
 * Checks reading, refusing and writing of design case files, and the ground-only file. Good text
 * goes through ReadCaseFile or ParseCaseFile into a DesignCase, which is compared with one built
 * by hand or with the one WriteCaseFile was given. Bad text must yield an error with a position
 * while the target keeps its earlier values, so tests of refusals plant a marker value first.
 * ParseCaseFile returns a structured CaseFileError, which CaseFileErrorText words; ReadCaseFile
 * returns the wording directly. The tests of files, pipes and devices stop at the bytes, except
 * for one full load through LoadCaseFile.
 */
#include "core/files/case_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

namespace wallcheck::core {
namespace {

using namespace std::literals;

// The flat text and the grouped text must both end up equal to one case built by hand. Since
// SameDesignCase looks at the whole case, a field that the text does not name but that moved from
// its default would fail here too.
TEST(CaseFileTest, FlatAndGroupedFilesSetTheSameFieldsAndKeepTheRest) {
  DesignCase expected;
  expected.fillSoil.gamma = 19.5;
  expected.wallSection.B3 = 1200;
  expected.wallSection.elevation = -0.25;
  expected.calcParams.q = 0;  // 1e-999 underflows to zero, as in a form

  DesignCase flat;
  // The default of q is already 0, so starting from 7 proves that the underflowing 1e-999 was
  // stored as 0 and not skipped.
  flat.calcParams.q = 7;
  ASSERT_EQ(ReadCaseFile(R"({"gamma": 19.5, "B3": 1200, "elevation": -0.25, "q": 1e-999})", flat),
            std::nullopt);
  EXPECT_TRUE(SameDesignCase(flat, expected));

  DesignCase grouped;
  // The text opens with a UTF-8 byte order mark, which the reader has to step over. It also spells
  // 1200 as 1.2e3 and holds an empty CalcParams group, which is accepted and leaves q at its
  // default 0.
  ASSERT_EQ(ReadCaseFile("\xEF\xBB\xBF{ \"FillSoil\": {\"gamma\": 19.5},\n"
                         "  \"WallSection\": {\"B3\": 1.2e3, \"elevation\": -0.25},\n"
                         "  \"CalcParams\": {} }",
                         grouped),
            std::nullopt);
  EXPECT_TRUE(SameDesignCase(grouped, expected));

  // Numbers are read as the forms read them, to the last bit.
  DesignCase precise;
  // 0.30000000000000004 is the double just above the one for 0.3, so any rounding on the way
  // shows. The 24 digits of H4 do not fit a 64-bit integer and have to be read as a double
  // although they have no decimal point.
  ASSERT_EQ(ReadCaseFile(R"({"mu": 0.30000000000000004, "H4": 123456789012345678901234})", precise),
            std::nullopt);
  EXPECT_EQ(precise.calcParams.mu, 0.30000000000000004);
  EXPECT_EQ(precise.wallSection.H4, 123456789012345678901234.0);

  // Keys with digits in them ("B1") do not shift a number onto the wrong field.
  DesignCase signedZero;
  // Four spellings of numbers in one text: an exponent with a plus sign, a negative zero written
  // as an integer, a negative exponent and a negative zero with a decimal point.
  ASSERT_EQ(ReadCaseFile(R"({"B1": 1E+1, "H4": -0, "psi": 3e-1, "q": -0.0})", signedZero),
            std::nullopt);
  EXPECT_EQ(signedZero.wallSection.B1, 10);
  // 0.0 == -0.0 holds for doubles, so EXPECT_EQ could not see a lost sign; signbit can.
  EXPECT_TRUE(std::signbit(signedZero.wallSection.H4));
  EXPECT_TRUE(std::signbit(signedZero.calcParams.q));
  EXPECT_EQ(signedZero.fillSoil.psi, 0.3);
}

// Every refusal names the line and column of the token at fault (counted by
// hand here: columns are bytes from 1) and leaves the case as it was.
TEST(CaseFileTest, RefusesBadFilesWithWhereAndLeavesTheCaseAlone) {
  // The file is a string_view because one entry holds a NUL byte in its middle, at which a plain C
  // string would end. The message is a part to be found in the full wording, so some entries give
  // only the position.
  struct Case {
    std::string_view file;
    const char* message;
  };
  // For a wrong key or value the column is that of its first byte. In {"B3": 1, "B3": 2} the brace
  // is column 1, the first key takes 2 to 5, the colon is 6, the value 8 and the comma 9, so the
  // repeated key starts at 11.
  const Case cases[] = {
      {"", "line 1, column 1: syntax error"},
      {"{\n  \"B3\": 12,\n  \"B4\" 5\n}", "line 3, column 8: syntax error"},
      {"{\"B3\": 12,}", "line 1, column 11"},
      {"{\"B3\": 1e999}", "line 1, column 8: field B3: 1e999 is not a finite number"},
      {"{\"B3\": 12} x", "line 1, column 12"},
      {"[1, 2]", "line 1, column 1: a case file holds one JSON object, not an array"},
      {"12", "line 1, column 1: a case file holds one JSON object, not a number"},
      {"{\"gama\": 18}", "line 1, column 2: unknown field \"gama\""},
      {"{\"b3\": 18}", "line 1, column 2: unknown field \"b3\""},
      {"{\n  \"B3\": 12,\n  \"gama\": 5\n}", "line 3, column 3: unknown field \"gama\""},
      {"{\"B3\": \"1200\"}",
       "line 1, column 8: field B3: expected a number, found the text \"1200\""},
      {"{\"B3\": null}", "line 1, column 8: field B3: expected a number, found null"},
      {"{\"B3\": [1]}", "line 1, column 8: field B3: expected a number, found an array"},
      {"{\"B3\": {\"x\": 1}}", "line 1, column 8: field B3: expected a number, found an object"},
      {"{\"B3\": 1, \"B3\": 2}", "line 1, column 11: field B3 given twice"},
      {"{\"FillSoil\": {\"B3\": 1}}",
       "line 1, column 15: field B3 belongs to group WallSection, not FillSoil"},
      {"{\"FillSoil\": {\"gama\": 1}}",
       "line 1, column 15: unknown field \"gama\" in group FillSoil"},
      {"{\"FillSoil\": 3}",
       "line 1, column 14: group FillSoil: expected an object of fields, found a number"},
      {"{\"FillSoil\": {}, \"FillSoil\": {}}", "line 1, column 18: group FillSoil given twice"},
      {"{\"B3\": 1, \"FillSoil\": {}}",
       "line 1, column 11: group FillSoil next to ungrouped fields; use either groups or fields"},
      {"{\"FillSoil\": {}, \"B3\": 1}",
       "line 1, column 18: field B3 next to groups; use either groups or fields"},
      {"{\"WallSection\": {\"B3\": {\"a\": {\"b\": 1}}}}",
       "line 1, column 24: field B3: expected a number, found an object"},
      // Nothing may follow the object, a NUL byte included.
      {"{\"B3\": 1200}\n\n{", "line 3, column 1"},
      {"{\"B3\": 1200}\0, \"H4\": 1}"sv, "line 1, column 13: a NUL byte"},
      // The design file's own keys are checked when present.
      {"{\"format\": \"other\"}", "line 1, column 12: format \"other\" is not wallcheck-case"},
      {"{\"format\": 1}",
       "line 1, column 12: format: expected the text \"wallcheck-case\", found a number"},
      {"{\"version\": 2}", "line 1, column 13: version 2 is not supported"},
      {"{\"version\": \"1\"}", "line 1, column 13: version: expected 1, found the text \"1\""},
      {"{\"version\": 1.5}", "line 1, column 13: version: expected 1, found the number \"1.5\""},
      {"{\"version\": 1, \"version\": 1}", "line 1, column 16: version given twice"},
  };
  for (const Case& c : cases) {
    DesignCase designCase;
    // 777 is neither the default 1500 nor a value in the table. Several entries hold a good B3
    // before the fault, and storing it as soon as it is read would replace the 777.
    designCase.wallSection.B3 = 777;
    const auto error = ReadCaseFile(c.file, designCase);
    ASSERT_TRUE(error.has_value()) << c.file;
    EXPECT_NE(error->find(c.message), std::string::npos) << c.file << "\n  gave: " << *error;
    // The message has to stay on one line even where the file itself spans several.
    EXPECT_EQ(error->find('\n'), std::string::npos) << *error;
    EXPECT_EQ(designCase.wallSection.B3, 777) << c.file;
  }

  // A field accepted before the error does not leak into the case.
  DesignCase designCase;
  // gamma comes first and is valid, so a reader that filled the case field by field would leave 30
  // behind when B3 fails. 18.1 is the default.
  EXPECT_TRUE(ReadCaseFile(R"({"gamma": 30, "B3": true})", designCase).has_value());
  EXPECT_EQ(designCase.fillSoil.gamma, 18.1);
}

// What the desktop words in its own language: each way a text is not JSON,
// and what was expected there, told apart from the parser's explanation.
TEST(CaseFileTest, SyntaxErrorsAreToldApart) {
  using Syntax = CaseFileError::Syntax;
  using Expected = CaseFileError::Expected;
  struct Case {
    std::string_view file;
    Syntax syntax;
    Expected expected;
    std::size_t column;
    std::string_view value;  // the bytes read at the error
  };
  // For syntax errors the column is that of the last byte read, not of the token's start: in
  // {"B3": 12 "H4": 1} the stray key takes columns 11 to 14 and is reported at 14. A malformed
  // token in the place of a value carries kNone, while one in the place of a key or after the
  // closing brace still carries kKey or kEnd.
  const Case cases[] = {
      {"", Syntax::kUnexpectedEnd, Expected::kValue, 1, ""},
      {"{\"B3\": 1", Syntax::kUnexpectedEnd, Expected::kCommaOrBrace, 8, ""},
      {"{\"B3\" 5}", Syntax::kUnexpectedToken, Expected::kColon, 7, "5"},
      {"{\"B3\": 12,}", Syntax::kUnexpectedToken, Expected::kKey, 11, "}"},
      {"{\"B3\": 12 \"H4\": 1}", Syntax::kUnexpectedToken, Expected::kCommaOrBrace, 14, "\"H4\""},
      {"{\"B3\": 12} {", Syntax::kUnexpectedToken, Expected::kEnd, 12, "{"},
      {"{\"B3\": 12} x", Syntax::kInvalidLiteral, Expected::kEnd, 12, "x"},
      {"%", Syntax::kInvalidLiteral, Expected::kNone, 1, "%"},
      {"{\"B3\": tru}", Syntax::kInvalidLiteral, Expected::kNone, 11, "tru}"},
      {"{\"B3\": -}", Syntax::kInvalidNumber, Expected::kNone, 9, "-}"},
      {"{\"B3\": 1.}", Syntax::kInvalidNumber, Expected::kNone, 10, "1.}"},
      {"{\"B3\": \"abc", Syntax::kUnclosedString, Expected::kNone, 11, "\"abc"},
      {"{\"B3\": \"\\q\"}", Syntax::kInvalidEscape, Expected::kNone, 10, "\"\\q"},
      {"{\"B3\": \"\\ud800\"}", Syntax::kInvalidEscape, Expected::kNone, 15, "\"\\ud800\""},
      {"{\"\x1b\": 1}", Syntax::kControlCharacter, Expected::kKey, 3, "\"\x1b"},
      {"{\"\xff\": 1}", Syntax::kInvalidUtf8, Expected::kKey, 3, "\"\xff"},
  };
  for (const Case& c : cases) {
    DesignCase designCase;
    // ParseCaseFile is used instead of ReadCaseFile because the kind, the expectation and the
    // bytes read can be compared one by one only in the structured error. The parser's own
    // explanation is printed on a mismatch but not tested.
    const auto error = ParseCaseFile(c.file, designCase);
    ASSERT_TRUE(error.has_value()) << c.file;
    EXPECT_EQ(error->kind, CaseFileError::Kind::kSyntax) << c.file;
    EXPECT_EQ(error->syntax, c.syntax) << c.file << ": " << error->parserDetail;
    EXPECT_EQ(error->expected, c.expected) << c.file << ": " << error->parserDetail;
    EXPECT_EQ(error->line, 1u) << c.file;
    EXPECT_EQ(error->column, c.column) << c.file << ": " << error->parserDetail;
    EXPECT_EQ(error->value, c.value) << c.file;
    // AboutTheFile tells errors in the text, as here, from errors in opening or reading a file,
    // for which a later test expects true.
    EXPECT_FALSE(error->AboutTheFile());
  }
}

// 200000 open brackets could exhaust the stack of a reader that recurses once per bracket. The
// expected wording shows that the value is refused for being an array where B3 needs a number, and
// not for its depth.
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
  // Values that a careless writer or reader would change: a negative zero, 5e-324 as the smallest
  // positive double, the largest finite double, and 0.1 + 0.2, which needs 17 significant digits
  // to come back exactly.
  const double oddValues[] = {-0.0,           1e-300, 0.1 + 0.2,
                              -123456789.125, 5e-324, std::numeric_limits<double>::max(),
                              1e20,           -2.5};
  // Counts only the fields without choices, so that a field of choices uses up no odd value. The
  // list of eight starts over when it runs out: the 25 fields from groundwaterLevel to
  // wallUnitWeight have indexes 0 to 24, and 24 % 8 is 0, so wallUnitWeight gets -0 again.
  std::size_t next = 0;
  for (const DesignField& field : DesignFields()) {
    // A field of a few choices takes its last one.
    value = field.choices.empty() ? oddValues[next++ % std::size(oddValues)]
                                  : field.choices.back().value;
    // ref gives access to the member of the case passed in, so one loop can fill fields of
    // different groups.
    field.ref(written) = value;
  }
  const std::string file = WriteCaseFile(written);
  // Comparing two cases alone would not notice if writer and reader changed together; matching the
  // text itself pins the format that existing files have.
  EXPECT_TRUE(
      file.starts_with("{\n  \"format\": \"wallcheck-case\",\n  \"version\": 1,\n"
                       "  \"FillSoil\": {\n    \"groundwaterLevel\": -0,\n"))
      << file;
  // Both StandardCheck fields take their last choice, 1 and 9. This also pins that the group
  // follows CalcParams.
  EXPECT_NE(file.find("\"wallUnitWeight\": -0\n  },\n  \"StandardCheck\": {\n"
                      "    \"waterMode\": 1,\n    \"seismicIntensity\": 9,\n"),
            std::string::npos)
      << file;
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

// The book's cover goes through the design file: every text comes back as it
// was written, JSON's escapes included; a file without the group leaves the
// cover as it was, and an empty cover writes no group.
TEST(CaseFileTest, ProjectRoundTripsThroughTheDesignFile) {
  DesignCase written;
  written.wallSection.B3 = 1200;
  // Backslash and quotes need escaping in JSON. The curly quotes and the characters of three and
  // four bytes do not, and the text expected below has them unescaped as UTF-8.
  written.project.name = "某某路 K1+200 “挡墙” \\ \"甲\" 🏗";
  written.project.number = std::string(200, 'x');  // the most a field takes
  written.project.designer = "张三";
  written.project.approver = "王五";
  const std::string file = WriteCaseFile(written);
  EXPECT_TRUE(
      file.starts_with("{\n  \"format\": \"wallcheck-case\",\n  \"version\": 1,\n"
                       "  \"Project\": {\n    \"name\": \"某某路 K1+200 “挡墙” \\\\ "
                       "\\\"甲\\\" 🏗\",\n"))
      << file;
  // checker was never set, yet it is written as an empty text, because once one text of the cover
  // is filled the whole group is written.
  EXPECT_NE(file.find("\"designer\": \"张三\",\n    \"checker\": \"\",\n"
                      "    \"approver\": \"王五\"\n  },\n  \"FillSoil\": {"),
            std::string::npos)
      << file;
  DesignCase read;
  // The file gives checker as "", so this text has to be cleared on reading. If the writer left
  // empty texts out, it would survive and the comparison below would fail.
  read.project.checker = "left over";
  ASSERT_EQ(ReadCaseFile(file, read), std::nullopt);
  EXPECT_TRUE(SameDesignCase(read, written));
  EXPECT_EQ(read.project, written.project);

  // Keys left out keep their texts; the group may stand beside flat fields.
  DesignCase some;
  some.project.checker = "李四";
  ASSERT_EQ(ReadCaseFile(R"({"B3": 1, "Project": {"name": "\u5de5\u7a0b"}})", some), std::nullopt);
  EXPECT_EQ(some.project.name, "工程");
  EXPECT_EQ(some.project.checker, "李四");

  // Existing files stay as they are: no texts, no group.
  DesignCase none;
  // Setting a name and clearing it again shows that the output depends on the texts now held, not
  // on whether the cover was ever touched.
  none.project.name = "x";
  none.project = ProjectInfo{};
  EXPECT_EQ(WriteCaseFile(none), WriteCaseFile(DesignCase{}));
  EXPECT_EQ(WriteCaseFile(DesignCase{}).find("Project"), std::string::npos);

  // A change of the cover alone is a change of the design case.
  DesignCase renamed;
  renamed.project.designer = "张三";
  EXPECT_FALSE(SameDesignCase(renamed, DesignCase{}));
}

TEST(CaseFileTest, RefusesProjectValuesThatAreNotOneLineOfText) {
  // Each refusal is checked twice, by its kind and by its wording, since either could be right
  // without the other.
  struct Case {
    std::string file;
    const char* message;
    CaseFileError::Kind kind;
  };
  using Kind = CaseFileError::Kind;
  // Exactly as long as a name may be. It serves as the accepted limit further down, and with one
  // more letter as the first length refused.
  const std::string longest(200, 'a');
  const Case cases[] = {
      {R"({"Project": {"name": 12}})",
       "line 1, column 22: field name in group Project: expected a text, found a number",
       Kind::kNotAText},
      {R"({"Project": {"checker": null}})",
       "line 1, column 25: field checker in group Project: expected a text, found null",
       Kind::kNotAText},
      {R"({"Project": {"number": ["a"]}})", "found an array", Kind::kNotAText},
      {R"({"Project": {"number": {"a": 1}}})", "found an object", Kind::kNotAText},
      {R"({"Project": {"name": ")" + longest + "b\"}}",
       "line 1, column 22: field name in group Project: the text \"aaaa", Kind::kTextTooLong},
      {R"({"Project": {"approver": "a\nb"}})",
       "field approver in group Project: the text \"a\\u000ab\" holds a control character",
       Kind::kTextNotOneLine},
      {R"({"Project": {"approver": "a\tb"}})", "holds a control character", Kind::kTextNotOneLine},
      {R"({"Project": {"title": "x"}})",
       "line 1, column 14: unknown field \"title\" in group Project", Kind::kUnknownField},
      {R"({"Project": {"name": "a", "name": "b"}})", "line 1, column 27: field name given twice",
       Kind::kGivenTwice},
      {R"({"Project": {}, "Project": {}})", "line 1, column 17: group Project given twice",
       Kind::kGivenTwice},
      {R"({"Project": "工程"})",
       "line 1, column 13: group Project: expected an object of fields, found the text",
       Kind::kGroupNotObject},
      {R"({"Project": 1})", "group Project: expected an object of fields, found a number",
       Kind::kGroupNotObject},
      {"{\"Project\": {\"name\": \"\xE5\xB7\"}}", "line 1, column 25: syntax error", Kind::kSyntax},
      {R"({"Project": {"name": "\ud800"}})", "line 1, column 29: syntax error", Kind::kSyntax},
      {R"({"FillSoil": {"Project": {}}})", "unknown field \"Project\" in group FillSoil",
       Kind::kUnknownField},
  };
  for (const Case& c : cases) {
    DesignCase designCase;
    designCase.project.name = "before";
    CaseFileError error;
    if (auto parsed = ParseCaseFile(c.file, designCase)) {
      error = *parsed;
    } else {
      // ADD_FAILURE with continue records a file that was wrongly accepted and goes on to the
      // remaining ones, where an ASSERT would end the whole test.
      ADD_FAILURE() << c.file << " was read";
      continue;
    }
    EXPECT_EQ(error.kind, c.kind) << c.file;
    const std::string text = CaseFileErrorText(error);
    EXPECT_NE(text.find(c.message), std::string::npos) << c.file << "\n  gave: " << text;
    EXPECT_EQ(designCase.project.name, "before") << c.file;
  }

  // The limit counts characters, not bytes: 200 of three bytes each are taken.
  DesignCase designCase;
  std::string wide;
  for (int i = 0; i < 200; ++i) {
    wide += "墙";
  }
  ASSERT_EQ(ReadCaseFile(R"({"Project": {"name": ")" + wide + "\"}}", designCase), std::nullopt);
  EXPECT_EQ(designCase.project.name, wide);
  // 200 letters of one byte each are accepted as well, so the limit itself is still allowed.
  EXPECT_EQ(ReadCaseFile(R"({"Project": {"name": ")" + longest + "\"}}", designCase), std::nullopt);
  // One character more, 201 in all, is refused.
  const auto refused = ReadCaseFile(R"({"Project": {"name": ")" + wide + "墙\"}}", designCase);
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("longer than 200 characters"), std::string::npos) << *refused;
}

// The desktop's reading policy, the default: a regular file of at most 1 MiB,
// whatever its name's bytes; a folder, a device or a named pipe without a writer is refused at
// once, before any read could block. Standard input, read as a stream, may be
// a pipe.
TEST(CaseFileTest, ReadsRegularFilesOnlyAndNeverBlocks) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  // remove_all clears what an earlier run with the same id may have left, on which mkfifo would
  // fail.
  const fs::path dir = fs::path(::testing::TempDir()) / ("case_file_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string odd = (dir / "wall\xff\x1b.json").string();  // a name that is not UTF-8
  // The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed and
  // the file closed before LoadCaseFile opens it.
  std::ofstream(odd, std::ios::binary) << R"({"B3": 1250})";
  DesignCase designCase;
  ASSERT_EQ(LoadCaseFile(odd, designCase), std::nullopt);
  EXPECT_EQ(designCase.wallSection.B3, 1250);

  const std::string pipe = (dir / "pipe").string();
  // A plain open of a named pipe for reading waits until a writer comes, and none comes here, so
  // the reader has to recognise the pipe without waiting.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string big = (dir / "big.json").string();
  std::ofstream(big) << "{}";
  fs::resize_file(big, kMaxCaseFileBytes + 1);  // refused by its size, unread
  const std::string dirName = dir.string();
  using Kind = CaseFileError::Kind;
  using Type = CaseFileError::FileType;
  // type counts only for kNotRegularFile; the other entries fill it with kOther and the loop skips
  // it. systemError is an errno value, set only for the missing file. PATH in the text is the name
  // handed to CaseFileErrorText, which keeps the temporary folder out of the expected wording.
  struct Case {
    std::string path;
    Kind kind;
    Type type;
    int systemError;
    std::string text;
  };
  const Case cases[] = {
      {pipe, Kind::kNotRegularFile, Type::kPipe, 0,
       "cannot read PATH: not a regular file (a pipe)"},
      {dirName, Kind::kNotRegularFile, Type::kFolder, 0, "cannot read PATH: Is a directory"},
      {"/dev/null", Kind::kNotRegularFile, Type::kCharacterDevice, 0,
       "cannot read PATH: not a regular file (a character device)"},
      {(dir / "missing.json").string(), Kind::kCannotOpen, Type::kOther, ENOENT,
       "cannot open PATH: No such file or directory"},
      {big, Kind::kTooLarge, Type::kOther, 0,
       "cannot read PATH: larger than 1048576 bytes, not a case file"},
  };
  alarm(20);  // a read that blocks ends the test rather than hanging it
  for (const Case& c : cases) {
    std::string bytes = "untouched";
    const auto error = ReadCaseFileBytes(c.path, bytes);
    ASSERT_TRUE(error.has_value()) << c.path;
    EXPECT_EQ(error->kind, c.kind) << c.path;
    EXPECT_TRUE(error->AboutTheFile()) << c.path;
    if (c.kind == Kind::kNotRegularFile) {
      EXPECT_EQ(error->fileType, c.type) << c.path;
    }
    EXPECT_EQ(error->systemError, c.systemError) << c.path;
    EXPECT_EQ(CaseFileErrorText(*error, "PATH"), c.text);
    // A failed read must leave the caller's buffer alone, not empty or half filled.
    EXPECT_EQ(bytes, "untouched");
  }
  // Cancels the pending alarm, which would otherwise end the whole test program during some later
  // test.
  alarm(0);

  // Standard input may be a pipe; its bytes are limited all the same.
  int ends[2];
  // The :: is needed because the local string named pipe hides the system call.
  ASSERT_EQ(::pipe(ends), 0);
  // Eight bytes fit into the pipe's buffer, so the write returns although nobody is reading yet.
  ASSERT_EQ(write(ends[1], "{\"q\": 5}", 8), 8);
  // The reader sees the end of the input only when the last write end is closed; left open,
  // ReadCaseStream would wait for more.
  close(ends[1]);
  std::string bytes;
  ASSERT_EQ(ReadCaseStream(ends[0], bytes), std::nullopt);
  close(ends[0]);
  EXPECT_EQ(bytes, "{\"q\": 5}");
  // /dev/zero delivers bytes without end and has no size to check beforehand, so the limit has to
  // be applied to the bytes as they are read.
  const int zero = open("/dev/zero", O_RDONLY);
  ASSERT_GE(zero, 0);
  const auto endless = ReadCaseStream(zero, bytes);
  close(zero);
  ASSERT_TRUE(endless.has_value());
  EXPECT_EQ(endless->kind, Kind::kTooLarge);
  fs::remove_all(dir);
}

// A command line's reader also takes what a script hands over as a path: a
// named pipe whose writer comes only after the reader has opened it (read to
// the writer's end, not taken for an empty file), and a device, both within
// the same limit. A folder stays refused.
TEST(CaseFileTest, StreamsGivenAsPathsAreReadToTheirEndWhenAsked) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / ("case_stream_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string pipe = (dir / "pipe").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  alarm(20);  // a read that never ends fails the test rather than hanging it
  // The writer needs its own thread because each side waits for the other: its open returns only
  // once the reader has the pipe open, and the reader has to wait for data to come.
  std::thread writer([&pipe] {
    // Gives the reader time to open the pipe first. A read from a pipe that has no writer can
    // return 0 bytes, which looks just like the end of the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int fd = open(pipe.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // Two pieces with a pause between them: a reader that stopped after its first short read would
    // return only the five bytes {"q": of the eight.
    for (const char* piece : {"{\"q\":", " 5}"}) {
      ASSERT_EQ(write(fd, piece, strlen(piece)), ssize_t(strlen(piece)));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    close(fd);
  });
  std::string bytes;
  const auto piped = ReadCaseFileBytes(pipe, bytes, CaseFileSource::kStreamsToo);
  // Joined before any check, since leaving the test with the thread still joinable would call
  // std::terminate.
  writer.join();
  EXPECT_EQ(piped, std::nullopt);
  EXPECT_EQ(bytes, "{\"q\": 5}");

  const auto endless = ReadCaseFileBytes("/dev/zero", bytes, CaseFileSource::kStreamsToo);
  ASSERT_TRUE(endless.has_value());
  EXPECT_EQ(endless->kind, CaseFileError::Kind::kTooLarge);
  bytes = "untouched";
  // The default policy refuses /dev/null as a device; here it reads successfully as zero bytes.
  // The buffer has to become empty, since keeping its old content would pass off earlier bytes as
  // the input.
  EXPECT_EQ(ReadCaseFileBytes("/dev/null", bytes, CaseFileSource::kStreamsToo), std::nullopt);
  EXPECT_EQ(bytes, "");
  const auto folder = ReadCaseFileBytes(dir.string(), bytes, CaseFileSource::kStreamsToo);
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(folder->fileType, CaseFileError::FileType::kFolder);
  alarm(0);
  fs::remove_all(dir);
}

// A field of a few choices takes only those; the message names them.
TEST(CaseFileTest, FieldsOfChoicesTakeOnlyTheirChoices) {
  DesignCase designCase;
  // 6 lies between two choices, 0 and 7, so this is a test of membership and not of a range.
  const auto error = ParseCaseFile(R"({"StandardCheck": {"seismicIntensity": 6}})", designCase);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind, CaseFileError::Kind::kNotAChoice);
  EXPECT_EQ(error->column, 40u);
  EXPECT_EQ(CaseFileErrorText(*error),
            "line 1, column 40: field seismicIntensity: 6 is not one of 0 (不计地震), "
            "7 (7度 0.10g), 7.5 (7度 0.15g), 8 (8度 0.20g), 8.5 (8度 0.30g), 9 (9度 0.40g)");
  EXPECT_TRUE(SameDesignCase(designCase, DesignCase{}));
  // The fields of StandardCheck may also stand flat, without their group. 7.5 shows that a choice
  // need not be a whole number.
  ASSERT_EQ(ParseCaseFile(R"({"waterMode": 1, "seismicIntensity": 7.5})", designCase),
            std::nullopt);
  EXPECT_EQ(designCase.standardCheck.waterMode, 1);
  EXPECT_EQ(designCase.standardCheck.seismicIntensity, 7.5);
}

// The ground behind the wall goes through the design file to the bit, each
// list an entry a line; a file without the group reads and writes as before.
TEST(CaseFileTest, GroundRoundTripsThroughTheDesignFile) {
  DesignCase written;
  // The surface starts at [0, 0] and its x values rise, as the reader demands. The last y is -0.0
  // and one strip holds 0.1 + 0.2 and 1e-300, to show any loss in the round trip.
  written.ground.surface = {{0, 0}, {2.0, 0.5}, {6.0, 0.5}, {10.0, 3.0}, {12, -0.0}};
  written.ground.strips = {{20, 1.0, 4.5}, {0.1 + 0.2, 0, 1e-300}};
  written.ground.lines = {{50, 3.0}};
  written.ground.rockFace = RockFace{60, 15};
  const std::string file = WriteCaseFile(written);
  // Ground is the last group of the file. Whole numbers lose their decimal point, so 2.0 is
  // written as 2, while -0.0 keeps its sign as -0.
  EXPECT_TRUE(file.ends_with(
      "    \"wallUnitWeight\": 25\n  },\n  \"Ground\": {\n"
      "    \"surface\": [\n      [0, 0],\n      [2, 0.5],\n      [6, 0.5],\n      [10, 3],\n"
      "      [12, -0]\n    ],\n"
      "    \"strips\": [\n      {\"q\": 20, \"from\": 1, \"to\": 4.5},\n"
      "      {\"q\": 0.30000000000000004, \"from\": 0, \"to\": 1e-300}\n    ],\n"
      "    \"lines\": [\n      {\"P\": 50, \"at\": 3}\n    ],\n"
      "    \"rockFace\": {\"angle\": 60, \"delta\": 15}\n  }\n}\n"))
      << file;
  DesignCase read;
  ASSERT_EQ(ReadCaseFile(file, read), std::nullopt);
  EXPECT_TRUE(SameDesignCase(read, written));

  // A list alone; the group beside flat fields; the group gives the whole
  // ground, what it leaves out empty.
  DesignCase some;
  // A load set beforehand shows that a Ground group replaces the whole ground. This differs from
  // Project, where keys left out keep their texts.
  some.ground.lines = {{10, 1}};
  // delta is given before angle, so the values have to be matched by key and not by position; the
  // writer then puts angle first again.
  ASSERT_EQ(ReadCaseFile(R"({"B3": 1, "Ground": {"rockFace": {"delta": 10, "angle": 90}}})", some),
            std::nullopt);
  EXPECT_TRUE(some.ground.lines.empty());
  ASSERT_TRUE(some.ground.rockFace.has_value());
  EXPECT_EQ(some.ground.rockFace->angle, 90);
  EXPECT_EQ(WriteCaseFile(some).substr(WriteCaseFile(some).find("\"Ground\"")),
            "\"Ground\": {\n    \"rockFace\": {\"angle\": 90, \"delta\": 10}\n  }\n}\n");

  // An empty ground writes no group, and the empty group reads as none.
  DesignCase empty;
  ASSERT_EQ(ReadCaseFile(R"({"Ground": {"surface": [], "strips": []}})", empty), std::nullopt);
  EXPECT_TRUE(empty.ground.Empty());
  EXPECT_EQ(WriteCaseFile(empty), WriteCaseFile(DesignCase{}));

  // A change of the ground alone, to the bit, is a change of the design case.
  DesignCase moved = written;
  // This y was -0.0, which == treats as equal to 0.0, so only a comparison of the bits sees the
  // change.
  moved.ground.surface.back().y = 0.0;
  EXPECT_FALSE(SameDesignCase(moved, written));
  moved = written;
  moved.ground.rockFace.reset();
  EXPECT_FALSE(SameDesignCase(moved, written));
}

// Every value of the ground is refused where it stands, with what is wrong,
// and the case is left as it was.
TEST(CaseFileTest, RefusesBadGroundValuesWhereTheyStand) {
  struct Case {
    std::string file;
    const char* message;
  };
  // Builds 21 points, one too many, so the error names index 20. The first point takes columns 25
  // to 30; points 1 to 9 add 8 bytes each, up to 102, and points 10 to 19 add 9 each, up to 192.
  // After a comma and a space the point at fault starts in column 195.
  std::string manyPoints = R"({"Ground": {"surface": [[0, 0])";
  for (int i = 1; i <= 20; ++i) {
    manyPoints += ", [" + std::to_string(i) + ", 0]";
  }
  manyPoints += "]}}";
  // The loop runs from 0 to 10 and so writes 11 loads, one more than allowed; the error names
  // index 10.
  std::string manyLines = R"({"Ground": {"lines": [)";
  for (int i = 0; i <= 10; ++i) {
    manyLines += std::string(i == 0 ? "" : ", ") + R"({"P": 1, "at": 1})";
  }
  manyLines += "]}}";
  // A wrong value is reported at the value, a missing key at the start of the object that lacks
  // it, and an unknown or repeated key at that key. Equality is refused as well: a strip from 2 to
  // 2, or a point with the same x as the one before. An angle of 90 is accepted by the test above,
  // while 0 and 95 are refused here.
  const Case cases[] = {
      {R"({"Ground": 3})", "line 1, column 12: group Ground: expected an object of fields, found"},
      {R"({"Ground": {}, "Ground": {}})", "line 1, column 16: group Ground given twice"},
      {R"({"Ground": {"slope": []}})",
       "line 1, column 13: unknown field \"slope\" in group Ground"},
      {R"({"Ground": {"lines": [], "lines": []}})", "line 1, column 26: field lines given twice"},
      {R"({"Ground": {"surface": {"x": 0}}})",
       "line 1, column 24: group Ground, surface: expected an array, found an object"},
      {R"({"Ground": {"surface": [[0, 0], [1]]}})",
       "line 1, column 33: group Ground, surface[1]: expected a point [x, y] of two numbers"},
      {R"({"Ground": {"surface": [[0, 0], [1, 2, 3]]}})",
       "line 1, column 33: group Ground, surface[1]: expected a point"},
      {R"({"Ground": {"surface": [[0, 0], 1]}})",
       "line 1, column 33: group Ground, surface[1]: expected a point [x, y] of two numbers, "
       "found a number"},
      {R"({"Ground": {"surface": [[0, "0"]]}})",
       "line 1, column 29: group Ground, surface[0].y: expected a number, found the text \"0\""},
      {R"({"Ground": {"surface": [[0, [0]]]}})",
       "line 1, column 29: group Ground, surface[0].y: expected a number, found an array"},
      {R"({"Ground": {"surface": [[0, 1e999]]}})",
       "line 1, column 29: group Ground, surface[0].y: 1e999 is not a finite number"},
      {R"({"Ground": {"surface": [[0.5, 0]]}})",
       "line 1, column 26: group Ground, surface[0].x: 0.5 is not 0: the surface starts where the "
       "fill meets the back, at [0, 0]"},
      {R"({"Ground": {"surface": [[0, 0], [2, 1], [2, 3]]}})",
       "line 1, column 42: group Ground, surface[2].x: 2 is not beyond the x of the point before"},
      {R"({"Ground": {"surface": [[0, 0], [-1, 1]]}})",
       "line 1, column 34: group Ground, surface[1].x: -1 is not beyond"},
      {manyPoints, "line 1, column 195: group Ground, surface[20]: more than 20 points"},
      {manyLines, "group Ground, lines[10]: more than 10 line loads"},
      {"{\"Ground\": {\n  \"strips\": [{\"q\": -5, \"from\": 0, \"to\": 1}]\n}}",
       "line 2, column 20: group Ground, strips[0].q: -5 is negative"},
      {R"({"Ground": {"strips": [{"q": 5, "from": 2, "to": 2}]}})",
       "line 1, column 50: group Ground, strips[0].to: 2 is not beyond from"},
      {R"({"Ground": {"strips": [{"to": 3, "q": 5, "from": -1}]}})",
       "line 1, column 50: group Ground, strips[0].from: -1 is negative: a load stands on the "
       "fill"},
      {R"({"Ground": {"strips": [{"q": 5, "from": 2}]}})",
       "line 1, column 24: group Ground, strips[0]: \"to\" is missing"},
      {R"({"Ground": {"strips": [{"q": 5, "q": 2}]}})",
       "line 1, column 33: field strips[0].q given twice"},
      {R"({"Ground": {"strips": [{"load": 5}]}})",
       "line 1, column 25: unknown field \"strips[0].load\" in group Ground"},
      {R"({"Ground": {"strips": [[5, 0, 1]]}})",
       "line 1, column 24: group Ground, strips[0]: expected an object, found an array"},
      {R"({"Ground": {"lines": [{"P": 1, "at": 1}, {"P": null, "at": 1}]}})",
       "line 1, column 48: group Ground, lines[1].P: expected a number, found null"},
      {R"({"Ground": {"lines": [{"P": 10, "at": -0.5}]}})",
       "line 1, column 39: group Ground, lines[0].at: -0.5 is negative"},
      {R"({"Ground": {"rockFace": [60, 15]}})",
       "line 1, column 25: group Ground, rockFace: expected an object, found an array"},
      {R"({"Ground": {"rockFace": {"angle": 0, "delta": 15}}})",
       "line 1, column 35: group Ground, rockFace.angle: 0 degrees does not rise to meet the "
       "surface"},
      {R"({"Ground": {"rockFace": {"angle": 95, "delta": 15}}})",
       "rockFace.angle: 95 degrees does not rise"},
      {R"({"Ground": {"rockFace": {"angle": 60, "delta": 90}}})",
       "line 1, column 48: group Ground, rockFace.delta: 90 degrees is not from 0 to below 90"},
      {R"({"Ground": {"rockFace": {"angle": 60}}})",
       "line 1, column 25: group Ground, rockFace: \"delta\" is missing"},
      {R"({"Ground": {"rockFace": {"angle": true, "delta": 1}}})",
       "group Ground, rockFace.angle: expected a number, found true"},
  };
  for (const Case& c : cases) {
    DesignCase designCase;
    // A load set beforehand would vanish if a refused group had already cleared or replaced the
    // ground.
    designCase.ground.lines = {{7, 7}};
    const auto error = ReadCaseFile(c.file, designCase);
    ASSERT_TRUE(error.has_value()) << c.file;
    EXPECT_NE(error->find(c.message), std::string::npos) << c.file << "\n  gave: " << *error;
    // ASSERT and not EXPECT, because the next line indexes the list and must not run on an empty
    // one.
    ASSERT_EQ(designCase.ground.lines.size(), 1u) << c.file;
    EXPECT_EQ(designCase.ground.lines[0].P, 7) << c.file;
  }
}

// What `wallcheck-cli --ground` reads: the group's object alone, refused
// as it is in a design file.
TEST(CaseFileTest, GroundFileHoldsTheGroupsObject) {
  Ground ground;
  ASSERT_EQ(
      ParseGroundFile(R"({"surface": [[0, 0], [3, 1]], "lines": [{"P": 5, "at": 2}]})", ground),
      std::nullopt);
  ASSERT_EQ(ground.surface.size(), 2u);
  EXPECT_EQ(ground.surface[1].y, 1);
  ASSERT_EQ(ground.lines.size(), 1u);

  // The second argument names the source: for an error in the text it is put before the position,
  // whereas for an error about the file it stands inside the sentence, as in "cannot read PATH".
  const auto notObject = ParseGroundFile("[1]", ground);
  ASSERT_TRUE(notObject.has_value());
  EXPECT_EQ(CaseFileErrorText(*notObject, "'g.json'"),
            "'g.json': line 1, column 1: group Ground: expected an object of fields, found an "
            "array");
  // The strip runs from 3 back to 1. The error stands at the value of to, in column 39, and
  // groundProblem gives the reason in a form that needs no reading of the message.
  const auto bad = ParseGroundFile("{\"strips\": [{\"q\": 1, \"from\": 3, \"to\": 1}]}", ground);
  ASSERT_TRUE(bad.has_value());
  EXPECT_EQ(bad->kind, CaseFileError::Kind::kBadGround);
  EXPECT_EQ(bad->groundProblem, GroundProblem::kEmptyStrip);
  EXPECT_EQ(CaseFileErrorText(*bad),
            "line 1, column 39: group Ground, strips[0].to: 1 is not beyond from");
  // The object is valid and would empty the surface, but the x after it makes the text bad as a
  // whole. The size check at the end shows that the empty list was not taken over.
  EXPECT_TRUE(ParseGroundFile(R"({"surface": []} x)", ground).has_value());
  // Another group's name is no key of the ground, so it is refused here even though its object is
  // empty.
  EXPECT_TRUE(ParseGroundFile(R"({"FillSoil": {}})", ground).has_value());
  EXPECT_EQ(ground.surface.size(), 2u);  // left as it was
}

}  // namespace
}  // namespace wallcheck::core
