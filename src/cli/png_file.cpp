#include "cli/png_file.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace wallcheck {
namespace {

// The canvas as PNG bytes, through libpng's simplified API: an 8-bit RGB
// image, rows as the canvas holds them.
std::optional<std::string> EncodePng(const SketchCanvas& canvas, std::vector<unsigned char>& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width());
  image.height = static_cast<png_uint_32>(canvas.height());
  image.format = PNG_FORMAT_RGB;
  const auto stride = static_cast<png_int_32>(canvas.width() * 3);
  png_alloc_size_t size = 0;
  // The first call measures, the second writes.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, canvas.data(), stride, nullptr) != 0) {
    png.resize(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, canvas.data(), stride, nullptr) !=
        0) {
      png.resize(size);
      return std::nullopt;
    }
  }
  std::string why = image.message[0] != '\0' ? image.message : "cannot encode the PNG";
  png_image_free(&image);
  return why;
}

}  // namespace

std::optional<std::string> WritePngFile(const std::string& path, const SketchCanvas& canvas) {
  std::vector<unsigned char> png;
  if (auto error = EncodePng(canvas, png)) {
    return "--sketch: cannot write " + path + ": " + *error;
  }
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return "--sketch: cannot write " + path + ": " + std::strerror(errno);
  }
  // Only a regular file is removed after a failed write; a device such as
  // /dev/full stays where it is.
  struct stat status {};
  const bool regular = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
  errno = 0;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  const bool flushed = written && std::fflush(file) == 0;
  const int reason = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && flushed && closed) {
    return std::nullopt;
  }
  if (regular) {
    std::remove(path.c_str());
  }
  return "--sketch: cannot write " + path + ": " +
         (reason != 0 ? std::strerror(reason) : "write error");
}

}  // namespace wallcheck
