#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace wallcheck::core {

// Why a file could not be written: the step that failed and the system's
// reason, errno of the failing call, for each program to word in its own
// language.
struct FileWriteError {
  enum class Step {
    kWrite,    // creating, writing or flushing the new bytes
    kReplace,  // putting them in the old file's place
  };
  Step step = Step::kWrite;
  int systemError = 0;
};

// The English wording: "cannot write NAME: No space left on device"; `name`
// as the message shows it, quoted.
std::string FileWriteErrorText(const FileWriteError& error, std::string_view name);

// A file replaced whole or not at all. Prepare writes the bytes to a
// temporary file in the target's folder and flushes them to disk; Commit
// renames it over the target and flushes the folder, so that the rename too
// survives a crash; without a commit the temporary file goes when the object
// does. Until the commit the old file is untouched. Where the system allows,
// the temporary file has no name before the commit, so that even a killed
// process leaves nothing behind; otherwise it is a hidden file
// ".NAME.PID.N" that an interrupting signal (INT, TERM, HUP, PIPE, QUIT)
// removes on its way out, unless the program ignores or handles that signal
// itself.
//
// A target that exists and is not a regular file (a device, a named pipe)
// cannot be replaced; Prepare writes to it directly and Commit does nothing.
// A symbolic link is followed: the file it points to is replaced, the link
// stays. File names are bytes, as the system has them.
//
// A write past the process's file-size limit fails with EFBIG like any other
// failed write, provided the program ignores SIGXFSZ (which would otherwise
// end it).
class AtomicFile {
 public:
  // Where the bytes wait for the commit: an unnamed file where the system
  // has one (O_TMPFILE), or always a named one, the way every system can.
  enum class TempFile {
    kUnnamedWherePossible,
    kNamed,
  };

  explicit AtomicFile(TempFile temp = TempFile::kUnnamedWherePossible) : temp_(temp) {}
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Everything that can be checked before the commit is: a name the folder
  // cannot hold fails here, not at the rename.
  [[nodiscard]] std::optional<FileWriteError> Prepare(const std::string& path,
                                                      std::string_view bytes);
  [[nodiscard]] std::optional<FileWriteError> Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard();

 private:
  bool OpenNamedTemp(mode_t mode);

  TempFile temp_;
  std::string target_;    // the file replaced, symbolic links resolved
  int fd_ = -1;           // the temporary file while it is open
  std::string tempPath_;  // its name, when it has one
  bool direct_ = false;   // written to a device or pipe in place
  bool prepared_ = false;
};

// Prepare and Commit in one.
[[nodiscard]] std::optional<FileWriteError> WriteFileAtomically(const std::string& path,
                                                                std::string_view bytes);

// Writes all of `bytes` to the open descriptor `fd`, again after an
// interruption; false with errno set when it cannot (EIO for a write that
// took nothing).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace wallcheck::core
