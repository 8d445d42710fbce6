#pragma once

#include <string>
#include <string_view>

namespace wallcheck {

// A text from outside (a file, an argument, a field) as a message quotes it:
// in double quotes, one printable line of valid UTF-8 whatever the bytes.
// `"` and `\` are escaped with a backslash, control characters (C0, DEL and
// C1) appear as \u001b, bytes that are not UTF-8 as \xNN. Texts longer than
// 60 characters are cut there and end in "...".
std::string Quoted(std::string_view text);

}  // namespace wallcheck
