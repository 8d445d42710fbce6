// The batch on several threads against the batch on one: the same bytes and
// the same summary whatever the input and however the batch ends.

#include "cli/parallel_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "build_speed.h"
#include "cli/batch.h"
#include "core/model/design_case.h"

namespace wallcheck::cli {
namespace {

// `count` lines of every kind a batch meets: cases flat and grouped, with a
// carriage return, text that is not a case, blank lines, and now and then a
// line over the length limit.
std::string MixedLines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    const std::string b3 = std::to_string(800 + (i * 37) % 1500);
    switch (i % 7) {
      case 0:
        lines += "{\"B3\": " + b3 + ", \"H4\"";
        break;
      case 1:
        lines += i % 100 == 1 ? "{\"B3\": " + std::string(kMaxBatchLineBytes, ' ') + "1}" : "";
        break;
      case 2:
        lines += "{\"WallSection\": {\"B3\": " + b3 + "}, \"CalcParams\": {\"mu\": 0.4}}\r";
        break;
      case 3:
        lines += "{\"gama\": 18}";
        break;
      default:
        lines += "{\"B3\": " + b3 + ", \"H4\": " + std::to_string(3000 + i % 2000) + "}";
    }
    lines += '\n';
  }
  return lines;
}

// `bytes` a chunk at a time, then the end, or a failed read with `error`.
LineReader::ReadFunction Stream(const std::string& bytes, int error = 0) {
  auto offset = std::make_shared<std::size_t>(0);
  return [&bytes, error, offset](char* buffer, std::size_t size) -> long {
    const std::size_t n = std::min(size, bytes.size() - *offset);
    if (n == 0 && error != 0) {
      errno = error;
      return -1;
    }
    std::memcpy(buffer, bytes.data() + *offset, n);
    *offset += n;
    return static_cast<long>(n);
  };
}

struct Batch {
  std::string out;
  BatchSummary summary;
};

// On the calling thread when `jobs` is 0, else on `jobs` threads.
Batch RunOn(unsigned jobs, const std::string& input, const BatchOptions& options,
            int readError = 0) {
  const core::DesignCase base;
  LineReader reader(Stream(input, readError));
  Batch batch;
  const auto write = [&batch](std::string_view chunk) {
    batch.out += chunk;
    return true;
  };
  batch.summary = jobs == 0 ? RunBatch(reader, base, options, write)
                            : RunBatchInParallel(reader, base, options, jobs, write, {});
  return batch;
}

void ExpectSameBatch(const Batch& one, const Batch& many, const std::string& context) {
  EXPECT_EQ(many.out, one.out) << context;
  EXPECT_EQ(many.summary.lines, one.summary.lines) << context;
  EXPECT_EQ(many.summary.badLines, one.summary.badLines) << context;
  EXPECT_EQ(many.summary.firstBad, one.summary.firstBad) << context;
  EXPECT_EQ(many.summary.readError, one.summary.readError) << context;
  EXPECT_FALSE(many.summary.writeFailed) << context;
}

// Without the standard check a block holds many lines: thousands of lines
// make blocks enough for the workers to finish them out of order. With it
// every line is a block of its own.
TEST(ParallelBatchTest, WritesWhatTheBatchOnOneThreadWrites) {
  struct Input {
    const char* name;
    std::string bytes;
    bool standard;
    std::vector<unsigned> jobs;
  };
  const Input inputs[] = {
      {"nothing", "", false, {2}},
      {"one line without its end", "{\"B3\": 1300}", false, {2}},
      {"mixed lines", MixedLines(wallcheck::test::kSlowBuild ? 1000 : 3000), false, {2, 3, 8}},
      {"mixed lines with the standard check",
       MixedLines(wallcheck::test::kSlowBuild ? 4 : 12),
       true,
       {3}},
  };
  for (const Input& input : inputs) {
    for (const bool csv : {false, true}) {
      BatchOptions options;
      options.csv = csv;
      options.standard = input.standard;
      const Batch one = RunOn(0, input.bytes, options);
      for (const unsigned jobs : input.jobs) {
        const std::string context = std::string(input.name) + (csv ? ", csv, " : ", json, ") +
                                    std::to_string(jobs) + " jobs";
        ExpectSameBatch(one, RunOn(jobs, input.bytes, options), context);
      }
    }
  }
}

// What was read before the input failed is answered and written, and the
// failure is the summary's, as on one thread.
TEST(ParallelBatchTest, AnswersEveryLineReadBeforeAFailedRead) {
  const std::string input = MixedLines(500);
  BatchOptions options;
  options.standard = false;
  const Batch one = RunOn(0, input, options, EIO);
  ASSERT_EQ(one.summary.readError, EIO);
  ASSERT_EQ(one.summary.lines, 500u);
  ExpectSameBatch(one, RunOn(4, input, options, EIO), "read failing after 500 lines");
}

// A failed write ends the batch: nothing is written after it, reading stops
// within the few blocks read ahead, and the reader is told once to stop.
TEST(ParallelBatchTest, StopsReadingAtAFailedWrite) {
  const std::string line = "{\"B3\": 1200}\n";
  constexpr std::size_t kEndless = std::size_t{100} << 20;  // far beyond what may be read
  std::size_t read = 0;
  LineReader reader([&](char* buffer, std::size_t size) -> long {
    if (read >= kEndless) {
      return 0;
    }
    std::size_t n = 0;
    for (; n + line.size() <= size; n += line.size()) {
      std::memcpy(buffer + n, line.data(), line.size());
    }
    read += n;
    return static_cast<long>(n);
  });
  int writes = 0;
  int stops = 0;
  BatchOptions options;
  options.standard = false;
  const BatchSummary summary = RunBatchInParallel(
      reader, core::DesignCase{}, options, 4, [&writes](std::string_view) { return ++writes < 3; },
      [&stops] { ++stops; });
  EXPECT_TRUE(summary.writeFailed);
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(stops, 1);
  EXPECT_LT(read, std::size_t{4} << 20);
}

// An exception on any thread (out of memory, in practice) ends the batch and
// is thrown again once every thread is joined, whether it came from the
// writing or the reading.
TEST(ParallelBatchTest, ThrowsWhatAThreadThrewOnceAllAreJoined) {
  const std::string input = MixedLines(2000);
  BatchOptions options;
  options.standard = false;
  int writes = 0;
  LineReader reader(Stream(input));
  EXPECT_THROW(RunBatchInParallel(reader, core::DesignCase{}, options, 3,
                                  [&writes](std::string_view) {
                                    if (++writes == 2) {
                                      throw std::runtime_error("writing");
                                    }
                                    return true;
                                  },
                                  {}),
               std::runtime_error);

  bool readOnce = false;
  LineReader failing([&](char* buffer, std::size_t size) -> long {
    if (readOnce) {
      throw std::runtime_error("reading");
    }
    readOnce = true;
    const std::size_t n = std::min(size, input.size());
    std::memcpy(buffer, input.data(), n);
    return static_cast<long>(n);
  });
  try {
    RunBatchInParallel(failing, core::DesignCase{}, options, 3,
                       [](std::string_view) { return true; }, {});
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "reading");
  }
}

}  // namespace
}  // namespace wallcheck::cli
