#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/design_case.h"
#include "core/model/ground.h"
#include "core/model/project_info.h"

namespace wallcheck::core {

// Largest case file read; a case file is 25 numbers, so anything near this is
// not one (and /dev/zero must not be read forever).
inline constexpr std::size_t kMaxCaseFileBytes = 1 << 20;

// The design file's own format name and version, as WriteCaseFile writes them.
inline constexpr std::string_view kCaseFormat = "wallcheck-case";
inline constexpr int kCaseFormatVersion = 1;

// What is wrong with a case file, in parts, so that each program words it in
// its own language: wallcheck-cli and `wallcheck --pdf` in English
// (CaseFileErrorText), the desktop in Chinese. Texts taken from the file
// (`name`, `value`) are its raw bytes; whoever shows them escapes them.
struct CaseFileError {
  enum class Kind {
    // The file itself; nothing of it was read as a case.
    kCannotOpen,      // `systemError` of open()
    kNotRegularFile,  // `fileType`: a folder, a device, a pipe or a socket
    kTooLarge,        // more than kMaxCaseFileBytes
    kCannotRead,      // `systemError` of read()
    // Its text, at `line` and `column`.
    kNulByte,            // a NUL byte: JSON text never holds one
    kSyntax,             // not JSON: `syntax`, `expected`, `value` the text read there
    kNotAnObject,        // the file is a JSON value other than an object: `found`
    kUnknownField,       // `name`, in `group` when inside one
    kFieldOfOtherGroup,  // field `name` inside `group`, though it belongs to `ownGroup`
    kGivenTwice,         // the key `name` (a field, a group, "format" or "version")
    kGroupsAndFields,    // `name` stands beside keys of the other form (groups, fields)
    kNotANumber,         // field `name` holds `found`
    kNotFinite,          // field `name` holds the number `value`, which is not finite
    kNotAChoice,         // field `name` holds the number `value`, not one of its choices
    kGroupNotObject,     // group `name` holds `found`
    kWrongFormat,        // "format" holds the text `value`, or `found`
    kWrongVersion,       // "version" holds the number `value`, or `found`
    // The optional group "Project" (core/project_info.h), field `name`:
    kNotAText,        // holds `found`, not a text
    kTextTooLong,     // holds the text `value`, of more than kMaxProjectTextCharacters characters
    kTextNotOneLine,  // holds the text `value`, with a control character (a line break, a tab)
    // The optional group "Ground" (core/model/ground.h): `groundProblem` at
    // `name`, the place in the group ("surface", "strips[1].to"); `value` the
    // number's text, or the key missing; `found` what stood there instead
    // of a list, a point, an object or a number.
    kBadGround,
  };
  // What stood where something else belonged.
  enum class Found {
    kNothing,
    kNull,
    kTrue,
    kFalse,
    kText,    // `value` holds it
    kNumber,  // `value` holds it
    kArray,
    kObject,
  };
  // How the text is not JSON.
  enum class Syntax {
    kNone,
    kUnexpectedEnd,     // the text ends early
    kUnexpectedToken,   // a valid token in the wrong place
    kInvalidLiteral,    // not a value at all (a word, a stray character)
    kInvalidNumber,     // a number cut short: "-", "1.", "1e"
    kUnclosedString,    // a string without its closing quote
    kInvalidEscape,     // a backslash escape JSON does not have, or a broken \u
    kControlCharacter,  // a control character inside a string
    kInvalidUtf8,       // bytes that are not UTF-8 inside a string
  };
  // What the parser was looking for at a syntax error.
  enum class Expected {
    kNone,
    kValue,
    kKey,           // a field or group name in double quotes
    kColon,         // ':' after a key
    kCommaOrBrace,  // ',' or '}' after a member
    kEnd,           // nothing after the object
  };
  enum class FileType {
    kRegular,
    kFolder,
    kCharacterDevice,
    kBlockDevice,
    kPipe,
    kSocket,
    kOther,
  };

  Kind kind = Kind::kSyntax;
  std::size_t line = 0;    // from 1; 0 for the file's own problems
  std::size_t column = 0;  // bytes on the line up to and including the place, from 1
  std::string name;        // the field, group or key concerned
  // kUnknownField: the group it stands in, if any. kFieldOfOtherGroup: the
  // group it stands in. kGroupsAndFields and kGivenTwice: set (to `name`)
  // when `name` is a group, empty when it is a field (or "format",
  // "version").
  std::string group;
  std::string ownGroup;  // kFieldOfOtherGroup: the group the field belongs to
  std::string value;     // the text found: a number, a string's content, the token read
  Found found = Found::kNothing;
  GroundProblem groundProblem = GroundProblem::kNotAList;  // kBadGround
  Syntax syntax = Syntax::kNone;
  Expected expected = Expected::kNone;
  FileType fileType = FileType::kOther;
  int systemError = 0;  // errno, for kCannotOpen and kCannotRead
  // kSyntax: the JSON parser's own English explanation, which wallcheck-cli
  // has always shown.
  std::string parserDetail;

  // Whether the problem is the file's (open, type, size, read) rather than
  // its text's.
  bool AboutTheFile() const { return line == 0; }
};

// The English wording: "cannot open NAME: No such file or directory",
// "cannot read NAME: not a regular file (a pipe)", "NAME: line 3,
// column 8: syntax error ...". `name` is what to call the file, already
// quoted (or "standard input"); without one a problem of the text is
// "line 3, column 8: ..." alone. The text may quote bytes from the file as
// they are: PrintableLine makes it one printable line before it is shown.
std::string CaseFileErrorText(const CaseFileError& error, std::string_view name = {});

// Applies a JSON case file (UTF-8) to `designCase`. The file is one object:
// either flat, field names to numbers, or grouped, the groups FillSoil,
// WallSection and CalcParams each holding their fields; a design file as
// WriteCaseFile writes it is the grouped form with all 25 fields and the keys
// "format": "wallcheck-case" and "version": 1, which any file may carry and
// which are checked when present. Either form may carry the group "Project"
// of the book's cover, texts under the keys of ProjectFields(), each one line
// of at most kMaxProjectTextCharacters characters; it sets designCase.project
// (the keys it leaves out keep their texts), and no calculation reads it.
// Either form may also carry the group "Ground" (core/model/ground.h): an
// object of "surface": [[x, y], ...], "strips": [{"q", "from", "to"}, ...],
// "lines": [{"P", "at"}, ...] and "rockFace": {"angle", "delta"}, each
// optional, which gives the whole of designCase.ground (a list it leaves out
// is empty); every value is checked where it stands, as FirstGroundFault
// judges a ground. Fields left out keep their values. Numbers
// are read by the number-field rule of the forms, from their own text, so
// that -0 and every digit come through. Nothing but blanks may follow the
// object. On an error `designCase` is left unchanged and the error says what
// is wrong and where: the line and column of the token at fault.
[[nodiscard]] std::optional<CaseFileError> ParseCaseFile(std::string_view bytes,
                                                         DesignCase& designCase);

// A ground file, as `wallcheck-cli --ground` reads it: one JSON object
// holding what the group "Ground" of a design file holds, read and checked
// as it is there. On an error `ground` is left unchanged.
[[nodiscard]] std::optional<CaseFileError> ParseGroundFile(std::string_view bytes, Ground& ground);

// ParseCaseFile with the error in English (CaseFileErrorText without a name).
[[nodiscard]] std::optional<std::string> ReadCaseFile(std::string_view bytes,
                                                      DesignCase& designCase);

// The design file of a case: the grouped form with "format" and "version",
// the group "Project" with all five texts only when one of them is not
// empty, every field of the three forms' groups in record order, then the
// standard check's group only when one of its values is not at its default
// and the group "Ground" only when the ground is not empty, its lists that
// are not empty one entry a line (so that such a case writes the file it
// always has), each number in the shortest text that reads
// back as the same double (-0 stays -0), two-blank indents, LF line ends and
// a final line end. A value that is not finite, which no form or file can
// give, is written as null and so refused when read.
std::string WriteCaseFile(const DesignCase& designCase);

// What a case file's path may name besides a regular file. The desktop reads
// on the thread that draws its windows, where a read that waits (a named pipe
// without a writer, a terminal) would freeze them: regular files only. A
// command line reads as `cat` does: a named pipe, a pipe handed over as
// /dev/fd/N (a shell's <(...)) or a character device (/dev/stdin on a
// terminal) is read to its end, waiting for its writer, as standard input is.
enum class CaseFileSource {
  kRegularFileOnly,
  kStreamsToo,
};

// The bytes of the case file at `path` (the name as the system has it, any
// bytes): a regular file of at most kMaxCaseFileBytes, or with kStreamsToo
// also a named pipe or character device, read up to the same limit. Anything
// else is refused without blocking: the file is opened without waiting for a
// writer (a named pipe) or a device, and its type is looked at before any
// read.
[[nodiscard]] std::optional<CaseFileError> ReadCaseFileBytes(
    const std::string& path, std::string& bytes,
    CaseFileSource source = CaseFileSource::kRegularFileOnly);

// The bytes of a case file on an open descriptor of any type (standard input,
// which a script may feed from a pipe), at most kMaxCaseFileBytes of them.
[[nodiscard]] std::optional<CaseFileError> ReadCaseStream(int fd, std::string& bytes);

// ReadCaseFileBytes of a regular file only, then ParseCaseFile.
[[nodiscard]] std::optional<CaseFileError> LoadCaseFile(const std::string& path,
                                                        DesignCase& designCase);

}  // namespace wallcheck::core
