// The whole calculate command on 25 arbitrary doubles: the input is read as up
// to 25 values of 8 bytes in record order over the defaults (a short input
// changes the first fields only). Whatever the numbers, the report must keep
// its frame and every number in it must be printed the report's way; the
// values-only run must agree with the run that writes the text.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/legacy/calculation.h"
#include "core/model/design_case.h"
#include "core/model/wall_state.h"
#include "fuzz_check.h"

namespace {

using namespace wallcheck::core;

constexpr std::array<std::string_view, 5> kHeadings = {
    "一.参数计算::\r\n",      "\r\n二.抗倾覆稳定性计算:\r\n", "\r\n三.抗滑移稳定性计算:\r\n",
    "\r\n四.偏心距计算:\r\n", "\r\n五.承载力计算:\r\n",
};
constexpr std::string_view kProcessStart = "[计算过程]\r\n";
constexpr std::string_view kClosing = "\r\n....计算结束";

// Literal texts of the report that hold digits without being numbers: symbols
// with subscripts are handled by the scan; these are the rest.
// Each is long enough not to occur inside a printed number.
constexpr std::array<std::string_view, 7> kDigitLiterals = {
    "B1/2", "=1/6*", "rw=9.8", "e*9.8", "<0;取Ka=0", "Fk=0\r\n", "η=2*c",
};

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool IsAsciiLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// A digit right after a letter is a subscript (B1, x0, m2, α0), not a number.
bool IsSubscript(std::string_view text, std::size_t at) {
  if (at == 0) {
    return false;
  }
  return IsAsciiLetter(text[at - 1]) || (at >= 2 && text.substr(at - 2, 2) == "α");
}

// Every number of the text must read as FormatNumber prints: digits without
// a leading zero (or a single 0), ".", exactly three digits, no exponent.
void CheckNumbers(std::string text) {
  for (std::string_view literal : kDigitLiterals) {
    for (auto at = text.find(literal); at != std::string::npos; at = text.find(literal, at)) {
      text.replace(at, literal.size(), literal.size(), ' ');
    }
  }
  const std::string_view view = text;
  std::size_t at = 0;
  while (at < view.size()) {
    if (!IsDigit(view[at])) {
      ++at;
      continue;
    }
    if (IsSubscript(view, at)) {
      FUZZ_CHECK(at + 1 == view.size() || !IsDigit(view[at + 1]));
      ++at;
      continue;
    }
    const std::size_t begin = at;
    while (at < view.size() && IsDigit(view[at])) {
      ++at;
    }
    FUZZ_CHECK(at - begin <= 19);
    FUZZ_CHECK(at - begin == 1 || view[begin] != '0');
    FUZZ_CHECK(at + 4 <= view.size() && view[at] == '.');
    FUZZ_CHECK(IsDigit(view[at + 1]) && IsDigit(view[at + 2]) && IsDigit(view[at + 3]));
    at += 4;
    FUZZ_CHECK(at == view.size() || (!IsDigit(view[at]) && view[at] != '.' && view[at] != 'e'));
  }
}

void CheckFrame(const std::string& report, const WallState& state) {
  const std::string summary = state.InputSummary();
  FUZZ_CHECK(report.starts_with(summary));
  const std::string_view process = std::string_view(report).substr(summary.size());
  FUZZ_CHECK(process == state.processText());
  FUZZ_CHECK(process.starts_with(kProcessStart));
  FUZZ_CHECK(process.substr(kProcessStart.size()).starts_with(kHeadings[0]));
  FUZZ_CHECK(process.ends_with(kClosing));
  FUZZ_CHECK(process.find(kClosing) == process.size() - kClosing.size());

  std::size_t previous = 0;
  for (std::string_view heading : kHeadings) {
    const std::size_t at = process.find(heading);
    FUZZ_CHECK(at != std::string_view::npos && at >= previous);
    FUZZ_CHECK(process.find(heading, at + 1) == std::string_view::npos);
    previous = at;
  }
}

bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckValuesAgree(const DesignCase& input) {
  std::string text;
  const CalcValues withText = Calculate(input, &text);
  const CalcValues alone = CalculateValues(input);
  for (const CalcValueField& field : CalcValueFields()) {
    FUZZ_CHECK(SameValue(withText.*field.member, alone.*field.member));
  }
  FUZZ_CHECK(SameValue(withText.eOverB, alone.eOverB));
  FUZZ_CHECK(withText.overturningOk == alone.overturningOk);
  FUZZ_CHECK(withText.slidingOk == alone.slidingOk);
  FUZZ_CHECK(withText.eccentricityOk == alone.eccentricityOk);
  FUZZ_CHECK(!(withText.Ka < 0));
  FUZZ_CHECK(!(withText.e < 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DesignCase input;
  std::size_t offset = 0;
  for (const DesignField& field : DesignFields()) {
    if (offset + sizeof(double) > size) {
      break;
    }
    std::memcpy(&field.ref(input), data + offset, sizeof(double));
    offset += sizeof(double);
  }

  WallState state;
  state.SaveDesignCase(input);
  const CalcOutcome outcome = RunCalculation(state);
  FUZZ_CHECK(!outcome.refused);
  CheckFrame(outcome.text, state);
  CheckNumbers(outcome.text);

  // A second run from the same state gives the same bytes: nothing accumulates.
  FUZZ_CHECK(RunCalculation(state).text == outcome.text);

  CheckValuesAgree(input);
  return 0;
}
