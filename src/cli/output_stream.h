#pragma once

#include <string>
#include <string_view>

namespace wallcheck::cli {

// A file descriptor written through a buffer of kChunk bytes. The first
// failed write is kept: nothing more is written after it, so that a long
// sweep or batch stops as soon as its output cannot go anywhere (a full disk,
// a closed pipe with SIGPIPE ignored) instead of computing to the end.
class OutputStream {
 public:
  static constexpr std::size_t kChunk = std::size_t{1} << 16;

  OutputStream(int fd, std::string name);

  // False once any write has failed; buffered bytes go out a chunk at a time.
  bool Write(std::string_view bytes);
  // Writes out everything buffered.
  bool Flush();

  bool failed() const { return error_ != 0; }
  // "cannot write to standard output: No space left on device".
  std::string ErrorText() const;

 private:
  bool WriteAll(std::string_view bytes);

  int fd_;
  std::string name_;
  std::string buffer_;
  int error_ = 0;  // errno of the failed write, 0 while none failed
};

}  // namespace wallcheck::cli
