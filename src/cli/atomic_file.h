#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wallcheck::cli {

// A file replaced whole or not at all. Prepare writes the bytes to a
// temporary file in the target's folder and flushes them to disk; Commit
// renames it over the target; without a commit the temporary file goes when
// the object does. Until the commit the old file is untouched. Where the
// system allows, the temporary file has no name before the commit, so that
// even a killed process leaves nothing behind; otherwise it is a hidden file
// ".NAME.XXXXXX" that an interrupting signal (INT, TERM, HUP, PIPE, QUIT)
// removes on its way out.
//
// A target that exists and is not a regular file (a device, a pipe) cannot be
// replaced; Prepare writes to it directly and Commit does nothing. A symbolic
// link is followed: the file it points to is replaced, the link stays.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The error names the file and the reason.
  [[nodiscard]] std::optional<std::string> Prepare(const std::string& path, std::string_view bytes);
  [[nodiscard]] std::optional<std::string> Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard();

 private:
  std::string Failure(std::string_view what, int reason) const;

  std::string path_;      // as given, for messages
  std::string target_;    // the file replaced, symbolic links resolved
  int fd_ = -1;           // the temporary file while it is open
  std::string tempPath_;  // its name, when it has one
  bool direct_ = false;   // written to a device or pipe in place
  bool prepared_ = false;
};

}  // namespace wallcheck::cli
