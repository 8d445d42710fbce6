#include "cli/batch.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include "cli/outputs.h"
#include "core/check/design_check.h"
#include "core/gb50007/standard_check.h"
#include "core/legacy/calculation.h"
#include "core/slope/overall_stability.h"
#include "core/text/quoted_text.h"

namespace wallcheck::cli {

LineReader::LineReader(ReadFunction read, std::size_t maxLine, std::size_t chunk)
    : read_(std::move(read)),
      maxLine_(maxLine),
      chunk_(chunk),
      buffer_(new char[maxLine + chunk]),
      capacity_(maxLine + chunk) {}

bool LineReader::Fill() {
  // What is held is at most maxLine_ bytes of one line, so that moving it to
  // the front always leaves room for a whole chunk.
  if (capacity_ - end_ < chunk_) {
    std::memmove(buffer_.get(), buffer_.get() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  while (true) {
    const long got = read_(buffer_.get() + end_, std::min(chunk_, capacity_ - end_));
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) {
      atEnd_ = true;
      return false;
    }
    if (errno != EINTR) {
      errorNumber_ = errno != 0 ? errno : EIO;
      return false;
    }
  }
}

LineReader::Status LineReader::Next(std::string_view& line) {
  bool skipping = false;  // inside a line known to be too long
  while (true) {
    char* const data = buffer_.get();
    const std::size_t from = start_ + scanned_;
    const auto* newline = static_cast<const char*>(std::memchr(data + from, '\n', end_ - from));
    if (newline != nullptr) {
      const std::size_t lineStart = start_;
      const auto length = static_cast<std::size_t>(newline - (data + lineStart));
      start_ = lineStart + length + 1;
      scanned_ = 0;
      if (skipping || length > maxLine_) {
        return Status::kTooLong;
      }
      line = std::string_view(data + lineStart, length);
      return Status::kLine;
    }
    scanned_ = end_ - start_;
    if (skipping || scanned_ > maxLine_) {
      skipping = true;
      start_ = end_ = scanned_ = 0;
    }
    if (atEnd_) {
      if (skipping) {
        return Status::kTooLong;
      }
      if (start_ == end_) {
        return Status::kEnd;
      }
      line = std::string_view(data + start_, end_ - start_);
      start_ = end_;
      scanned_ = 0;
      return Status::kLine;
    }
    if (!Fill() && errorNumber_ != 0) {
      return Status::kError;
    }
  }
}

namespace {

// A case file's message speaks of line 1 of its one-line file; in a batch
// the line is already named, and the column is what is left to say.
std::string LineError(const std::string& caseFileError) {
  constexpr std::string_view kFirstLine = "line 1, ";
  std::string_view message = caseFileError;
  if (message.starts_with(kFirstLine)) {
    message.remove_prefix(kFirstLine.size());
  }
  return core::PrintableLine(message, kMaxMessageCharacters);
}

void AppendLineNumber(std::string& out, std::size_t number) {
  char text[24];
  out.append(text, std::to_chars(text, text + sizeof text, number).ptr);
}

void AppendCsvText(std::string& out, std::string_view text) {
  out += '"';
  for (const char ch : text) {
    out += ch;
    if (ch == '"') {
      out += '"';
    }
  }
  out += '"';
}

void AppendErrorLine(std::string& out, std::size_t number, const std::string& error,
                     const BatchOptions& options) {
  if (options.csv) {
    AppendLineNumber(out, number);
    // Empty result cells: 9 columns, and 8 more with the standard check.
    out.append(options.standard ? 18 : 10, ',');
    AppendCsvText(out, error);
  } else {
    out += "{\"line\":";
    AppendLineNumber(out, number);
    out += ",\"error\":";
    AppendJsonString(out, error);
    out += '}';
  }
  out += '\n';
}

}  // namespace

std::string BatchHeader(const BatchOptions& options) {
  if (!options.csv) {
    return {};
  }
  std::string header = "line,";
  header += kResultColumns;
  if (options.standard) {
    header += ',';
    header += kStandardColumns;
  }
  header += ",error\n";
  return header;
}

bool AppendBatchLine(std::string& out, std::size_t number, std::string_view line, bool tooLong,
                     const core::DesignCase& base, const BatchOptions& options) {
  core::DesignCase designCase = base;
  std::string error;
  if (tooLong) {
    error = "the line is longer than " + std::to_string(kMaxBatchLineBytes) + " bytes";
  } else if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
    error = "an empty line; each line holds one case, a JSON object";
  } else if (auto readError = core::ReadCaseFile(line, designCase)) {
    error = LineError(*readError);
  }

  if (!error.empty()) {
    AppendErrorLine(out, number, error, options);
    return false;
  }
  const std::optional<core::DesignCheck> check =
      options.standard ? std::optional(core::CheckDesign(designCase)) : std::nullopt;
  const core::CalcValues values = check ? check->legacy : core::CalculateValues(designCase);
  if (options.csv) {
    AppendLineNumber(out, number);
    out += ',';
    char cells[kResultCellsBytes];
    out.append(cells, PutResultCells(cells, values, check ? &*check : nullptr));
    out += ",\n";
    return true;
  }
  out += "{\"line\":";
  AppendLineNumber(out, number);
  out += ',';
  AppendValuesMembers(out, values);
  if (check) {
    out += ',';
    AppendStandardMember(out, designCase, *check);
  }
  out += "}\n";
  return true;
}

BatchSummary RunBatch(LineReader& reader, const core::DesignCase& base, const BatchOptions& options,
                      const std::function<bool(std::string_view)>& write) {
  BatchSummary summary;
  std::string out = BatchHeader(options);
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  out.reserve(kChunk + 4096);
  // A line with the standard check takes a millisecond or two (the overall
  // stability's search): it goes out at once, so that a reader sees the
  // batch advance and a failed write ends it within a line.
  const std::size_t chunk = options.standard ? 1 : kChunk;
  while (true) {
    std::string_view line;
    const LineReader::Status status = reader.Next(line);
    if (status == LineReader::Status::kEnd) {
      break;
    }
    if (status == LineReader::Status::kError) {
      summary.readError = reader.errorNumber();
      break;
    }
    ++summary.lines;
    if (!AppendBatchLine(out, summary.lines, line, status == LineReader::Status::kTooLong, base,
                         options)) {
      if (summary.badLines++ == 0) {
        summary.firstBad = summary.lines;
      }
    }
    if (out.size() >= chunk) {
      if (!write(out)) {
        summary.writeFailed = true;
        return summary;
      }
      out.clear();
    }
  }
  // What was answered goes out even when the input failed midway.
  if (!out.empty() && !write(out)) {
    summary.writeFailed = true;
  }
  return summary;
}

}  // namespace wallcheck::cli
