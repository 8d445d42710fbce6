#include "cli/png_file.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace wallcheck {
namespace {

// libpng reports errors by longjmp, which must not cross a C++ object with a
// destructor: this function holds plain values only, and the message is
// copied into a fixed buffer before the jump.
struct PngWrite {
  char message[256] = "";
};

void OnPngError(png_structp png, png_const_charp text) {
  auto* write = static_cast<PngWrite*>(png_get_error_ptr(png));
  std::snprintf(write->message, sizeof write->message, "%s", text);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Returns false with `write.message` set (possibly empty) on failure.
bool EncodePng(std::FILE* file, const SketchCanvas& canvas, PngWrite& write) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &write, OnPngError, OnPngWarning);
  if (png == nullptr) {
    std::snprintf(write.message, sizeof write.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()),
               static_cast<png_uint_32>(canvas.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(canvas.width()) * 3;
  for (int y = 0; y < canvas.height(); ++y) {
    png_write_row(png, canvas.data() + stride * static_cast<std::size_t>(y));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::optional<std::string> WritePngFile(const std::string& path, const SketchCanvas& canvas) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return "--sketch: cannot write " + path + ": " + std::strerror(errno);
  }
  // Only a regular file is removed after a failed write; a device such as
  // /dev/full stays where it is.
  struct stat status {};
  const bool regular = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
  PngWrite write;
  errno = 0;
  const bool encoded = EncodePng(file, canvas, write);
  const int encodeErrno = errno;
  errno = 0;
  const bool flushed = std::fflush(file) == 0;
  const int flushErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (encoded && flushed && closed) {
    return std::nullopt;
  }
  if (regular) {
    std::remove(path.c_str());
  }
  const int reason = !encoded ? encodeErrno : flushErrno;
  std::string why = reason != 0 ? std::strerror(reason) : write.message;
  if (why.empty()) {
    why = "write error";
  }
  return "--sketch: cannot write " + path + ": " + why;
}

}  // namespace wallcheck
