#include "core/files/case_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "core/model/number_field.h"
#include "core/text/json_places.h"
#include "core/text/quoted_text.h"

namespace wallcheck::core {
namespace {

using Json = nlohmann::json;
using Error = CaseFileError;

// What the parser's explanation says, in parts. nlohmann-json words its
// syntax errors as "syntax error while parsing CONTEXT - PROBLEM[; expected
// TOKEN]", PROBLEM being "unexpected TOKEN" or the lexer's own message.
void ClassifySyntax(std::string_view detail, Error& error) {
  const auto has = [detail](std::string_view part) {
    return detail.find(part) != std::string_view::npos;
  };
  using Syntax = Error::Syntax;
  if (has("unexpected end of input")) {
    error.syntax = Syntax::kUnexpectedEnd;
  } else if (has("missing closing quote")) {
    error.syntax = Syntax::kUnclosedString;
  } else if (has("control character")) {
    error.syntax = Syntax::kControlCharacter;
  } else if (has("ill-formed UTF-8")) {
    error.syntax = Syntax::kInvalidUtf8;
  } else if (has("invalid string")) {
    error.syntax = Syntax::kInvalidEscape;
  } else if (has("invalid number")) {
    error.syntax = Syntax::kInvalidNumber;
  } else if (has("- unexpected ")) {
    error.syntax = Syntax::kUnexpectedToken;
  } else {
    error.syntax = Syntax::kInvalidLiteral;  // "invalid literal", "invalid BOM"
  }
  struct Token {
    std::string_view name;
    Error::Expected expected;
  };
  constexpr Token kExpected[] = {
      {"'[', '{', or a literal", Error::Expected::kValue},
      {"string literal", Error::Expected::kKey},
      {"':'", Error::Expected::kColon},
      {"'}'", Error::Expected::kCommaOrBrace},
      {"end of input", Error::Expected::kEnd},
  };
  constexpr std::string_view kMarker = "; expected ";
  if (const auto at = detail.rfind(kMarker); at != std::string_view::npos) {
    const std::string_view name = detail.substr(at + kMarker.size());
    for (const Token& token : kExpected) {
      if (name == token.name) {
        error.expected = token.expected;
      }
    }
  } else if (error.syntax == Syntax::kUnexpectedToken || error.syntax == Syntax::kUnexpectedEnd) {
    error.expected = Error::Expected::kValue;
  }
}

// Length of the JSON number at the start of `text`:
// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, as the parser reads one; 0
// when there is none (the parser then stops with an error).
std::size_t NumberLength(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t first = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      ++i;
    }
    return i > first;
  };
  if (i < text.size() && text[i] == '-') {
    ++i;
  }
  if (i < text.size() && text[i] == '0') {
    ++i;
  } else if (!digits()) {
    return 0;
  }
  if (i + 1 < text.size() && text[i] == '.') {
    const std::size_t dot = i++;
    if (!digits()) {
      return dot;
    }
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    const std::size_t mark = i++;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      ++i;
    }
    if (!digits()) {
      return mark;
    }
  }
  return i;
}

// The group of that name, looked for among the fields' groups.
std::optional<FieldGroup> FindGroup(std::string_view name) {
  for (const DesignField& field : DesignFields()) {
    if (GroupName(field.group) == name) {
      return field.group;
    }
  }
  return std::nullopt;
}

struct Token {
  std::size_t start = 0;
  std::size_t end = 0;
};

// The tokens that give the parser's events, in order: strings (keys and
// values), numbers, literals and brackets; ':' and ',' give none. Tokens the
// parser accepts are found here exactly as it reads them, so while its events
// last, event i is token i; what follows the first bad token never matters,
// as the parser stops there.
std::vector<Token> EventTokens(std::string_view bytes) {
  std::vector<Token> tokens;
  std::size_t i = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // a byte-order mark
  while (i < bytes.size()) {
    const char ch = bytes[i];
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == ':' || ch == ',') {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    if (ch == '"') {
      bool escaped = false;
      while (end < bytes.size() && (escaped || bytes[end] != '"')) {
        escaped = !escaped && bytes[end] == '\\';
        ++end;
      }
      end = std::min(end + 1, bytes.size());
    } else if (ch == '-' || (ch >= '0' && ch <= '9')) {
      end = i + std::max<std::size_t>(NumberLength(bytes.substr(i)), 1);
    } else if (ch >= 'a' && ch <= 'z') {
      for (const std::string_view literal : {"true", "false", "null"}) {
        if (bytes.substr(i).starts_with(literal)) {
          end = i + literal.size();
        }
      }
    }
    tokens.push_back({i, end});
    i = end;
  }
  return tokens;
}

// Walks the parser's events and writes each field as soon as its number is
// read. Depth is bounded at two objects, so nesting in a hostile file costs
// nothing: the first value that does not fit the shape stops the parse.
class CaseReader {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;
  using Found = Error::Found;

  CaseReader(std::string_view bytes, DesignCase& designCase)
      : bytes_(bytes), tokens_(EventTokens(bytes)), designCase_(designCase) {}

  const std::optional<Error>& error() const { return error_; }

  bool null() {
    Take();
    return WrongValue(Found::kNull);
  }
  bool boolean(bool value) {
    Take();
    return WrongValue(value ? Found::kTrue : Found::kFalse);
  }
  // The parser's own conversions are not used: each number's text goes
  // through the rule of a form's field, so that a case file and a form agree
  // to the bit (the parser reads -0 as the integer 0, for one).
  bool number_integer(number_integer_t) { return Number(); }
  bool number_unsigned(number_unsigned_t value) {
    if (expect_ == Expect::kVersion) {
      const std::string_view text = Take();
      expect_ = Expect::kField;
      if (value != static_cast<number_unsigned_t>(kCaseFormatVersion)) {
        Error error = At(Error::Kind::kWrongVersion);
        error.value = text;
        return Fail(std::move(error));
      }
      return true;
    }
    return Number();
  }
  bool number_float(number_float_t, const string_t&) { return Number(); }
  bool string(string_t& text) {
    Take();
    if (projectField_ != nullptr) {
      return ProjectText(text);
    }
    if (expect_ == Expect::kFormat) {
      expect_ = Expect::kField;
      if (text != kCaseFormat) {
        Error error = At(Error::Kind::kWrongFormat);
        error.found = Found::kText;
        error.value = text;
        return Fail(std::move(error));
      }
      return true;
    }
    return WrongValue(Found::kText, text);
  }
  bool binary(binary_t&) { return WrongValue(Found::kNothing); }
  bool start_array(std::size_t) {
    Take();
    return WrongValue(Found::kArray);
  }
  bool end_array() { return false; }

  bool start_object(std::size_t) {
    Take();
    if (expect_ != Expect::kField) {
      return WrongValue(Found::kObject);
    }
    if (depth_ == 0 || (depth_ == 1 && group_ && field_ == nullptr)) {
      ++depth_;
      return true;
    }
    if (depth_ == 1 && project_ == Project::kExpected) {
      ++depth_;
      project_ = Project::kInside;
      return true;
    }
    return WrongValue(Found::kObject);
  }

  bool end_object() {
    Take();
    --depth_;
    if (depth_ == 1) {
      group_.reset();
      project_ = Project::kOutside;
    }
    return true;
  }

  bool key(string_t& name) {
    Take();
    if (depth_ == 1) {
      return TopLevelKey(name);
    }
    if (project_ == Project::kInside) {
      return ProjectKey(name);
    }
    const DesignField* field = FindDesignField(name);
    if (field == nullptr) {
      Error error = At(Error::Kind::kUnknownField);
      error.name = name;
      error.group = GroupName(*group_);
      return Fail(std::move(error));
    }
    if (field->group != *group_) {
      Error error = At(Error::Kind::kFieldOfOtherGroup);
      error.name = name;
      error.group = GroupName(*group_);
      error.ownGroup = GroupName(field->group);
      return Fail(std::move(error));
    }
    return ExpectField(field);
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // A number too large for a double is valid JSON that the parser will not
    // convert; it is a number like any other here, and the field rule says
    // what is wrong with it.
    if (e.id == 406) {
      Number();
      return false;
    }
    Error error;
    error.kind = Error::Kind::kSyntax;
    const TextPlace place = PlaceAfter(bytes_, position);
    error.line = place.line;
    error.column = place.column;
    error.parserDetail = ParserDetail(e.what());
    ClassifySyntax(error.parserDetail, error);
    if (error.syntax != Error::Syntax::kUnexpectedEnd) {
      // The token at fault is the one after those of the events delivered;
      // the parser has read it up to `position`.
      const std::size_t end = std::min(position, bytes_.size());
      const std::size_t start =
          nextToken_ < tokens_.size() ? std::min(tokens_[nextToken_].start, end) : end;
      error.value = bytes_.substr(start, end - start);
    }
    return Fail(std::move(error));
  }

 private:
  // The text of the token of the event at hand.
  std::string_view Take() {
    if (nextToken_ >= tokens_.size()) {
      current_ = Token{bytes_.size(), bytes_.size()};
    } else {
      current_ = tokens_[nextToken_++];
    }
    return bytes_.substr(current_.start, current_.end - current_.start);
  }

  // An error of `kind` at the token at hand.
  Error At(Error::Kind kind) const {
    Error error;
    error.kind = kind;
    const TextPlace place = PlaceOf(bytes_, current_.start);
    error.line = place.line;
    error.column = place.column;
    return error;
  }

  bool TopLevelKey(const std::string& name) {
    if (name == "format" || name == "version") {
      const auto bit = name == "format" ? 1u : 2u;
      if (headerSeen_ & bit) {
        return GivenTwice(name);
      }
      headerSeen_ |= bit;
      expect_ = name == "format" ? Expect::kFormat : Expect::kVersion;
      return true;
    }
    // The book's cover may stand beside groups and fields alike.
    if (name == kProjectGroup) {
      if (projectSeen_) {
        return GivenTwice(name, true);
      }
      projectSeen_ = true;
      project_ = Project::kExpected;
      return true;
    }
    if (const std::optional<FieldGroup> group = FindGroup(name)) {
      if (flatSeen_) {
        Error error = At(Error::Kind::kGroupsAndFields);
        error.name = name;
        error.group = name;
        return Fail(std::move(error));
      }
      if (std::find(groupsSeen_.begin(), groupsSeen_.end(), *group) != groupsSeen_.end()) {
        return GivenTwice(name, true);
      }
      groupsSeen_.push_back(*group);
      group_ = group;
      return true;
    }
    const DesignField* field = FindDesignField(name);
    if (field == nullptr) {
      Error error = At(Error::Kind::kUnknownField);
      error.name = name;
      return Fail(std::move(error));
    }
    if (!groupsSeen_.empty()) {
      Error error = At(Error::Kind::kGroupsAndFields);
      error.name = name;
      return Fail(std::move(error));
    }
    flatSeen_ = true;
    return ExpectField(field);
  }

  bool ProjectKey(const std::string& name) {
    const ProjectField* field = FindProjectField(name);
    if (field == nullptr) {
      Error error = At(Error::Kind::kUnknownField);
      error.name = name;
      error.group = kProjectGroup;
      return Fail(std::move(error));
    }
    const auto index = static_cast<std::size_t>(field - ProjectFields().data());
    if (projectFieldsSeen_[index]) {
      return GivenTwice(field->name);
    }
    projectFieldsSeen_[index] = true;
    projectField_ = field;
    return true;
  }

  bool ProjectText(const std::string& text) {
    const ProjectField* field = std::exchange(projectField_, nullptr);
    Error::Kind kind = Error::Kind::kSyntax;
    switch (CheckProjectText(text)) {
      case ProjectTextProblem::kNone:
        designCase_.project.*field->member = text;
        return true;
      case ProjectTextProblem::kTooLong:
        kind = Error::Kind::kTextTooLong;
        break;
      case ProjectTextProblem::kControlCharacter:
        kind = Error::Kind::kTextNotOneLine;
        break;
      case ProjectTextProblem::kNotUtf8: {
        // Not reached: the parser refuses such a string first.
        Error error = At(Error::Kind::kSyntax);
        error.syntax = Error::Syntax::kInvalidUtf8;
        error.parserDetail = "ill-formed UTF-8";
        return Fail(std::move(error));
      }
    }
    Error error = At(kind);
    error.name = field->name;
    error.group = kProjectGroup;
    error.value = text;
    return Fail(std::move(error));
  }

  bool GivenTwice(std::string_view name, bool isGroup = false) {
    Error error = At(Error::Kind::kGivenTwice);
    error.name = name;
    if (isGroup) {
      error.group = name;
    }
    return Fail(std::move(error));
  }

  bool ExpectField(const DesignField* field) {
    const auto index = static_cast<std::size_t>(field - DesignFields().data());
    if (fieldsSeen_[index]) {
      return GivenTwice(field->name);
    }
    fieldsSeen_[index] = true;
    field_ = field;
    return true;
  }

  bool Number() {
    const std::string_view text = Take();
    if (expect_ == Expect::kVersion || field_ == nullptr || project_ != Project::kOutside) {
      return WrongValue(Found::kNumber, text);
    }
    const std::optional<double> value = ReadNumberField(text);
    if (!value) {
      Error error = At(Error::Kind::kNotFinite);
      error.name = field_->name;
      error.value = text;
      return Fail(std::move(error));
    }
    if (!FieldTakes(*field_, *value)) {
      Error error = At(Error::Kind::kNotAChoice);
      error.name = field_->name;
      error.value = text;
      return Fail(std::move(error));
    }
    field_->ref(designCase_) = *value;
    field_ = nullptr;
    return true;
  }

  // A value of the wrong kind, at the token at hand.
  bool WrongValue(Found found, std::string_view text = {}) {
    Error error = At(Error::Kind::kNotANumber);
    error.found = found;
    error.value = text;
    if (expect_ == Expect::kFormat) {
      error.kind = Error::Kind::kWrongFormat;
    } else if (expect_ == Expect::kVersion) {
      error.kind = Error::Kind::kWrongVersion;
    } else if (depth_ == 0) {
      error.kind = Error::Kind::kNotAnObject;
    } else if (field_ != nullptr) {
      error.name = field_->name;
    } else if (projectField_ != nullptr) {
      error.kind = Error::Kind::kNotAText;
      error.name = projectField_->name;
      error.group = kProjectGroup;
    } else if (project_ == Project::kExpected) {
      error.kind = Error::Kind::kGroupNotObject;
      error.name = kProjectGroup;
    } else {
      error.kind = Error::Kind::kGroupNotObject;
      error.name = GroupName(*group_);
    }
    return Fail(std::move(error));
  }

  bool Fail(Error error) {
    if (!error_) {
      error_ = std::move(error);
    }
    return false;
  }

  std::string_view bytes_;
  std::vector<Token> tokens_;  // the tokens of the events, in order
  std::size_t nextToken_ = 0;
  Token current_;  // the token of the event at hand
  DesignCase& designCase_;
  std::optional<Error> error_;
  int depth_ = 0;
  std::optional<FieldGroup> group_;     // the group object being read
  const DesignField* field_ = nullptr;  // the field whose value comes next
  // What the value after a "format" or "version" key must be.
  enum class Expect { kField, kFormat, kVersion };
  Expect expect_ = Expect::kField;
  unsigned headerSeen_ = 0;
  bool flatSeen_ = false;
  std::vector<FieldGroup> groupsSeen_;
  std::vector<bool> fieldsSeen_ = std::vector<bool>(DesignFields().size());
  // Where the reader stands towards the group "Project".
  enum class Project { kOutside, kExpected, kInside };
  Project project_ = Project::kOutside;
  bool projectSeen_ = false;
  const ProjectField* projectField_ = nullptr;  // the field whose text comes next
  std::vector<bool> projectFieldsSeen_ = std::vector<bool>(ProjectFields().size());
};

std::string FoundText(const Error& error) {
  switch (error.found) {
    case Error::Found::kNull:
      return "null";
    case Error::Found::kTrue:
      return "true";
    case Error::Found::kFalse:
      return "false";
    case Error::Found::kText:
      return "the text " + Quoted(error.value);
    case Error::Found::kNumber:
      return "a number";
    case Error::Found::kArray:
      return "an array";
    case Error::Found::kObject:
      return "an object";
    case Error::Found::kNothing:
      break;
  }
  return "nothing";
}

// The problem of the text in English, without its place.
std::string TextProblem(const Error& error) {
  using Kind = Error::Kind;
  const std::string either = "; use either groups or fields";
  switch (error.kind) {
    case Kind::kNulByte:
      return "a NUL byte; a case file is JSON text";
    case Kind::kSyntax:
      return error.parserDetail;
    case Kind::kNotAnObject:
      return "a case file holds one JSON object, not " + FoundText(error);
    case Kind::kUnknownField:
      return "unknown field " + Quoted(error.name) +
             (error.group.empty() ? std::string() : " in group " + error.group);
    case Kind::kFieldOfOtherGroup:
      return "field " + error.name + " belongs to group " + error.ownGroup + ", not " + error.group;
    case Kind::kGivenTwice:
      if (error.name == "format" || error.name == "version") {
        return error.name + " given twice";
      }
      return (error.group.empty() ? "field " : "group ") + error.name + " given twice";
    case Kind::kGroupsAndFields:
      return error.group.empty() ? "field " + error.name + " next to groups" + either
                                 : "group " + error.name + " next to ungrouped fields" + either;
    case Kind::kNotANumber:
      return "field " + error.name + ": expected a number, found " + FoundText(error);
    case Kind::kNotFinite:
      return "field " + error.name + ": " + error.value + " is not a finite number";
    case Kind::kNotAChoice:
      return "field " + error.name + ": " + error.value + " is not one of " +
             ChoicesText(*FindDesignField(error.name));
    case Kind::kGroupNotObject:
      return "group " + error.name + ": expected an object of fields, found " + FoundText(error);
    case Kind::kWrongFormat:
      if (error.found == Error::Found::kText) {
        return "format " + Quoted(error.value) + " is not " + std::string(kCaseFormat);
      }
      return "format: expected the text \"" + std::string(kCaseFormat) + "\", found " +
             FoundText(error);
    case Kind::kWrongVersion:
      if (error.found == Error::Found::kNothing) {
        return "version " + error.value + " is not supported; this program reads version " +
               std::to_string(kCaseFormatVersion);
      }
      return "version: expected " + std::to_string(kCaseFormatVersion) + ", found " +
             (error.found == Error::Found::kNumber ? "the number " + Quoted(error.value)
                                                   : FoundText(error));
    case Kind::kNotAText:
      return "field " + error.name + " in group " + error.group + ": expected a text, found " +
             FoundText(error);
    case Kind::kTextTooLong:
      return "field " + error.name + " in group " + error.group + ": the text " +
             Quoted(error.value) + " is longer than " + std::to_string(kMaxProjectTextCharacters) +
             " characters";
    case Kind::kTextNotOneLine:
      return "field " + error.name + " in group " + error.group + ": the text " +
             Quoted(error.value) + " holds a control character (a line break or a tab)";
    case Kind::kCannotOpen:
    case Kind::kNotRegularFile:
    case Kind::kTooLarge:
    case Kind::kCannotRead:
      break;
  }
  return "not a valid case file";
}

std::string_view FileTypeText(Error::FileType type) {
  switch (type) {
    case Error::FileType::kCharacterDevice:
      return "a character device";
    case Error::FileType::kBlockDevice:
      return "a block device";
    case Error::FileType::kPipe:
      return "a pipe";
    case Error::FileType::kSocket:
      return "a socket";
    case Error::FileType::kRegular:
    case Error::FileType::kFolder:
    case Error::FileType::kOther:
      break;
  }
  return "not a regular file";
}

}  // namespace

std::string CaseFileErrorText(const CaseFileError& error, std::string_view name) {
  const std::string file = std::string(name);
  switch (error.kind) {
    case Error::Kind::kCannotOpen:
      return "cannot open " + file + ": " + std::strerror(error.systemError);
    case Error::Kind::kCannotRead:
      return "cannot read " + file + ": " + std::strerror(error.systemError);
    case Error::Kind::kNotRegularFile:
      if (error.fileType == Error::FileType::kFolder) {
        return "cannot read " + file + ": " + std::strerror(EISDIR);
      }
      return "cannot read " + file + ": not a regular file (" +
             std::string(FileTypeText(error.fileType)) + ")";
    case Error::Kind::kTooLarge:
      return "cannot read " + file + ": larger than " + std::to_string(kMaxCaseFileBytes) +
             " bytes, not a case file";
    default:
      break;
  }
  std::string text = name.empty() ? std::string() : file + ": ";
  text += "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ": ";
  text += TextProblem(error);
  return text;
}

std::optional<CaseFileError> ParseCaseFile(std::string_view bytes, DesignCase& designCase) {
  // The parser takes a NUL byte for the end of its input and would stop
  // there, taking what follows for nothing; JSON text never holds one.
  if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) {
    Error error;
    error.kind = Error::Kind::kNulByte;
    const TextPlace place = PlaceOf(bytes, nul);
    error.line = place.line;
    error.column = place.column;
    return error;
  }
  DesignCase result = designCase;
  CaseReader reader(bytes, result);
  const bool ok = Json::sax_parse(bytes.begin(), bytes.end(), &reader);
  if (!ok) {
    if (reader.error()) {
      return reader.error();
    }
    Error error;  // not reached: every refusal of the reader says why
    error.kind = Error::Kind::kSyntax;
    error.line = 1;
    error.column = 1;
    error.parserDetail = "not a valid case file";
    return error;
  }
  designCase = result;
  return std::nullopt;
}

std::optional<std::string> ReadCaseFile(std::string_view bytes, DesignCase& designCase) {
  if (auto error = ParseCaseFile(bytes, designCase)) {
    return CaseFileErrorText(*error);
  }
  return std::nullopt;
}

namespace {

void AppendShortest(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[32];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace

namespace {

// The groups of the report's three forms, which every design file holds.
// Any later group is written only when one of its values differs from its
// default, so that a case that leaves the standard check's own inputs alone
// writes the file it always has.
bool GroupWritten(FieldGroup group, const DesignCase& designCase) {
  if (group == FieldGroup::FillSoil || group == FieldGroup::WallSection ||
      group == FieldGroup::CalcParams) {
    return true;
  }
  return std::any_of(DesignFields().begin(), DesignFields().end(), [&](const DesignField& field) {
    return field.group == group && !SameBits(field.get(designCase), field.defaultValue);
  });
}

// The group "Project", all five texts as JSON strings: UTF-8 as it is, only
// what JSON must escape escaped (bytes that are not UTF-8, which no file or
// form can give, as U+FFFD).
void AppendProject(std::string& file, const ProjectInfo& project) {
  file += ",\n  \"";
  file += kProjectGroup;
  file += "\": {";
  const char* separator = "\n";
  for (const ProjectField& field : ProjectFields()) {
    file += separator;
    file += "    \"";
    file += field.name;
    file += "\": ";
    file += Json(project.*field.member).dump(-1, ' ', false, Json::error_handler_t::replace);
    separator = ",\n";
  }
  file += "\n  }";
}

}  // namespace

std::string WriteCaseFile(const DesignCase& designCase) {
  std::string file = "{\n  \"format\": \"" + std::string(kCaseFormat) +
                     "\",\n  \"version\": " + std::to_string(kCaseFormatVersion);
  if (!designCase.project.Empty()) {
    AppendProject(file, designCase.project);
  }
  std::optional<FieldGroup> group;
  for (const DesignField& field : DesignFields()) {
    if (!GroupWritten(field.group, designCase)) {
      continue;
    }
    if (field.group != group) {
      file += group ? "\n  },\n  \"" : ",\n  \"";
      group = field.group;
      file += GroupName(field.group);
      file += "\": {\n";
    } else {
      file += ",\n";
    }
    file += "    \"";
    file += field.name;
    file += "\": ";
    AppendShortest(file, field.get(designCase));
  }
  file += "\n  }\n}\n";
  return file;
}

namespace {

Error FileProblem(Error::Kind kind, int systemError = 0) {
  Error error;
  error.kind = kind;
  error.systemError = systemError;
  return error;
}

Error::FileType FileTypeOf(mode_t mode) {
  if (S_ISREG(mode)) {
    return Error::FileType::kRegular;
  }
  if (S_ISDIR(mode)) {
    return Error::FileType::kFolder;
  }
  if (S_ISCHR(mode)) {
    return Error::FileType::kCharacterDevice;
  }
  if (S_ISBLK(mode)) {
    return Error::FileType::kBlockDevice;
  }
  if (S_ISFIFO(mode)) {
    return Error::FileType::kPipe;
  }
  if (S_ISSOCK(mode)) {
    return Error::FileType::kSocket;
  }
  return Error::FileType::kOther;
}

// Reads to the end or to one byte past the limit, whichever comes first.
// A stream is polled before each read, so that one that does not block (a
// named pipe or device opened so, or a standard input a parent left so)
// waits for its bytes: a named pipe opened before its writer has nothing to
// read and no writer, which read() takes for the end, while poll() waits for
// the writer's bytes or its leaving.
std::optional<Error> ReadAll(int fd, std::string& bytes, bool pollFirst = false) {
  std::string content;
  char chunk[65536];
  while (true) {
    if (pollFirst) {
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, -1) < 0) {
        if (errno == EINTR) {
          continue;
        }
        return FileProblem(Error::Kind::kCannotRead, errno);
      }
    }
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && (errno == EINTR || (pollFirst && errno == EAGAIN))) {
      continue;
    }
    if (got < 0) {
      return FileProblem(Error::Kind::kCannotRead, errno);
    }
    if (got == 0) {
      break;
    }
    content.append(chunk, static_cast<std::size_t>(got));
    if (content.size() > kMaxCaseFileBytes) {
      return FileProblem(Error::Kind::kTooLarge);
    }
  }
  bytes = std::move(content);
  return std::nullopt;
}

bool IsStream(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

}  // namespace

std::optional<CaseFileError> ReadCaseFileBytes(const std::string& path, std::string& bytes,
                                               CaseFileSource source) {
  // Without O_NONBLOCK, opening a named pipe waits for a writer, and some
  // devices wait for their hardware, before the type could be looked at.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    return FileProblem(Error::Kind::kCannotOpen, errno);
  }
  std::optional<Error> error;
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    error = FileProblem(Error::Kind::kCannotRead, errno);
  } else if (source == CaseFileSource::kStreamsToo && IsStream(status.st_mode)) {
    error = ReadAll(fd, bytes, /*pollFirst=*/true);
  } else if (!S_ISREG(status.st_mode)) {
    error = FileProblem(Error::Kind::kNotRegularFile);
    error->fileType = FileTypeOf(status.st_mode);
  } else if (status.st_size > static_cast<off_t>(kMaxCaseFileBytes)) {
    error = FileProblem(Error::Kind::kTooLarge);
  } else {
    error = ReadAll(fd, bytes);  // the limit again: the file may grow meanwhile
  }
  ::close(fd);
  return error;
}

std::optional<CaseFileError> ReadCaseStream(int fd, std::string& bytes) {
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    Error error = FileProblem(Error::Kind::kNotRegularFile);
    error.fileType = Error::FileType::kFolder;
    return error;
  }
  return ReadAll(fd, bytes, /*pollFirst=*/true);
}

std::optional<CaseFileError> LoadCaseFile(const std::string& path, DesignCase& designCase) {
  std::string bytes;
  if (auto error = ReadCaseFileBytes(path, bytes)) {
    return error;
  }
  return ParseCaseFile(bytes, designCase);
}

}  // namespace wallcheck::core
