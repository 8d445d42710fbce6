#include "core/text/report_lines.h"

namespace wallcheck::core {

std::string Join(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) {
    size += piece.size();
  }
  std::string text;
  text.reserve(size);
  for (std::string_view piece : pieces) {
    text += piece;
  }
  return text;
}

}  // namespace wallcheck::core
