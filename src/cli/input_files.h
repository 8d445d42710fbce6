#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

#include "core/files/case_file.h"
#include "core/model/design_case.h"
#include "core/slope/slope_model.h"

namespace wallcheck::cli {

// The name of an input in messages: "standard input" for "-", else the file
// name in quotes, escaped.
std::string InputName(const std::string& name);

// Opens a batch's input named on the command line for reading: "-" is
// standard input (not closed by CloseInput). Lines may come from a pipe; a
// folder is refused here rather than at its first read.
[[nodiscard]] std::optional<std::string> OpenInput(const std::string& name, int& fd);
void CloseInput(int fd);

// Reads of a descriptor that another thread can end, also while one waits
// for input from a pipe or a terminal: after Cancel() a read returns 0, the
// end. A batch whose output failed stops so, rather than waiting on a
// producer that may never write again. Where no pipe to wake a read can be
// made (out of descriptors), Cancel ends only the reads after it.
class CancellableInput {
 public:
  explicit CancellableInput(int fd);
  ~CancellableInput();
  CancellableInput(const CancellableInput&) = delete;
  CancellableInput& operator=(const CancellableInput&) = delete;

  // As ::read: the count, 0 at the end (or once cancelled), -1 with errno.
  long Read(char* buffer, std::size_t size);
  void Cancel();

 private:
  int fd_;
  int wake_[2] = {-1, -1};  // Cancel writes a byte that ends a waiting poll
  std::atomic<bool> cancelled_{false};
};

// Applies the case file `name` to `designCase`: at most kMaxCaseFileBytes of
// a regular file, a named pipe or a character device (/dev/stdin, a shell's
// <(...)), the last two read to their end as "-", standard input, is; a
// folder, a block device or a socket is refused without blocking.
// Whether the file `name` is this process's standard input under another
// name (/dev/stdin, /proc/self/fd/0): the same file, or the same pipe.
bool NamesStandardInput(const std::string& name);

[[nodiscard]] std::optional<core::CaseFileError> LoadCaseInput(const std::string& name,
                                                               core::DesignCase& designCase);

// The slope model file `name` ("-": standard input), read as a case file is,
// then as a slope model. The error is the whole message:
// "--model: cannot open NAME: ...", "--model NAME: line 3, column 8: ...".
[[nodiscard]] std::optional<std::string> LoadSlopeModelInput(const std::string& name,
                                                             core::SlopeModel& model);

// The message of `--case NAME` refused: "--case: cannot open NAME: ..." for
// the file, "--case NAME: line 3, column 8: ..." for its text.
std::string CaseInputMessage(const std::string& name, const core::CaseFileError& error);

// The ground file `name` (`--ground`), read as a case file is, then as the
// group "Ground" alone (core::ParseGroundFile).
[[nodiscard]] std::optional<core::CaseFileError> LoadGroundInput(const std::string& name,
                                                                 core::Ground& ground);

// The message of `--ground NAME` refused, worded as CaseInputMessage.
std::string GroundInputMessage(const std::string& name, const core::CaseFileError& error);

}  // namespace wallcheck::cli
