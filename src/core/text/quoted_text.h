#pragma once

#include <string>
#include <string_view>

namespace wallcheck::core {

// A text from outside (a file, an argument, a field) as a message quotes it:
// in double quotes, one printable line of valid UTF-8 whatever the bytes.
// `"` and `\` are escaped with a backslash, control characters (C0, DEL and
// C1) appear as \u001b, bytes that are not UTF-8 as \xNN. Texts longer than
// 60 characters are cut there and end in "...".
std::string Quoted(std::string_view text);

// As Quoted, but never cut: for file names, which a message names in full.
std::string QuotedInFull(std::string_view text);

// A whole message made one printable line of valid UTF-8: control characters
// (line ends included) as \u000a, bytes that are not UTF-8 as \xNN, all else
// as it is, quotes and backslashes included; cut after `maxCharacters`
// characters with "...". For the last step before a message leaves the
// program, whatever pieces it was built from.
std::string PrintableLine(std::string_view text,
                          std::size_t maxCharacters = std::string_view::npos);

}  // namespace wallcheck::core
