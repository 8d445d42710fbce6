/*
 * Passes the same texts to three functions and compares how each renders control characters,
 * invalid UTF-8, quotes and backslashes. Quoted and QuotedInFull must agree on the escapes and
 * differ on a long path, which only Quoted shortens. PrintableLine leaves quotes and backslashes
 * alone and cuts the path once a limit is given.
 */
#include "core/text/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace wallcheck::core {
namespace {

using namespace std::literals;

TEST(QuotedTextTest, EscapesWhatATerminalWouldActOn) {
  struct Case {
    std::string_view text;
    const char* quoted;     // Quoted
    const char* printable;  // PrintableLine
  };
  // The last text needs its sv suffix: a plain literal would end at the null byte and test only
  // "a".
  const Case cases[] = {
      {"B3", "\"B3\"", "B3"},
      {"挡土墙", "\"挡土墙\"", "挡土墙"},
      {"say \"hi\" \\", "\"say \\\"hi\\\" \\\\\"", "say \"hi\" \\"},
      {"\x1b[2J", "\"\\u001b[2J\"", "\\u001b[2J"},
      {"a\nb\r", "\"a\\u000ab\\u000d\"", "a\\u000ab\\u000d"},
      {"\x7f\xc2\x9b", "\"\\u007f\\u009b\"", "\\u007f\\u009b"},  // DEL, C1 CSI
      {"\xff\xfe", "\"\\xff\\xfe\"", "\\xff\\xfe"},
      {"\xe6\x8c", "\"\\xe6\\x8c\"", "\\xe6\\x8c"},                // cut short
      {"\xc0\xaf", "\"\\xc0\\xaf\"", "\\xc0\\xaf"},                // overlong
      {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\"", "\\xed\\xa0\\x80"},  // surrogate
      {"a\0b"sv, "\"a\\u0000b\"", "a\\u0000b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quoted(c.text), c.quoted);
    EXPECT_EQ(QuotedInFull(c.text), c.quoted);
    EXPECT_EQ(PrintableLine(c.text), c.printable);
  }
}

TEST(QuotedTextTest, OnlyQuotedCutsLongTexts) {
  const std::string path = "/home/engineer/" + std::string(80, 'x') + "/wall.json";
  // The path has 15 + 80 + 10 = 105 characters; the dots stand inside the closing quote.
  EXPECT_EQ(Quoted(path), "\"" + path.substr(0, 60) + "...\"");
  EXPECT_EQ(QuotedInFull(path), "\"" + path + "\"");
  EXPECT_EQ(PrintableLine(path), path);
  EXPECT_EQ(PrintableLine(path, 15), "/home/engineer/...");
  EXPECT_EQ(PrintableLine("\x1b\x1b", 1), "\\u001b...");  // cut after whole characters
}

}  // namespace
}  // namespace wallcheck::core
