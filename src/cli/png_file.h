#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/drawing/section_sketch.h"

namespace wallcheck::cli {

// The canvas as the bytes of an 8-bit RGB PNG file, rows as the canvas holds
// them. Fails only when libpng does (out of memory).
[[nodiscard]] std::optional<std::string> EncodePng(const core::SketchCanvas& canvas,
                                                   std::vector<unsigned char>& png);

}  // namespace wallcheck::cli
