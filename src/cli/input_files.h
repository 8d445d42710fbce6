#pragma once

#include <optional>
#include <string>

namespace wallcheck::cli {

// The name of an input in messages: "standard input" for "-", else the file
// name in quotes, escaped.
std::string InputName(const std::string& name);

// Opens an input named on the command line for reading: "-" is standard
// input (not closed by CloseInput). A folder is refused here rather than at
// its first read.
[[nodiscard]] std::optional<std::string> OpenInput(const std::string& name, int& fd);
void CloseInput(int fd);

// The whole of a case file, "-" for standard input, at most
// kMaxCaseFileBytes of it (a bigger one is not a case file, and /dev/zero
// must not be read forever). The error names the input and the reason.
[[nodiscard]] std::optional<std::string> ReadCaseInput(const std::string& name, std::string& bytes);

}  // namespace wallcheck::cli
