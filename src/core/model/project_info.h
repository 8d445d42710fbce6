#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace wallcheck::core {

// Who checked which project: the calculation book's cover (计算书信息), kept
// in the design file's optional group "Project". Free text of the engineer's,
// UTF-8, one line each; no calculation reads it.
struct ProjectInfo {
  std::string name;      // 工程名称
  std::string number;    // 工程编号
  std::string designer;  // 计算
  std::string checker;   // 校对
  std::string approver;  // 审核

  // Every field empty: a design file then has no "Project" group.
  bool Empty() const;

  friend bool operator==(const ProjectInfo&, const ProjectInfo&) = default;
};

// The group's name in design files.
inline constexpr std::string_view kProjectGroup = "Project";

// The most characters (Unicode code points) a field holds.
inline constexpr std::size_t kMaxProjectTextCharacters = 200;

// One field of ProjectInfo: its key in the design file and its caption.
struct ProjectField {
  std::string_view name;   // "designer"
  std::string_view label;  // "计算"
  std::string ProjectInfo::*member;
};

// The five fields, in the order the file and the form list them.
std::span<const ProjectField> ProjectFields();

// nullptr when no field carries this exact name.
const ProjectField* FindProjectField(std::string_view name);

// What keeps a text out of a project field.
enum class ProjectTextProblem {
  kNone,
  kNotUtf8,           // bytes that are not UTF-8 (an unpaired surrogate included)
  kTooLong,           // more than kMaxProjectTextCharacters characters
  kControlCharacter,  // a line break, a tab or another control character (C0, DEL, C1)
};
ProjectTextProblem CheckProjectText(std::string_view text);

// The number of Unicode characters of valid UTF-8 text.
std::size_t Utf8Characters(std::string_view text);

}  // namespace wallcheck::core
