#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

#include "core/model/design_case.h"

namespace wallcheck::gui {

enum class TextEncoding {
  Utf8,
  Gb18030,
};

// The report box's text as a file: CR LF line ends, as the report has them,
// in UTF-8 (no byte-order mark) or GB18030, the superset of code page 936.
// nullopt when the encoder is missing.
std::optional<QByteArray> ReportFileBytes(const QString& boxText, TextEncoding encoding);

// The largest side of an exported sketch, in pixels.
inline constexpr int kMaxSketchSide = 4000;

// The panel's sketch of `section` at `size` pixels (the panel's own drawing:
// black ground, green wall, red ground lines) as PNG bytes.
QByteArray SketchPng(const core::WallSection& section, QSize size);

// The dimensioned drawing of the calculation book as SVG bytes, its size in
// mm at the drawing's scale; empty when the section has no shape to draw.
QByteArray SectionSvg(const core::WallSection& section);

}  // namespace wallcheck::gui
