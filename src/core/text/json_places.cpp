#include "core/text/json_places.h"

#include <algorithm>

namespace wallcheck::core {
namespace {

// The line of `offset` and the offset where that line starts.
TextPlace LineOf(std::string_view bytes, std::size_t offset, std::size_t& lineStart) {
  TextPlace place;
  lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (bytes[i] == '\n') {
      ++place.line;
      lineStart = i + 1;
    }
  }
  return place;
}

}  // namespace

TextPlace PlaceOf(std::string_view bytes, std::size_t offset) {
  offset = std::min(offset, bytes.size());
  std::size_t lineStart = 0;
  TextPlace place = LineOf(bytes, offset, lineStart);
  place.column = offset - lineStart + 1;
  return place;
}

TextPlace PlaceAfter(std::string_view bytes, std::size_t position) {
  position = std::min(position, bytes.size());
  std::size_t lineStart = 0;
  TextPlace place = LineOf(bytes, position, lineStart);
  place.column = std::max<std::size_t>(position - lineStart, 1);
  return place;
}

std::string ParserDetail(std::string_view what) {
  if (const auto tagEnd = what.find("] "); tagEnd != std::string_view::npos) {
    what.remove_prefix(tagEnd + 2);
  }
  if (what.starts_with("parse error")) {
    if (const auto colon = what.find(": "); colon != std::string_view::npos) {
      what.remove_prefix(colon + 2);
    }
  }
  return std::string(what);
}

}  // namespace wallcheck::core
