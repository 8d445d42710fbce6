#include "cli/input_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/case_file.h"
#include "core/quoted_text.h"

namespace wallcheck::cli {

std::string InputName(const std::string& name) {
  return name == "-" ? std::string("standard input") : core::QuotedInFull(name);
}

std::optional<std::string> OpenInput(const std::string& name, int& fd) {
  if (name == "-") {
    fd = STDIN_FILENO;
    return std::nullopt;
  }
  fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    return "cannot open " + InputName(name) + ": " + std::strerror(errno);
  }
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    return "cannot read " + InputName(name) + ": " + std::strerror(EISDIR);
  }
  return std::nullopt;
}

void CloseInput(int fd) {
  if (fd != STDIN_FILENO) {
    ::close(fd);
  }
}

std::optional<std::string> ReadCaseInput(const std::string& name, std::string& bytes) {
  int fd = -1;
  if (auto error = OpenInput(name, fd)) {
    return error;
  }
  std::string content;
  char chunk[65536];
  std::optional<std::string> error;
  while (true) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      error = "cannot read " + InputName(name) + ": " + std::strerror(errno);
      break;
    }
    if (got == 0) {
      break;
    }
    content.append(chunk, static_cast<std::size_t>(got));
    if (content.size() > core::kMaxCaseFileBytes) {
      error = "cannot read " + InputName(name) + ": larger than " +
              std::to_string(core::kMaxCaseFileBytes) + " bytes, not a case file";
      break;
    }
  }
  CloseInput(fd);
  if (!error) {
    bytes = std::move(content);
  }
  return error;
}

}  // namespace wallcheck::cli
