#include "core/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace wallcheck::core {
namespace {

// The named temporary file that a fatal signal removes, while there is one.
// The program writes one file at a time; a second one prepared meanwhile is
// simply not covered.
char gTempPath[PATH_MAX];
volatile std::sig_atomic_t gTempRegistered = 0;

constexpr std::array kCleanupSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT};
std::array<struct sigaction, kCleanupSignals.size()> gOldActions;
std::array<bool, kCleanupSignals.size()> gInstalled;

extern "C" void RemoveTempAndDie(int signal) {
  if (gTempRegistered != 0) {
    ::unlink(gTempPath);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Only signals that would end the process anyway get the handler: one the
// caller ignores (SIGPIPE, say) stays ignored.
void RegisterTemp(const std::string& path) {
  if (path.size() >= sizeof gTempPath || gTempRegistered != 0) {
    return;
  }
  std::memcpy(gTempPath, path.c_str(), path.size() + 1);
  gTempRegistered = 1;
  for (std::size_t i = 0; i < kCleanupSignals.size(); ++i) {
    gInstalled[i] = false;
    struct sigaction current {};
    if (sigaction(kCleanupSignals[i], nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
      continue;
    }
    struct sigaction cleanup {};
    cleanup.sa_handler = RemoveTempAndDie;
    sigemptyset(&cleanup.sa_mask);
    gInstalled[i] = sigaction(kCleanupSignals[i], &cleanup, &gOldActions[i]) == 0;
  }
}

void UnregisterTemp() {
  if (gTempRegistered == 0) {
    return;
  }
  for (std::size_t i = 0; i < kCleanupSignals.size(); ++i) {
    if (gInstalled[i]) {
      sigaction(kCleanupSignals[i], &gOldActions[i], nullptr);
    }
  }
  gTempRegistered = 0;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The longest file name the folder takes.
std::size_t NameMax(const std::string& folder) {
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? static_cast<std::size_t>(max) : NAME_MAX;
}

// A hidden name beside the target: ".NAME.PID.N". The process id keeps
// programs apart, the count the files of one program; the caller creates the
// file exclusively and asks for the next name should one still be taken (a
// file left by a process that had this id before). NAME is cut short where
// the whole would not fit the folder, so that any name the folder can hold
// has a temporary name beside it.
std::string TempName(const std::string& target) {
  static unsigned long counter = 0;
  const std::string folder = FolderOf(target);
  const std::string tail = "." + std::to_string(::getpid()) + "." + std::to_string(++counter);
  std::string name = folder == "/" ? std::string() : folder;
  name += "/.";
  const std::string base = BaseName(target);
  const std::size_t room = std::min(NameMax(folder), std::size_t{PATH_MAX} - 1 - name.size());
  const std::size_t keep = room > tail.size() + 1 ? room - tail.size() - 1 : 0;
  name.append(base, 0, std::min(base.size(), keep));
  name += tail;
  return name;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      if (done == 0) {
        errno = EIO;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

AtomicFile::~AtomicFile() { Discard(); }

std::string FileWriteErrorText(const FileWriteError& error, std::string_view name) {
  return std::string(error.step == FileWriteError::Step::kReplace ? "cannot replace "
                                                                  : "cannot write ") +
         std::string(name) + ": " + std::strerror(error.systemError);
}

namespace {

FileWriteError WriteFailure(int reason) { return {FileWriteError::Step::kWrite, reason}; }

}  // namespace

std::optional<FileWriteError> AtomicFile::Prepare(const std::string& path, std::string_view bytes) {
  Discard();
  target_ = path;
  if (path.empty()) {
    return WriteFailure(ENOENT);
  }
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
      target_ = resolved;
      std::free(resolved);  // NOLINT(cppcoreguidelines-no-malloc): realpath's own buffer
    }
  }
  const bool exists = ::stat(target_.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) {
    return WriteFailure(EISDIR);
  }

  if (exists && !S_ISREG(status.st_mode)) {
    direct_ = true;
    const int fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      return WriteFailure(errno);
    }
    const bool written = WriteAll(fd, bytes);
    const int reason = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
      return WriteFailure(written ? errno : reason);
    }
    prepared_ = true;
    return std::nullopt;
  }

  // A name the folder cannot hold would fail only at the rename, after the
  // caller had taken the file for written.
  const std::string folder = FolderOf(target_);
  if (BaseName(target_).size() > NameMax(folder) || target_.size() >= PATH_MAX) {
    return WriteFailure(ENAMETOOLONG);
  }
  // A replaced file keeps its permissions; a new one gets the usual 0666
  // less the umask.
  const mode_t mode = exists ? (status.st_mode & 07777) : 0666;
#ifdef O_TMPFILE
  if (temp_ == TempFile::kUnnamedWherePossible && ::access("/proc/self/fd", X_OK) == 0) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  }
#endif
  if (fd_ < 0 && !OpenNamedTemp(mode)) {
    return WriteFailure(errno);
  }
  if (exists) {
    ::fchmod(fd_, mode);  // the umask would otherwise narrow it
  }
  if (!WriteAll(fd_, bytes) || ::fsync(fd_) != 0) {
    const int reason = errno;
    Discard();
    return WriteFailure(reason);
  }
  prepared_ = true;
  return std::nullopt;
}

bool AtomicFile::OpenNamedTemp(mode_t mode) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string name = TempName(target_);
    fd_ = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      tempPath_ = std::move(name);
      RegisterTemp(tempPath_);
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

std::optional<FileWriteError> AtomicFile::Commit() {
  if (!prepared_) {
    return WriteFailure(EINVAL);
  }
  if (direct_) {
    prepared_ = false;
    return std::nullopt;
  }
  if (tempPath_.empty()) {
    // Give the unnamed file a name beside the target, then move it over.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (unsigned attempt = 0; attempt < 100 && tempPath_.empty(); ++attempt) {
      std::string name = TempName(target_);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        tempPath_ = std::move(name);
      } else if (errno != EEXIST) {
        break;
      }
    }
    if (tempPath_.empty()) {
      const int reason = errno;
      Discard();
      return WriteFailure(reason);
    }
  }
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
    const int reason = errno;
    Discard();
    return FileWriteError{FileWriteError::Step::kReplace, reason};
  }
  tempPath_.clear();
  UnregisterTemp();
  ::close(fd_);
  fd_ = -1;
  prepared_ = false;
  // The rename itself reaches the disk with the folder. It has happened
  // whatever this says: the new file is in place.
  const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return std::nullopt;
}

void AtomicFile::Discard() {
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
    UnregisterTemp();
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  prepared_ = false;
  direct_ = false;
}

std::optional<FileWriteError> WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file;
  if (auto error = file.Prepare(path, bytes)) {
    return error;
  }
  return file.Commit();
}

}  // namespace wallcheck::core
