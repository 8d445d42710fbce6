#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wallcheck::core {

// Where something stands in a JSON text, for the messages of the files read
// as JSON (design files, slope models): lines from 1, columns as bytes from
// the start of the line, from 1.
struct TextPlace {
  std::size_t line = 1;
  std::size_t column = 1;
};

// The place of the byte at `offset`.
TextPlace PlaceOf(std::string_view bytes, std::size_t offset);

// The place of a syntax error as the JSON parser counts it: `position` bytes
// read, the column the bytes read on the line so far (at least 1, at the very
// start of a line where nothing was read on it yet).
TextPlace PlaceAfter(std::string_view bytes, std::size_t position);

// The JSON parser's own explanation of a syntax error without its exception
// tag and position ("syntax error while parsing value - invalid literal; ...").
std::string ParserDetail(std::string_view what);

}  // namespace wallcheck::core
