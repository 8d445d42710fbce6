#include "cli/png_file.h"

#include <png.h>

namespace wallcheck::cli {

// Through libpng's simplified API.
std::optional<std::string> EncodePng(const core::SketchCanvas& canvas,
                                     std::vector<unsigned char>& png) {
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

}  // namespace wallcheck::cli
