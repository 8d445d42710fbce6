#pragma once

#include <optional>
#include <string>

#include "core/section_sketch.h"

namespace wallcheck {

// Writes the canvas as an 8-bit RGB PNG. On failure no file is left behind
// and the message names the file and the reason.
[[nodiscard]] std::optional<std::string> WritePngFile(const std::string& path,
                                                      const SketchCanvas& canvas);

}  // namespace wallcheck
