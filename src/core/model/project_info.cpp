#include "core/model/project_info.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace wallcheck::core {
namespace {

constexpr ProjectField kProjectFields[] = {
    {"name", "工程名称", &ProjectInfo::name},     {"number", "工程编号", &ProjectInfo::number},
    {"designer", "计算", &ProjectInfo::designer}, {"checker", "校对", &ProjectInfo::checker},
    {"approver", "审核", &ProjectInfo::approver},
};

// The code point starting at text[at], and its length in bytes; nullopt
// where the bytes are not well-formed UTF-8 (overlong forms, surrogates and
// values past U+10FFFF included).
std::optional<std::pair<char32_t, std::size_t>> DecodeAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) {
    return std::pair{char32_t{lead}, std::size_t{1}};
  }
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (at + length > text.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0u) != 0x80u) {
      return std::nullopt;
    }
    code = (code << 6) | (byte(at + i) & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  return std::pair{code, length};
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

}  // namespace

bool ProjectInfo::Empty() const {
  return std::all_of(std::begin(kProjectFields), std::end(kProjectFields),
                     [this](const ProjectField& field) { return (this->*field.member).empty(); });
}

std::span<const ProjectField> ProjectFields() { return kProjectFields; }

const ProjectField* FindProjectField(std::string_view name) {
  for (const ProjectField& field : kProjectFields) {
    if (field.name == name) {
      return &field;
    }
  }
  return nullptr;
}

ProjectTextProblem CheckProjectText(std::string_view text) {
  std::size_t characters = 0;
  bool control = false;
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = DecodeAt(text, at);
    if (!decoded) {
      return ProjectTextProblem::kNotUtf8;
    }
    control = control || IsControl(decoded->first);
    at += decoded->second;
    ++characters;
  }
  if (characters > kMaxProjectTextCharacters) {
    return ProjectTextProblem::kTooLong;
  }
  return control ? ProjectTextProblem::kControlCharacter : ProjectTextProblem::kNone;
}

std::size_t Utf8Characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<std::uint8_t>(byte) & 0xC0u) != 0x80u;
  }));
}

}  // namespace wallcheck::core
