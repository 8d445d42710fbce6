#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/case_file.h"
#include "core/model/design_case.h"

namespace wallcheck::cli {

// The most characters of a message the tool writes: the parser's messages
// quote the input they stopped at, which may be a whole line.
inline constexpr std::size_t kMaxMessageCharacters = 1000;

// The longest line a batch reads as a case; a longer one is an error line.
inline constexpr std::size_t kMaxBatchLineBytes = core::kMaxCaseFileBytes;

// Splits a byte stream into lines in constant memory, whatever the stream's
// size and however long its lines: a line longer than kMaxBatchLineBytes is
// reported as too long and its bytes are skipped, never held. A line ends
// at '\n' (not part of it) or at the end of the stream; a final '\n' does not
// start another line.
class LineReader {
 public:
  // Reads up to `size` bytes into `buffer`: the count, 0 at the end of the
  // stream, or -1 with errno set on a failure (EINTR is retried by the reader).
  using ReadFunction = std::function<long(char* buffer, std::size_t size)>;

  explicit LineReader(ReadFunction read, std::size_t maxLine = kMaxBatchLineBytes,
                      std::size_t chunk = std::size_t{1} << 16);

  enum class Status {
    kLine,     // `line` holds the next line, valid until the next call
    kTooLong,  // the next line was longer than the limit; it is skipped
    kEnd,      // no more lines
    kError,    // the stream failed; errorNumber() says why
  };
  Status Next(std::string_view& line);

  int errorNumber() const { return errorNumber_; }

 private:
  bool Fill();  // more bytes after end_; false at the end or on an error

  ReadFunction read_;
  std::size_t maxLine_;
  std::size_t chunk_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t start_ = 0;  // the unread bytes are [start_, end_)
  std::size_t end_ = 0;
  std::size_t scanned_ = 0;  // bytes from start_ known to hold no '\n'
  bool atEnd_ = false;
  int errorNumber_ = 0;
};

struct BatchOptions {
  bool csv = false;      // CSV rows instead of json lines
  bool standard = true;  // the standard check beside the report's values
};

// The header of a CSV batch (with its line end); nothing for json lines.
std::string BatchHeader(const BatchOptions& options);

// One output line for input line `number`, appended to `out` with its line
// end: the case `line` applied over `base`, its values, verdicts and (with
// options.standard) the standard check; or, for a line that is not a case
// (or is `tooLong`), the line number and the error. Returns whether the
// line was a case.
bool AppendBatchLine(std::string& out, std::size_t number, std::string_view line, bool tooLong,
                     const core::DesignCase& base, const BatchOptions& options);

struct BatchSummary {
  std::size_t lines = 0;     // input lines read, each answered
  std::size_t badLines = 0;  // of them not a case
  std::size_t firstBad = 0;  // number of the first bad line
  int readError = 0;         // errno of a failed read, which ends the batch
  bool writeFailed = false;  // `write` refused, which ends the batch
};

// Every line of `reader`, answered in order through `write` in chunks of
// some kilobytes; stops at the first failed read or write.
BatchSummary RunBatch(LineReader& reader, const core::DesignCase& base, const BatchOptions& options,
                      const std::function<bool(std::string_view)>& write);

}  // namespace wallcheck::cli
