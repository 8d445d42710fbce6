#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wallcheck::cli {

// What wallcheck-cli is asked to do: the word after the program name, or none
// for the report of one case.
enum class Command {
  kCheck,
  kSweep,
  kBatch,
  kSolve,
  kOptimize,
  kSlope,
  kHelp,
  kVersion,
};

// The arguments as given, each checked for its form only: the values
// (fields, numbers, ranges, files) are read later by their own readers.
struct CommandLine {
  Command command = Command::kCheck;
  std::optional<std::string> caseFile;    // "-" is standard input
  std::optional<std::string> groundFile;  // the ground behind the wall; "-" is standard input
  std::vector<std::string> settings;      // NAME=VALUE, in order
  // report, json or standard for a check; json or csv for a batch; text or
  // json for solve, optimize and slope. Empty: the command's default.
  std::string format;
  std::string encoding = "utf-8";
  std::optional<std::string> sketchFile;
  std::optional<std::string> panel;
  std::vector<std::string> varies;        // sweep, optimize: NAME=FROM:TO:STEP, in order
  bool standard = false;                  // sweep and solve: the standard check
  bool noStandard = false;                // batch: leave the standard check out
  std::optional<std::string> batchInput;  // batch: FILE, "-" or none for standard input
  std::optional<std::string> jobs;        // batch, optimize: threads, as given; none for one a core
  std::optional<std::string> solveFor;    // solve: NAME
  std::optional<std::string> solveRange;  // solve: FROM:TO
  std::optional<std::string> slopeModel;  // slope: FILE, "-" is standard input
};

// Reads the arguments after the program name. Options take their value as
// the next argument or after '=' (--set=B3=1200), and -j, the short --jobs,
// as the next argument or right after it (-j4); each command accepts its own
// options, after its word. On an error `line` is unspecified and the
// message says what is wrong.
[[nodiscard]] std::optional<std::string> ParseCommandLine(std::span<const std::string_view> args,
                                                          CommandLine& line);

// The --help text: usage, options, commands, the field names and the exit
// statuses. The manual page is made from it.
std::string HelpText();

// The --version text, one line.
std::string VersionText();

}  // namespace wallcheck::cli
