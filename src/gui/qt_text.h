#pragma once

#include <QString>
#include <string_view>

namespace wallcheck::gui {

// The core's UTF-8 text as a Qt string, embedded NULs and all.
inline QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace wallcheck::gui
