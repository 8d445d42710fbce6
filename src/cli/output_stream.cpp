#include "cli/output_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wallcheck::cli {

OutputStream::OutputStream(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  buffer_.reserve(kChunk);
}

bool OutputStream::Write(std::string_view bytes) {
  if (failed()) {
    return false;
  }
  if (buffer_.size() + bytes.size() > kChunk) {
    if (!Flush()) {
      return false;
    }
    if (bytes.size() >= kChunk) {
      return WriteAll(bytes);  // a whole chunk or more needs no copy first
    }
  }
  buffer_.append(bytes);
  return true;
}

bool OutputStream::Flush() {
  if (failed()) {
    return false;
  }
  const bool written = WriteAll(buffer_);
  buffer_.clear();
  return written;
}

bool OutputStream::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) {
        continue;
      }
      error_ = errno;
      return false;
    }
    if (done == 0) {  // no progress and no reason: give up rather than spin
      error_ = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

std::string OutputStream::ErrorText() const {
  return "cannot write to " + name_ + ": " + std::strerror(error_);
}

}  // namespace wallcheck::cli
