// The batch's line reader and its answers on an arbitrary stream, handed out
// in pieces of arbitrary sizes. The reader consumes the stream whole: its
// lines, and the lines it reports as too long, are exactly the stream split
// at its line ends. The batch answers every line, in order, with one line of
// valid JSON naming the line; a line it takes for a case is one the case-file
// reader accepts and nothing may follow, and the case written out as a design
// file reads back to the same 25 values, bit for bit. On three threads the
// batch writes the same bytes and sums up the same.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/parallel_batch.h"
#include "core/files/case_file.h"
#include "core/model/design_case.h"
#include "fuzz_check.h"

namespace {

using namespace wallcheck::core;
using namespace wallcheck::cli;

// The stream in pieces of 1 to `piece` bytes, varying with the position.
LineReader::ReadFunction Pieces(std::string_view stream, std::size_t piece, std::size_t& offset) {
  return [stream, piece, &offset](char* buffer, std::size_t size) -> long {
    const std::size_t want = 1 + (offset * 7 + 3) % piece;
    const std::size_t n = std::min({size, want, stream.size() - offset});
    std::memcpy(buffer, stream.data() + offset, n);
    offset += n;
    return static_cast<long>(n);
  };
}

// The lines as the stream holds them: split at '\n', the last one only when
// something follows the last '\n'.
std::vector<std::string_view> SplitLines(std::string_view stream) {
  std::vector<std::string_view> lines;
  while (!stream.empty()) {
    const auto end = stream.find('\n');
    lines.push_back(stream.substr(0, end));
    stream.remove_prefix(end == std::string_view::npos ? stream.size() : end + 1);
  }
  return lines;
}

void CheckReader(std::string_view stream, std::size_t maxLine, std::size_t chunk,
                 std::size_t piece) {
  std::size_t offset = 0;
  LineReader reader(Pieces(stream, piece, offset), maxLine, chunk);
  const std::vector<std::string_view> expected = SplitLines(stream);
  std::size_t index = 0;
  while (true) {
    std::string_view line;
    const LineReader::Status status = reader.Next(line);
    FUZZ_CHECK(status != LineReader::Status::kError);
    if (status == LineReader::Status::kEnd) {
      break;
    }
    FUZZ_CHECK(index < expected.size());
    if (expected[index].size() > maxLine) {
      FUZZ_CHECK(status == LineReader::Status::kTooLong);
    } else {
      FUZZ_CHECK(status == LineReader::Status::kLine);
      FUZZ_CHECK(line == expected[index]);
    }
    ++index;
  }
  FUZZ_CHECK(index == expected.size());
  FUZZ_CHECK(offset == stream.size());
}

void CheckBatch(std::string_view stream) {
  std::size_t offset = 0;
  // Lines up to the longest input, not the megabyte of the program: the
  // buffer is made anew for every input.
  LineReader reader(Pieces(stream, 4096, offset), 8192, 512);
  BatchOptions options;
  options.standard = false;  // its own fuzzing is the calculation's
  std::string out;
  const BatchSummary summary =
      RunBatch(reader, DesignCase{}, options, [&out](std::string_view chunk) {
        out += chunk;
        return true;
      });
  const std::vector<std::string_view> lines = SplitLines(stream);
  FUZZ_CHECK(summary.lines == lines.size());
  FUZZ_CHECK(!summary.writeFailed && summary.readError == 0);
  const std::vector<std::string_view> answers = SplitLines(out);
  FUZZ_CHECK(answers.size() == lines.size());
  std::size_t bad = 0;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const auto answer = nlohmann::json::parse(answers[i], nullptr, false);
    FUZZ_CHECK(!answer.is_discarded());
    FUZZ_CHECK(answer.at("line").get<std::size_t>() == i + 1);
    DesignCase read;
    const bool accepted = !ReadCaseFile(lines[i], read).has_value();
    if (answer.contains("error")) {
      ++bad;
      continue;
    }
    FUZZ_CHECK(accepted);
    FUZZ_CHECK(answer.contains("values") && answer.contains("checks"));
    DesignCase longer;
    FUZZ_CHECK(ReadCaseFile(std::string(lines[i]) + "x", longer).has_value());
    DesignCase reread;
    FUZZ_CHECK(!ReadCaseFile(WriteCaseFile(read), reread).has_value());
    FUZZ_CHECK(SameDesignCase(reread, read));
  }
  FUZZ_CHECK(bad == summary.badLines);

  std::size_t parallelOffset = 0;
  LineReader parallelReader(Pieces(stream, 4096, parallelOffset), 8192, 512);
  std::string parallelOut;
  const auto collect = [&parallelOut](std::string_view chunk) {
    parallelOut += chunk;
    return true;
  };
  const BatchSummary parallel =
      RunBatchInParallel(parallelReader, DesignCase{}, options, 3, collect, {});
  FUZZ_CHECK(parallelOut == out);
  FUZZ_CHECK(parallel.lines == summary.lines && parallel.badLines == summary.badLines &&
             parallel.firstBad == summary.firstBad && !parallel.writeFailed &&
             parallel.readError == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  // The first two bytes choose the reader's limits and the pieces' sizes,
  // so that line ends fall everywhere against the buffer's boundaries.
  const std::size_t maxLine = 1 + data[0] % 64;
  const std::size_t chunk = 1 + data[0] / 64 * 8;
  const std::size_t piece = 1 + data[1] % 100;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 2, size - 2);
  CheckReader(stream, maxLine, chunk, piece);
  CheckBatch(stream);
  return 0;
}
