#include "cli/outputs.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/calculation.h"

namespace wallcheck {
namespace {

// Shortest text that reads back as the same double; "inf", "-inf" and "nan"
// for the values that are not finite (a NaN's sign means nothing).
char* PutNumber(char* at, char* end, double value) {
  if (std::isnan(value)) {
    value = std::numeric_limits<double>::quiet_NaN();
  }
  return std::to_chars(at, end, value).ptr;
}

}  // namespace

std::string ValuesJson(const DesignCase& designCase, const CalcValues& values) {
  using Json = nlohmann::ordered_json;
  Json input = Json::object();
  for (const DesignField& field : DesignFields()) {
    input[std::string(field.name)] = field.get(designCase);
  }
  Json working = Json::object();
  for (const CalcValueField& field : CalcValueFields()) {
    working[std::string(field.name)] = values.*field.member;  // dumped as null when not finite
  }
  const Json checks = {{"overturning", values.overturningOk},
                       {"sliding", values.slidingOk},
                       {"eccentricity", values.eccentricityOk}};
  const Json result = {{"input", input}, {"values", working}, {"checks", checks}};
  return result.dump(2) + "\n";
}

void WriteSweep(const DesignCase& base, const std::vector<SweepRange>& ranges,
                const std::function<void(std::string_view)>& write) {
  std::string header;
  for (const SweepRange& range : ranges) {
    header += range.field->name;
    header += ',';
  }
  header += "Kt,Ks,e/b,Pkmax,Pkmin,fa,overturning,sliding,eccentricity\n";
  write(header);
  if (ranges.empty()) {
    return;
  }

  // A row is at most (fields + 6) numbers of 24 characters and 3 verdicts;
  // the buffer is flushed whenever one more row might not fit.
  constexpr std::size_t kChunk = 1 << 16;
  const std::size_t maxRow = (ranges.size() + 6) * 25 + 6 + 1;
  std::vector<char> buffer(kChunk + maxRow);
  char* const begin = buffer.data();
  char* const limit = begin + kChunk;
  char* const end = begin + buffer.size();
  char* at = begin;

  DesignCase designCase = base;
  std::vector<std::size_t> index(ranges.size(), 0);
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    ranges[k].field->ref(designCase) = ranges[k].values[0];
  }
  // The outer fields change once in many rows: their text is kept and
  // rebuilt only when one of them moves.
  const std::size_t inner = ranges.size() - 1;
  std::string outerText;
  const auto formatOuter = [&] {
    outerText.clear();
    char number[32];
    for (std::size_t k = 0; k < inner; ++k) {
      outerText.append(number,
                       PutNumber(number, number + sizeof number, ranges[k].values[index[k]]));
      outerText += ',';
    }
  };
  formatOuter();
  while (true) {
    const CalcValues v = CalculateValues(designCase);
    at = std::copy(outerText.begin(), outerText.end(), at);
    at = PutNumber(at, end, ranges[inner].values[index[inner]]);
    *at++ = ',';
    for (const double value : {v.Kt, v.Ks, v.eOverB, v.Pkmax, v.Pkmin, v.fa}) {
      at = PutNumber(at, end, value);
      *at++ = ',';
    }
    *at++ = v.overturningOk ? '1' : '0';
    *at++ = ',';
    *at++ = v.slidingOk ? '1' : '0';
    *at++ = ',';
    *at++ = v.eccentricityOk ? '1' : '0';
    *at++ = '\n';
    if (at >= limit) {
      write(std::string_view(begin, static_cast<std::size_t>(at - begin)));
      at = begin;
    }

    // Next combination: the last range turns fastest, like nested loops in
    // the order the ranges were given.
    std::size_t k = ranges.size();
    while (k > 0) {
      --k;
      if (++index[k] < ranges[k].values.size()) {
        ranges[k].field->ref(designCase) = ranges[k].values[index[k]];
        if (k < inner) {
          formatOuter();
        }
        break;
      }
      index[k] = 0;
      ranges[k].field->ref(designCase) = ranges[k].values[0];
      if (k == 0) {
        write(std::string_view(begin, static_cast<std::size_t>(at - begin)));
        return;
      }
    }
  }
}

std::optional<std::string> Utf8ToGb18030(std::string_view utf8, std::string& out) {
  iconv_t converter = iconv_open("GB18030", "UTF-8");
  // iconv_open reports failure as (iconv_t)-1.
  const auto failed = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  if (converter == failed) {
    return std::string("no GB18030 converter on this system: ") + std::strerror(errno);
  }
  // GB18030 needs at most four bytes per character, UTF-8 at least one.
  std::string converted(utf8.size() * 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* to = converted.data();
  std::size_t toLeft = converted.size();
  const std::size_t done = iconv(converter, &in, &inLeft, &to, &toLeft);
  const int reason = errno;
  iconv_close(converter);
  if (done == static_cast<std::size_t>(-1)) {
    return "cannot convert the report to GB18030 at byte " + std::to_string(utf8.size() - inLeft) +
           ": " + std::strerror(reason);
  }
  converted.resize(converted.size() - toLeft);
  out = std::move(converted);
  return std::nullopt;
}

}  // namespace wallcheck
