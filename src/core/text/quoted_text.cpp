#include "core/text/quoted_text.h"

#include <algorithm>
#include <cstdint>

namespace wallcheck::core {
namespace {

constexpr std::size_t kShownCharacters = 60;
constexpr char kHex[] = "0123456789abcdef";

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0: no
// overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
    min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
    min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
    min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80) {
      return 0;
    }
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// Appends the escaped text, at most `limit` characters of it and then "...";
// with `quoteMarks`, `"` and `\` are escaped as well.
void AppendEscaped(std::string& out, std::string_view text, std::size_t limit, bool quoteMarks) {
  std::size_t shown = 0;
  while (!text.empty()) {
    if (shown == limit) {
      out += "...";
      break;
    }
    char32_t code = 0;
    const std::size_t length = Utf8SequenceLength(text, code);
    if (length == 0) {
      const auto byte = static_cast<std::uint8_t>(text[0]);
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xFu];
      text.remove_prefix(1);
    } else {
      if (quoteMarks && (code == '"' || code == '\\')) {
        out += '\\';
        out += static_cast<char>(code);
      } else if (IsControl(code)) {
        out += "\\u00";
        out += kHex[code >> 4];
        out += kHex[code & 0xFu];
      } else {
        out.append(text.substr(0, length));
      }
      text.remove_prefix(length);
    }
    ++shown;
  }
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  AppendEscaped(quoted, text, kShownCharacters, true);
  quoted += '"';
  return quoted;
}

std::string QuotedInFull(std::string_view text) {
  std::string quoted = "\"";
  AppendEscaped(quoted, text, std::string_view::npos, true);
  quoted += '"';
  return quoted;
}

std::string PrintableLine(std::string_view text, std::size_t maxCharacters) {
  std::string line;
  line.reserve(std::min(text.size(), maxCharacters));
  AppendEscaped(line, text, maxCharacters, false);
  return line;
}

}  // namespace wallcheck::core
