#include "core/files/case_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <span>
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

// Reads the group "Ground" from the parser's events, each value checked
// where it stands: its four keys, the surface's points [x, y], the strips'
// and line loads' objects and the rock face's. The shape bounds the nesting:
// anything that does not fit it stops the parse at once.
class GroundReader {
 public:
  using Found = Error::Found;

  explicit GroundReader(std::string_view bytes) : bytes_(bytes) {}

  const Ground& ground() const { return ground_; }

  // Each event at the token that starts at the byte `at`; an error stops the
  // parse.
  std::optional<Error> Key(const std::string& name, std::size_t at) {
    if (at_ == At::kGroup) {
      constexpr std::string_view kLists[] = {"surface", "strips", "lines", "rockFace"};
      const auto* found = std::find(std::begin(kLists), std::end(kLists), name);
      if (found == std::end(kLists)) {
        return Problem(Error::Kind::kUnknownField, at, name);
      }
      list_ = static_cast<List>(found - std::begin(kLists));
      const auto index = static_cast<std::size_t>(list_);
      if (listsSeen_[index]) {
        return Problem(Error::Kind::kGivenTwice, at, name);
      }
      listsSeen_[index] = true;
      at_ = list_ == List::kRockFace ? At::kRockFace : At::kList;
      return std::nullopt;
    }
    // Inside an entry's object: the only other place keys stand.
    const std::span<const std::string_view> keys = EntryKeys();
    const auto found = std::find(keys.begin(), keys.end(), name);
    if (found == keys.end()) {
      return Problem(Error::Kind::kUnknownField, at, EntryPath() + "." + name);
    }
    key_ = static_cast<std::size_t>(found - keys.begin());
    if (entry_[key_].text.data() != nullptr) {
      return Problem(Error::Kind::kGivenTwice, at, ValuePath(keys[key_]));
    }
    at_ = At::kEntryValue;
    return std::nullopt;
  }

  std::optional<Error> StartArray(std::size_t at) {
    if (at_ == At::kList) {
      at_ = At::kEntries;
      count_ = 0;
      return std::nullopt;
    }
    if (at_ == At::kEntries && list_ == List::kSurface) {
      if (count_ >= kMaxGroundPoints) {
        return Fault(GroundProblem::kTooMany, at, EntryPath());
      }
      entry_ = {};
      values_ = 0;
      entryAt_ = at;
      at_ = At::kPoint;
      return std::nullopt;
    }
    return Wrong(Found::kArray, {}, at);
  }

  std::optional<Error> EndArray() {
    if (at_ == At::kEntries) {
      at_ = At::kGroup;
      return std::nullopt;
    }
    // The end of a point: exactly two numbers, judged after the points before.
    if (values_ != 2) {
      return Fault(GroundProblem::kNotAPoint, entryAt_, EntryPath(), {}, Found::kArray);
    }
    const GroundPoint point{entry_[0].value, entry_[1].value};
    if (auto fault = SurfacePointFault(ground_.surface, point)) {
      return ValueFault(*fault);
    }
    ground_.surface.push_back(point);
    ++count_;
    at_ = At::kEntries;
    return std::nullopt;
  }

  std::optional<Error> StartObject(std::size_t at) {
    const bool listed = at_ == At::kEntries && list_ != List::kSurface;
    if (!listed && at_ != At::kRockFace) {
      return Wrong(Found::kObject, {}, at);
    }
    if (listed && count_ >= (list_ == List::kStrips ? kMaxStripLoads : kMaxLineLoads)) {
      return Fault(GroundProblem::kTooMany, at, EntryPath());
    }
    entry_ = {};
    entryAt_ = at;
    at_ = At::kEntryKey;
    return std::nullopt;
  }

  // `closed` tells the group's own object ended.
  std::optional<Error> EndObject(bool& closed) {
    if (at_ == At::kGroup) {
      closed = true;
      return std::nullopt;
    }
    const std::span<const std::string_view> keys = EntryKeys();
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (entry_[k].text.data() == nullptr) {
        return Fault(GroundProblem::kMissingValue, entryAt_, EntryPath(), std::string(keys[k]));
      }
    }
    std::optional<GroundFault> fault;
    if (list_ == List::kStrips) {
      const StripLoad strip{entry_[0].value, entry_[1].value, entry_[2].value};
      fault = StripFault(strip);
      if (!fault) {
        ground_.strips.push_back(strip);
      }
    } else if (list_ == List::kLines) {
      const LineLoad line{entry_[0].value, entry_[1].value};
      fault = LineFault(line);
      if (!fault) {
        ground_.lines.push_back(line);
      }
    } else {
      const RockFace face{entry_[0].value, entry_[1].value};
      fault = RockFaceFault(face);
      if (!fault) {
        ground_.rockFace = face;
      }
    }
    if (fault) {
      return ValueFault(*fault);
    }
    ++count_;
    at_ = list_ == List::kRockFace ? At::kGroup : At::kEntries;
    return std::nullopt;
  }

  std::optional<Error> Number(std::string_view text, std::size_t at) {
    if (at_ != At::kPoint && at_ != At::kEntryValue) {
      return Wrong(Found::kNumber, text, at);
    }
    if (at_ == At::kPoint) {
      if (values_ == 2) {
        return Fault(GroundProblem::kNotAPoint, entryAt_, EntryPath(), {}, Found::kArray);
      }
      key_ = values_++;
    }
    const std::string path = ValuePath(EntryKeys()[key_]);
    const std::optional<double> value = ReadNumberField(text);
    if (!value) {
      return Fault(GroundProblem::kNotFinite, at, path, std::string(text));
    }
    entry_[key_] = {*value, text, at};
    if (at_ == At::kEntryValue) {
      at_ = At::kEntryKey;
    }
    return std::nullopt;
  }

  // A value of the wrong kind where a list, a point, an object or a number
  // belongs (the parser gives keys only inside the objects this reader opens).
  std::optional<Error> Wrong(Found found, std::string_view text, std::size_t at) {
    switch (at_) {
      case At::kList:
        return Fault(GroundProblem::kNotAList, at, std::string(ListName()), std::string(text),
                     found);
      case At::kEntries:
        return Fault(
            list_ == List::kSurface ? GroundProblem::kNotAPoint : GroundProblem::kNotAnObject, at,
            EntryPath(), std::string(text), found);
      case At::kRockFace:
        return Fault(GroundProblem::kNotAnObject, at, std::string(ListName()), std::string(text),
                     found);
      case At::kPoint:
        if (values_ == 2) {
          return Fault(GroundProblem::kNotAPoint, entryAt_, EntryPath(), {}, Found::kArray);
        }
        return Fault(GroundProblem::kNotANumber, at, ValuePath(EntryKeys()[values_]),
                     std::string(text), found);
      case At::kEntryValue:
      case At::kGroup:
      case At::kEntryKey:
        break;
    }
    return Fault(GroundProblem::kNotANumber, at, ValuePath(EntryKeys()[key_]), std::string(text),
                 found);
  }

 private:
  // Where the reader stands: what the next event may be.
  enum class At : std::uint8_t {
    kGroup,       // inside the group's object: a key, or its end
    kList,        // after "surface", "strips" or "lines": the list's '['
    kEntries,     // inside a list: an entry, or the list's end
    kPoint,       // inside a surface point: x, y and ']'
    kRockFace,    // after "rockFace": its '{'
    kEntryKey,    // inside a strip's, line load's or the rock face's object
    kEntryValue,  // after one of its keys: the number
  };
  enum class List : std::uint8_t { kSurface, kStrips, kLines, kRockFace };

  // A value read, with its text and place for the messages.
  struct Value {
    double value = 0;
    std::string_view text;  // null until read
    std::size_t at = 0;
  };

  std::string_view ListName() const {
    constexpr std::string_view kNames[] = {"surface", "strips", "lines", "rockFace"};
    return kNames[static_cast<std::size_t>(list_)];
  }

  std::span<const std::string_view> EntryKeys() const {
    static constexpr std::string_view kPoint[] = {"x", "y"};
    static constexpr std::string_view kStrip[] = {"q", "from", "to"};
    static constexpr std::string_view kLine[] = {"P", "at"};
    static constexpr std::string_view kRock[] = {"angle", "delta"};
    switch (list_) {
      case List::kSurface:
        return kPoint;
      case List::kStrips:
        return kStrip;
      case List::kLines:
        return kLine;
      case List::kRockFace:
        break;
    }
    return kRock;
  }

  // "strips[2]", "rockFace".
  std::string EntryPath() const {
    if (list_ == List::kRockFace) {
      return std::string(ListName());
    }
    return std::string(ListName()) + "[" + std::to_string(count_) + "]";
  }

  // "strips[2].to", "surface[0].x".
  std::string ValuePath(std::string_view key) const { return EntryPath() + "." + std::string(key); }

  Error Problem(Error::Kind kind, std::size_t at, std::string name) const {
    Error error;
    error.kind = kind;
    const TextPlace place = PlaceOf(bytes_, at);
    error.line = place.line;
    error.column = place.column;
    error.name = std::move(name);
    error.group = kGroundGroup;
    if (kind == Error::Kind::kGivenTwice) {
      error.group.clear();  // a key of the group, told as a field
    }
    return error;
  }

  Error Fault(GroundProblem problem, std::size_t at, std::string name, std::string value = {},
              Found found = Found::kNothing) const {
    Error error = Problem(Error::Kind::kBadGround, at, std::move(name));
    error.groundProblem = problem;
    error.value = std::move(value);
    error.found = found;
    return error;
  }

  // A fault of the entry at hand, at the value it names.
  Error ValueFault(const GroundFault& fault) const {
    const std::span<const std::string_view> keys = EntryKeys();
    const auto k =
        static_cast<std::size_t>(std::find(keys.begin(), keys.end(), fault.value) - keys.begin());
    const Value& value = entry_[k];
    return Fault(fault.problem, value.at, ValuePath(keys[k]), std::string(value.text));
  }

  std::string_view bytes_;
  Ground ground_;
  At at_ = At::kGroup;
  List list_ = List::kSurface;
  std::array<bool, 4> listsSeen_{};
  std::size_t count_ = 0;       // entries read of the list at hand
  std::array<Value, 3> entry_;  // the values of the entry at hand, by key
  std::size_t key_ = 0;         // the key whose value comes next
  std::size_t values_ = 0;      // numbers read of the point at hand
  std::size_t entryAt_ = 0;     // where the entry at hand starts
};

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

  // With `groundOnly` the text is a ground file: its one object is what the
  // group "Ground" holds.
  CaseReader(std::string_view bytes, DesignCase& designCase, bool groundOnly = false)
      : bytes_(bytes),
        tokens_(EventTokens(bytes)),
        designCase_(designCase),
        groundExpected_(groundOnly) {}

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
    if (ground_) {
      return Answer(ground_->StartArray(current_.start));
    }
    return WrongValue(Found::kArray);
  }
  // Only the ground's arrays are ever opened.
  bool end_array() {
    Take();
    return ground_ && Answer(ground_->EndArray());
  }

  bool start_object(std::size_t) {
    Take();
    if (ground_) {
      return Answer(ground_->StartObject(current_.start));
    }
    if (expect_ != Expect::kField) {
      return WrongValue(Found::kObject);
    }
    if (groundExpected_) {
      ++depth_;
      groundExpected_ = false;
      ground_.emplace(bytes_);
      return true;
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
    if (ground_) {
      bool closed = false;
      if (!Answer(ground_->EndObject(closed))) {
        return false;
      }
      if (closed) {
        designCase_.ground = ground_->ground();
        ground_.reset();
        --depth_;
      }
      return true;
    }
    --depth_;
    if (depth_ == 1) {
      group_.reset();
      project_ = Project::kOutside;
    }
    return true;
  }

  bool key(string_t& name) {
    Take();
    if (ground_) {
      return Answer(ground_->Key(name, current_.start));
    }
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
    // The ground, as the book's cover, may stand beside groups and fields
    // alike.
    if (name == kGroundGroup) {
      if (groundSeen_) {
        return GivenTwice(name, true);
      }
      groundSeen_ = true;
      groundExpected_ = true;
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
    if (ground_) {
      return Answer(ground_->Number(text, current_.start));
    }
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
    if (ground_) {
      return Answer(ground_->Wrong(found, text, current_.start));
    }
    Error error = At(Error::Kind::kNotANumber);
    error.found = found;
    error.value = text;
    if (expect_ == Expect::kFormat) {
      error.kind = Error::Kind::kWrongFormat;
    } else if (expect_ == Expect::kVersion) {
      error.kind = Error::Kind::kWrongVersion;
    } else if (groundExpected_) {
      error.kind = Error::Kind::kGroupNotObject;
      error.name = kGroundGroup;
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

  // The ground reader's answer to an event.
  bool Answer(std::optional<Error> error) { return error ? Fail(std::move(*error)) : true; }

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
  // The group "Ground": its object comes next, or is being read.
  bool groundSeen_ = false;
  bool groundExpected_;
  std::optional<GroundReader> ground_;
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

// A problem of the group "Ground" in English, with the place in the group.
std::string GroundText(const Error& error) {
  std::string text = "group Ground";
  text += error.name.empty() ? ": " : ", " + error.name + ": ";
  const std::string found = FoundText(error);
  switch (error.groundProblem) {
    case GroundProblem::kNotAList:
      return text + "expected an array, found " + found;
    case GroundProblem::kNotAPoint:
      return text + "expected a point [x, y] of two numbers, found " + found;
    case GroundProblem::kNotAnObject:
      return text + "expected an object, found " + found;
    case GroundProblem::kNotANumber:
      return text + "expected a number, found " + found;
    case GroundProblem::kNotFinite:
      return text + error.value + " is not a finite number";
    case GroundProblem::kTooMany:
      if (error.name.starts_with("surface")) {
        return text + "more than " + std::to_string(kMaxGroundPoints) + " points";
      }
      if (error.name.starts_with("strips")) {
        return text + "more than " + std::to_string(kMaxStripLoads) + " strip loads";
      }
      return text + "more than " + std::to_string(kMaxLineLoads) + " line loads";
    case GroundProblem::kMissingValue:
      return text + "\"" + error.value + "\" is missing";
    case GroundProblem::kFirstPointNotQ:
      return text + error.value +
             " is not 0: the surface starts where the fill meets the back, at [0, 0]";
    case GroundProblem::kXNotIncreasing:
      return text + error.value + " is not beyond the x of the point before it";
    case GroundProblem::kNegativeLoad:
      return text + error.value + " is negative";
    case GroundProblem::kNegativeDistance:
      return text + error.value + " is negative: a load stands on the fill, from the back on";
    case GroundProblem::kEmptyStrip:
      return text + error.value + " is not beyond from";
    case GroundProblem::kRockAngle:
      return text + error.value +
             " degrees does not rise to meet the surface: above 0 and at most 90 degrees";
    case GroundProblem::kRockFriction:
      return text + error.value + " degrees is not from 0 to below 90 degrees";
  }
  return text + "not a valid ground";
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
    case Kind::kBadGround:
      return GroundText(error);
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

namespace {

// Runs the parser over the bytes with `reader` taking its events; the error
// of the reader, or of the bytes.
template <class Reader>
std::optional<CaseFileError> Parse(std::string_view bytes, Reader& reader) {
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
  if (Json::sax_parse(bytes.begin(), bytes.end(), &reader)) {
    return std::nullopt;
  }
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

}  // namespace

std::optional<CaseFileError> ParseCaseFile(std::string_view bytes, DesignCase& designCase) {
  DesignCase result = designCase;
  CaseReader reader(bytes, result);
  if (auto error = Parse(bytes, reader)) {
    return error;
  }
  designCase = result;
  return std::nullopt;
}

std::optional<CaseFileError> ParseGroundFile(std::string_view bytes, Ground& ground) {
  DesignCase read;
  CaseReader reader(bytes, read, /*groundOnly=*/true);
  if (auto error = Parse(bytes, reader)) {
    return error;
  }
  ground = read.ground;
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

// `"key": value` pairs on one line, each number in its shortest text:
// {"q": 20, "from": 1, "to": 4.5}.
void AppendValues(std::string& file,
                  std::initializer_list<std::pair<std::string_view, double>> values) {
  const char* separator = "{";
  for (const auto& [key, value] : values) {
    file += separator;
    file += '"';
    file += key;
    file += "\": ";
    AppendShortest(file, value);
    separator = ", ";
  }
  file += '}';
}

// One list of the ground, an entry a line, when it holds any.
template <class T, class AppendEntry>
void AppendList(std::string& file, const char*& separator, std::string_view key,
                const std::vector<T>& list, AppendEntry appendEntry) {
  if (list.empty()) {
    return;
  }
  file += separator;
  file += "    \"";
  file += key;
  file += "\": [";
  const char* entrySeparator = "\n      ";
  for (const T& entry : list) {
    file += entrySeparator;
    appendEntry(entry);
    entrySeparator = ",\n      ";
  }
  file += "\n    ]";
  separator = ",\n";
}

// The group "Ground": its lists that hold anything, then the rock face.
void AppendGround(std::string& file, const Ground& ground) {
  file += ",\n  \"";
  file += kGroundGroup;
  file += "\": {\n";
  const char* separator = "";
  AppendList(file, separator, "surface", ground.surface, [&file](const GroundPoint& p) {
    file += '[';
    AppendShortest(file, p.x);
    file += ", ";
    AppendShortest(file, p.y);
    file += ']';
  });
  AppendList(file, separator, "strips", ground.strips, [&file](const StripLoad& s) {
    AppendValues(file, {{"q", s.q}, {"from", s.from}, {"to", s.to}});
  });
  AppendList(file, separator, "lines", ground.lines, [&file](const LineLoad& l) {
    AppendValues(file, {{"P", l.P}, {"at", l.at}});
  });
  if (ground.rockFace) {
    file += separator;
    file += "    \"rockFace\": ";
    AppendValues(file, {{"angle", ground.rockFace->angle}, {"delta", ground.rockFace->delta}});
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
  file += "\n  }";
  if (!designCase.ground.Empty()) {
    AppendGround(file, designCase.ground);
  }
  file += "\n}\n";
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
