#include "core/case_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/number_field.h"
#include "core/quoted_text.h"

namespace wallcheck::core {
namespace {

using Json = nlohmann::json;

// Line and column of a byte position, counted as the JSON parser counts them:
// lines from 1, columns as bytes read on the line so far.
std::string LineAndColumn(std::string_view bytes, std::size_t position) {
  position = std::min(position, bytes.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < position; ++i) {
    if (bytes[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  // At the very start of a line (an empty file, an end after a line end) the
  // parser has read nothing on it yet; the place to show is still column 1.
  return "line " + std::to_string(line) + ", column " +
         std::to_string(std::max<std::size_t>(position - lineStart, 1));
}

// The parser's own explanation without its exception tag and position.
std::string ParserDetail(const char* what) {
  std::string_view detail = what;
  if (const auto tagEnd = detail.find("] "); tagEnd != std::string_view::npos) {
    detail.remove_prefix(tagEnd + 2);
  }
  if (detail.starts_with("parse error")) {
    if (const auto colon = detail.find(": "); colon != std::string_view::npos) {
      detail.remove_prefix(colon + 2);
    }
  }
  return std::string(detail);
}

// The texts of the number tokens outside strings, in order. Where the text is
// not valid JSON the parser stops there, so the events it does deliver always
// match the tokens found here one for one.
std::vector<std::string_view> NumberTokens(std::string_view bytes) {
  std::vector<std::string_view> numbers;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char ch = bytes[i];
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (ch == '\\') {
        escaped = true;
      } else if (ch == '"') {
        inString = false;
      }
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '-' || (ch >= '0' && ch <= '9')) {
      // A sign inside a number only after its exponent mark, as JSON has it.
      std::size_t end = i + 1;
      while (end < bytes.size()) {
        const char next = bytes[end];
        const char before = bytes[end - 1];
        const bool sign = (next == '+' || next == '-') && (before == 'e' || before == 'E');
        if (!sign && std::string_view("0123456789.eE").find(next) == std::string_view::npos) {
          break;
        }
        ++end;
      }
      numbers.push_back(bytes.substr(i, end - i));
      i = end - 1;
    }
  }
  return numbers;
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

  CaseReader(std::string_view bytes, DesignCase& designCase)
      : bytes_(bytes), numbers_(NumberTokens(bytes)), designCase_(designCase) {}

  const std::string& error() const { return error_; }

  bool null() { return WrongValue("null"); }
  bool boolean(bool value) { return WrongValue(value ? "true" : "false"); }
  // The parser's own conversions are not used: each number's text goes
  // through the rule of a form's field, so that a case file and a form agree
  // to the bit (the parser reads -0 as the integer 0, for one).
  bool number_integer(number_integer_t) { return Number(); }
  bool number_unsigned(number_unsigned_t value) {
    if (expect_ == Expect::kVersion) {
      ++nextNumber_;
      expect_ = Expect::kField;
      if (value != static_cast<number_unsigned_t>(kCaseFormatVersion)) {
        return Fail("version " + std::to_string(value) + " is not supported; this program reads " +
                    "version " + std::to_string(kCaseFormatVersion));
      }
      return true;
    }
    return Number();
  }
  bool number_float(number_float_t, const string_t&) { return Number(); }
  bool string(string_t& text) {
    if (expect_ == Expect::kFormat) {
      expect_ = Expect::kField;
      if (text != kCaseFormat) {
        return Fail("format " + Quoted(text) + " is not " + std::string(kCaseFormat));
      }
      return true;
    }
    return WrongValue("the text " + Quoted(text));
  }
  bool binary(binary_t&) { return WrongValue("binary data"); }
  bool start_array(std::size_t) { return WrongValue("an array"); }
  bool end_array() { return false; }

  bool start_object(std::size_t) {
    if (expect_ != Expect::kField) {
      return WrongValue("an object");
    }
    if (depth_ == 0 || (depth_ == 1 && group_ && field_ == nullptr)) {
      ++depth_;
      return true;
    }
    return WrongValue("an object");
  }

  bool end_object() {
    --depth_;
    if (depth_ == 1) {
      group_.reset();
    }
    return true;
  }

  bool key(string_t& name) {
    if (depth_ == 1) {
      return TopLevelKey(name);
    }
    const DesignField* field = FindDesignField(name);
    if (field == nullptr) {
      return Fail("unknown field " + Quoted(name) + " in group " + std::string(GroupName(*group_)));
    }
    if (field->group != *group_) {
      return Fail("field " + name + " belongs to group " + std::string(GroupName(field->group)) +
                  ", not " + std::string(GroupName(*group_)));
    }
    return ExpectField(field);
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    return Fail(LineAndColumn(bytes_, position) + ": " + ParserDetail(e.what()));
  }

 private:
  bool TopLevelKey(const std::string& name) {
    if (name == "format" || name == "version") {
      const auto bit = name == "format" ? 1u : 2u;
      if (headerSeen_ & bit) {
        return Fail(name + " given twice");
      }
      headerSeen_ |= bit;
      expect_ = name == "format" ? Expect::kFormat : Expect::kVersion;
      return true;
    }
    for (const FieldGroup group :
         {FieldGroup::FillSoil, FieldGroup::WallSection, FieldGroup::CalcParams}) {
      if (name == GroupName(group)) {
        if (flatSeen_) {
          return Fail("group " + name + " next to ungrouped fields; use either groups or fields");
        }
        const auto bit = 1u << static_cast<unsigned>(group);
        if (groupsSeen_ & bit) {
          return Fail("group " + name + " given twice");
        }
        groupsSeen_ |= bit;
        group_ = group;
        return true;
      }
    }
    const DesignField* field = FindDesignField(name);
    if (field == nullptr) {
      return Fail("unknown field " + Quoted(name));
    }
    if (groupsSeen_ != 0) {
      return Fail("field " + name + " next to groups; use either groups or fields");
    }
    flatSeen_ = true;
    return ExpectField(field);
  }

  bool ExpectField(const DesignField* field) {
    const auto index = static_cast<std::size_t>(field - DesignFields().data());
    if (fieldsSeen_ & (std::uint32_t{1} << index)) {
      return Fail("field " + std::string(field->name) + " given twice");
    }
    fieldsSeen_ |= std::uint32_t{1} << index;
    field_ = field;
    return true;
  }

  bool Number() {
    if (expect_ == Expect::kVersion) {
      return WrongValue("the number " + Quoted(nextNumber_ < numbers_.size() ? numbers_[nextNumber_]
                                                                             : std::string_view()));
    }
    const std::string_view text =
        nextNumber_ < numbers_.size() ? numbers_[nextNumber_] : std::string_view();
    ++nextNumber_;
    if (field_ == nullptr) {
      return WrongValue("a number");
    }
    const std::optional<double> value = ReadNumberField(text);
    if (!value) {
      return Fail("field " + std::string(field_->name) + ": " + std::string(text) +
                  " is not a finite number");
    }
    field_->ref(designCase_) = *value;
    field_ = nullptr;
    return true;
  }

  bool WrongValue(const std::string& found) {
    if (expect_ == Expect::kFormat) {
      return Fail("format: expected the text \"" + std::string(kCaseFormat) + "\", found " + found);
    }
    if (expect_ == Expect::kVersion) {
      return Fail("version: expected " + std::to_string(kCaseFormatVersion) + ", found " + found);
    }
    if (depth_ == 0) {
      return Fail("a case file holds one JSON object, not " + found);
    }
    if (field_ != nullptr) {
      return Fail("field " + std::string(field_->name) + ": expected a number, found " + found);
    }
    return Fail("group " + std::string(GroupName(*group_)) +
                ": expected an object of fields, found " + found);
  }

  bool Fail(std::string message) {
    if (error_.empty()) {
      error_ = std::move(message);
    }
    return false;
  }

  std::string_view bytes_;
  std::vector<std::string_view> numbers_;  // the number texts, in the order the parser meets them
  std::size_t nextNumber_ = 0;
  DesignCase& designCase_;
  std::string error_;
  int depth_ = 0;
  std::optional<FieldGroup> group_;     // the group object being read
  const DesignField* field_ = nullptr;  // the field whose value comes next
  // What the value after a "format" or "version" key must be.
  enum class Expect { kField, kFormat, kVersion };
  Expect expect_ = Expect::kField;
  unsigned headerSeen_ = 0;
  bool flatSeen_ = false;
  unsigned groupsSeen_ = 0;
  std::uint32_t fieldsSeen_ = 0;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::string> ReadCaseFile(std::string_view bytes, DesignCase& designCase) {
  // The parser takes a NUL byte for the end of its input and would stop
  // there, taking what follows for nothing; JSON text never holds one.
  if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) {
    return LineAndColumn(bytes, nul + 1) + ": a NUL byte; a case file is JSON text";
  }
  DesignCase result = designCase;
  CaseReader reader(bytes, result);
  const bool ok = Json::sax_parse(bytes.begin(), bytes.end(), &reader);
  if (!ok) {
    return reader.error().empty() ? std::string("not a valid case file") : reader.error();
  }
  designCase = result;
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

std::string WriteCaseFile(const DesignCase& designCase) {
  std::string file = "{\n  \"format\": \"" + std::string(kCaseFormat) +
                     "\",\n  \"version\": " + std::to_string(kCaseFormatVersion);
  std::optional<FieldGroup> group;
  for (const DesignField& field : DesignFields()) {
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

std::optional<std::string> ReadFileBytes(const std::string& path, std::string& bytes) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    return "cannot open " + path + ": " + std::strerror(errno);
  }
  std::string content;
  char chunk[65536];
  while (true) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    content.append(chunk, got);
    if (content.size() > kMaxCaseFileBytes) {
      return "cannot read " + path + ": larger than " + std::to_string(kMaxCaseFileBytes) +
             " bytes, not a case file";
    }
    if (got < sizeof chunk) {
      break;
    }
  }
  if (std::ferror(file.get())) {
    return "cannot read " + path + ": " + std::strerror(errno);
  }
  bytes = std::move(content);
  return std::nullopt;
}

}  // namespace wallcheck::core
