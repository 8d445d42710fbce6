/*
 * Opens, reads and names the inputs given on the command line, where "-" stands for standard
 * input. OpenInput and CloseInput pair up around a raw descriptor, and CancellableInput reads from
 * such a descriptor in a way that Cancel can interrupt. The Load functions instead read an input
 * whole and hand the bytes to a core parser, stopping at the first error. The message functions
 * put the option's name before such an error.
 */
#include "cli/input_files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/text/quoted_text.h"

namespace wallcheck::cli {

std::string InputName(const std::string& name) {
  return name == "-" ? std::string("standard input") : core::QuotedInFull(name);
}

std::optional<std::string> OpenInput(const std::string& name, int& fd) {
  if (name == "-") {
    fd = STDIN_FILENO;
    return std::nullopt;
  }
  // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a terminal
  // opened by name from becoming the controlling one.
  fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    return "cannot open " + InputName(name) + ": " + std::strerror(errno);
  }
  struct stat status {};
  // Opening a directory for reading succeeds, and only read() would fail; this reports it at once.
  // A failing fstat is not an error here.
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    return "cannot read " + InputName(name) + ": " + std::strerror(EISDIR);
  }
  return std::nullopt;
}

// Standard input was not opened by OpenInput, so it stays open.
void CloseInput(int fd) {
  if (fd != STDIN_FILENO) {
    ::close(fd);
  }
}

CancellableInput::CancellableInput(int fd) : fd_(fd) {
  // Without the pipe the object still reads, but Cancel cannot wake a read that is already
  // waiting.
  if (::pipe2(wake_, O_CLOEXEC) != 0) {
    wake_[0] = wake_[1] = -1;
  }
}

// Closes the wake pipe only; the input descriptor remains the caller's to close.
CancellableInput::~CancellableInput() {
  if (wake_[0] >= 0) {
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
}

// Waits for the input or the wake pipe, whichever comes first. A cancelled read returns 0, so the
// caller sees an ordinary end of the stream.
long CancellableInput::Read(char* buffer, std::size_t size) {
  if (cancelled_) {
    return 0;
  }
  if (wake_[0] >= 0) {
    // Any event on the input, an error or a hang-up included, is left to
    // read() to report.
    pollfd waits[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      return -1;  // EINTR is retried by the caller
    }
    // Checked before the input, so a cancel wins even when data is ready too. The byte is never
    // taken out, so the pipe stays readable.
    if (waits[1].revents != 0) {
      return 0;
    }
  }
  return ::read(fd_, buffer, size);
}

void CancellableInput::Cancel() {
  // The exchange lets only the first call write; later ones return at once.
  if (cancelled_.exchange(true) || wake_[1] < 0) {
    return;
  }
  const char wake = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake_[1], &wake, 1);
}

namespace {

// A script hands its input over as it likes: "-", /dev/stdin, a named pipe,
// a shell's <(...). A command line has no window to freeze while it waits.
std::optional<core::CaseFileError> ReadInputBytes(const std::string& name, std::string& bytes) {
  return name == "-" ? core::ReadCaseStream(STDIN_FILENO, bytes)
                     : core::ReadCaseFileBytes(name, bytes, core::CaseFileSource::kStreamsToo);
}

}  // namespace

bool NamesStandardInput(const std::string& name) {
  struct stat named {};
  struct stat input {};
  // Equal device and inode numbers mean the same file under any name, such as /dev/stdin or a
  // redirected file's own path. If either lookup fails the answer is false.
  return ::stat(name.c_str(), &named) == 0 && ::fstat(STDIN_FILENO, &input) == 0 &&
         named.st_dev == input.st_dev && named.st_ino == input.st_ino;
}

std::optional<core::CaseFileError> LoadCaseInput(const std::string& name,
                                                 core::DesignCase& designCase) {
  std::string bytes;
  // A failed read returns before parsing, leaving the caller's case untouched.
  if (auto error = ReadInputBytes(name, bytes)) {
    return error;
  }
  return core::ParseCaseFile(bytes, designCase);
}

std::optional<std::string> LoadSlopeModelInput(const std::string& name, core::SlopeModel& model) {
  std::string bytes;
  if (auto error = ReadInputBytes(name, bytes)) {
    // A read error's text gets the input's name through CaseFileErrorText; the parser's message
    // below has the name put before it here.
    return "--model: " + core::CaseFileErrorText(*error, InputName(name));
  }
  if (auto error = core::ReadSlopeModelFile(bytes, model)) {
    return "--model " + InputName(name) + ": " + *error;
  }
  return std::nullopt;
}

std::optional<core::CaseFileError> LoadGroundInput(const std::string& name, core::Ground& ground) {
  std::string bytes;
  if (auto error = ReadInputBytes(name, bytes)) {
    return error;
  }
  return core::ParseGroundFile(bytes, ground);
}

namespace {

std::string InputMessage(std::string_view option, const std::string& name,
                         const core::CaseFileError& error) {
  const std::string text = core::CaseFileErrorText(error, InputName(name));
  // An error about the file itself follows a colon, any other follows a blank.
  return std::string(option) + (error.AboutTheFile() ? ": " : " ") + text;
}

}  // namespace

std::string CaseInputMessage(const std::string& name, const core::CaseFileError& error) {
  return InputMessage("--case", name, error);
}

std::string GroundInputMessage(const std::string& name, const core::CaseFileError& error) {
  return InputMessage("--ground", name, error);
}

}  // namespace wallcheck::cli
