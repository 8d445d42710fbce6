#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/input_files.h"
#include "core/gb50007/standard_check.h"
#include "core/legacy/calculation.h"
#include "core/text/quoted_text.h"

namespace wallcheck::cli {
using namespace wallcheck::core;
namespace {

TEST(SettingTest, ReadsNameEqualsValueByTheFieldRule) {
  DesignCase designCase;
  ASSERT_EQ(ApplySetting("B3= 1200\t", designCase), std::nullopt);
  ASSERT_EQ(ApplySetting("groundwaterLevel=-1.5e0", designCase), std::nullopt);
  EXPECT_EQ(designCase.wallSection.B3, 1200);
  EXPECT_EQ(designCase.fillSoil.groundwaterLevel, -1.5);

  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"B3", "--set \"B3\": expected NAME=VALUE"},
      {"=5", "unknown field \"\""},
      {"b3=5", "unknown field \"b3\""},
      {"B3=", "\"\" is not a number"},
      {"B3=1,5", "\"1,5\" is not a number"},
      {"B3=nan", "is not a number"},
      {"B3=1e999", "is not a number"},
      {"B3=5=6", "\"5=6\" is not a number"},
      {"seismicIntensity=6", "seismicIntensity takes only 0 (不计地震), 7 (7度 0.10g),"},
      {"waterMode=0.5", "waterMode takes only 0 (水土合算), 1 (水土分算)"},
  };
  for (const Case& c : cases) {
    const auto error = ApplySetting(c.text, designCase);
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_NE(error->find(c.message), std::string::npos) << *error;
  }
  EXPECT_EQ(designCase.wallSection.B3, 1200);
}

TEST(PanelSizeTest, AcceptsOnlyWidthByHeightWithinLimits) {
  PanelSize size;
  ASSERT_EQ(ReadPanelSize("240x180", size), std::nullopt);
  EXPECT_EQ(size.width, 240);
  EXPECT_EQ(size.height, 180);
  ASSERT_EQ(ReadPanelSize("10000x1", size), std::nullopt);
  EXPECT_EQ(size.width, 10000);

  for (const char* bad :
       {"", "240", "x180", "240x", "0x10", "10x0", "10001x10", "10x10001", "-5x5", "+5x5", "5x5x5",
        " 5x5", "5X5", "1e3x5", "99999999999x1", "00000000005x5", "5.0x5"}) {
    PanelSize kept{7, 8};
    const auto error = ReadPanelSize(bad, kept);
    ASSERT_TRUE(error.has_value()) << bad;
    EXPECT_NE(error->find("--panel"), std::string::npos);
    EXPECT_EQ(kept.width, 7);
  }
}

TEST(SweepPlanTest, RangesFollowTheStepRule) {
  struct Case {
    const char* vary;
    std::size_t count;
    double first;
    double last;
  };
  const Case cases[] = {
      {"B3=1000:3000:100", 21, 1000, 3000},
      {"B3=3000:1000:-100", 21, 3000, 1000},
      {"B3=1000:3050:100", 21, 1000, 3000},
      {"mu=0:1:0.1", 11, 0, 1},
      {"mu=0:1:0.3", 4, 0, 0.8999999999999999},
      {"mu=0:0.99995:0.1", 11, 0, 1},  // passes TO by less than STEP/1000
      {"mu=0:0.9998:0.1", 10, 0, 0.9},
      {"H4=5:5:-1", 1, 5, 5},
      {"H4=1e308:1.7e308:1e308", 1, 1e308, 1e308},    // the next value is infinite
      {"H4=-1e308:1e308:1e306", 201, -1e308, 1e308},  // TO - FROM is infinite
  };
  for (const Case& c : cases) {
    std::vector<SweepRange> ranges;
    ASSERT_EQ(PlanSweep({c.vary}, ranges), std::nullopt) << c.vary;
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].values.size(), c.count) << c.vary;
    EXPECT_EQ(ranges[0].values.front(), c.first) << c.vary;
    EXPECT_DOUBLE_EQ(ranges[0].values.back(), c.last) << c.vary;
  }

  std::vector<SweepRange> ranges;
  ASSERT_EQ(PlanSweep({"B3=1000:1100:100", "H4=1:3:1"}, ranges), std::nullopt);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0].field, FindDesignField("B3"));
  EXPECT_EQ(ranges[1].values, (std::vector<double>{1, 2, 3}));
}

TEST(SweepPlanTest, RefusesBadRangesWithoutLongWork) {
  struct Case {
    std::vector<std::string> varies;
    const char* message;
  };
  const Case cases[] = {
      {{"B3"}, "expected NAME=FROM:TO:STEP"},
      {{"B3=1:2"}, "expected FROM:TO:STEP"},
      {{"B3=1:2:3:4"}, "expected FROM:TO:STEP"},
      {{"gama=1:2:1"}, "unknown field \"gama\""},
      {{"B3=a:2:1"}, "FROM \"a\" is not a number"},
      {{"B3=1:inf:1"}, "TO \"inf\" is not a number"},
      {{"B3=1:2:nan"}, "STEP \"nan\" is not a number"},
      {{"B3=1:2:0"}, "STEP must not be 0"},
      {{"B3=1:2:-0"}, "STEP must not be 0"},
      {{"B3=3000:1000:100"}, "STEP is positive but TO lies below FROM"},
      {{"B3=1000:3000:-100"}, "STEP is negative but TO lies above FROM"},
      {{"B3=1:2:1", "B3=1:2:1"}, "B3 is already varied"},
      {{"seismicIntensity=6:9:1"}, "seismicIntensity takes only 0 (不计地震)"},
      {{"B3=0:1e9:1e-300"}, "more than 10000000 rows"},
      // 1e20 + 1 is 1e20: the range would repeat one value until the row limit.
      {{"B3=1e20:1.00000000000001e20:1"}, "STEP is too small"},
      {{"B3=1e20:1e20:1"}, "STEP is too small"},
      {{"B3=1:5000:1", "H4=1:5000:1"}, "more than 10000000 rows"},
  };
  for (const Case& c : cases) {
    std::vector<SweepRange> ranges;
    const auto error = PlanSweep(c.varies, ranges);
    ASSERT_TRUE(error.has_value()) << c.varies[0];
    EXPECT_NE(error->find(c.message), std::string::npos) << *error;
    EXPECT_TRUE(ranges.empty());
  }
  // A field of a few choices is swept over its choices only.
  std::vector<SweepRange> intensities;
  ASSERT_EQ(PlanSweep({"seismicIntensity=7:9:0.5"}, intensities), std::nullopt);
  EXPECT_EQ(intensities.at(0).values, (std::vector<double>{7, 7.5, 8, 8.5, 9}));
}

std::optional<std::string> Parse(std::vector<std::string_view> args, CommandLine& line) {
  return ParseCommandLine(args, line);
}

TEST(CommandLineTest, ReadsEachCommandsOptionsInEitherSpelling) {
  CommandLine line;
  ASSERT_EQ(Parse({"--case", "-", "--set=B3=1200", "--set", "q=1", "--format=json"}, line),
            std::nullopt);
  EXPECT_EQ(line.command, Command::kCheck);
  EXPECT_EQ(line.caseFile, "-");
  EXPECT_EQ(line.settings, (std::vector<std::string>{"B3=1200", "q=1"}));
  EXPECT_EQ(line.format, "json");

  ASSERT_EQ(Parse({"sweep", "--vary", "B3=1:2:1", "--vary=H4=1:3:1", "--standard"}, line),
            std::nullopt);
  EXPECT_EQ(line.command, Command::kSweep);
  EXPECT_EQ(line.varies.size(), 2u);
  EXPECT_TRUE(line.standard);

  ASSERT_EQ(Parse({"batch", "cases.jsonl", "--format", "csv", "--no-standard"}, line),
            std::nullopt);
  EXPECT_EQ(line.batchInput, "cases.jsonl");
  EXPECT_TRUE(line.noStandard);
  ASSERT_EQ(Parse({"batch", "--", "-odd-name"}, line), std::nullopt);
  EXPECT_EQ(line.batchInput, "-odd-name");
  // --jobs and its short -j, whose value may follow it within the word.
  for (const auto& args : {std::vector<std::string_view>{"batch", "--jobs", "3"},
                           std::vector<std::string_view>{"batch", "--jobs=3"},
                           std::vector<std::string_view>{"batch", "-j", "3"},
                           std::vector<std::string_view>{"batch", "-j3"}}) {
    ASSERT_EQ(Parse(args, line), std::nullopt) << args.back();
    EXPECT_EQ(line.jobs, "3") << args.back();
  }

  ASSERT_EQ(Parse({"solve", "--for", "B3", "--range", "-5:5", "--standard"}, line), std::nullopt);
  EXPECT_EQ(line.solveRange, "-5:5");  // a value may start with '-'

  ASSERT_EQ(Parse({"optimize", "--vary", "B3=300:3000", "--vary=B4=0:2500:100", "-j2", "--format",
                   "json"},
                  line),
            std::nullopt);
  EXPECT_EQ(line.command, Command::kOptimize);
  EXPECT_EQ(line.varies, (std::vector<std::string>{"B3=300:3000", "B4=0:2500:100"}));
  EXPECT_EQ(line.jobs, "2");

  for (const auto& args : {std::vector<std::string_view>{"--help"},
                           std::vector<std::string_view>{"sweep", "--bogus", "-h"},
                           std::vector<std::string_view>{"--format", "xml", "--help"}}) {
    ASSERT_EQ(Parse(args, line), std::nullopt);
    EXPECT_EQ(line.command, Command::kHelp);
  }
}

TEST(CommandLineTest, RefusesWhatACommandDoesNotTake) {
  struct Case {
    std::vector<std::string_view> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--case"}, "--case needs a value"},
      {{"--case", "a", "--case", "b"}, "--case given twice"},
      {{"--format", "csv"}, "--format \"csv\": expected report, json or standard"},
      {{"batch", "--format", "report"}, "--format \"report\": expected json or csv"},
      {{"solve", "--for", "B3", "--range", "1:2", "--format", "csv"}, "expected text or json"},
      {{"--vary", "B3=1:2:1"}, "--vary is not an option of the report"},
      {{"sweep", "--sketch", "a.png"}, "--sketch is not an option of sweep"},
      {{"batch", "--standard"}, "--standard is not an option of batch"},
      {{"sweep", "--standard=1", "--vary", "B3=1:2:1"}, "--standard takes no value"},
      {{"--format", "json", "batch"}, "--format before batch: the word batch comes first"},
      {{"sweep"}, "sweep: --vary is required"},
      {{"solve", "--for", "B3"}, "solve: --range is required"},
      {{"solve", "--range", "1:2"}, "solve: --for is required"},
      {{"optimize"}, "optimize: --vary is required"},
      {{"optimize", "--vary", "B3=1:2", "--standard"}, "--standard is not an option of optimize"},
      {{"batch", "a", "b"}, "unexpected argument \"b\""},
      {{"batch", "--case", "-"}, "standard input can hold the batch or the --case file"},
      {{"batch", "-j"}, "--jobs needs a value"},
      {{"batch", "-j", "2", "--jobs", "3"}, "--jobs given twice"},
      {{"sweep", "-j4", "--vary", "B3=1:2:1"}, "--jobs is not an option of sweep"},
      {{"-j", "4"}, "--jobs is not an option of the report"},
      {{"extra"}, "unexpected argument \"extra\""},
      {{"--format", "json", "--encoding", "gb18030"}, "json is UTF-8"},
      {{"--sketch", "a.png"}, "--sketch needs --panel WxH"},
      {{"--unknown\x1b[2J"}, "unknown option \"--unknown\\u001b[2J\""},
  };
  for (const Case& c : cases) {
    CommandLine line;
    const auto error = Parse(c.args, line);
    ASSERT_TRUE(error.has_value()) << c.message;
    EXPECT_NE(error->find(c.message), std::string::npos) << "got: " << *error;
  }
  // Standard input can feed the case file when the batch comes from a file.
  CommandLine line;
  EXPECT_EQ(Parse({"batch", "cases.jsonl", "--case", "-"}, line), std::nullopt);
}

TEST(SolveArgumentsTest, ReadsAFieldAndTwoNumbers) {
  const DesignField* field = nullptr;
  ASSERT_EQ(ReadSolveField("B3", field), std::nullopt);
  EXPECT_EQ(field, FindDesignField("B3"));
  EXPECT_NE(ReadSolveField("b3", field)->find("--for \"b3\": unknown field"), std::string::npos);

  double from = 0;
  double to = 0;
  ASSERT_EQ(ReadSolveRange(" 3000 :-1e3", from, to), std::nullopt);
  EXPECT_EQ(from, 3000);
  EXPECT_EQ(to, -1000);
  for (const char* bad : {"", "1", "1:", ":2", "1:2:3", "a:2", "1:nan", "1:inf"}) {
    const auto error = ReadSolveRange(bad, from, to);
    ASSERT_TRUE(error.has_value()) << bad;
    EXPECT_NE(error->find("--range"), std::string::npos) << *error;
  }
  // Both ends finite, the width between them not: the scan has no step.
  for (const char* wide : {"-1e308:1e308", "1.7976931348623157e308:-1e300"}) {
    const auto error = ReadSolveRange(wide, from, to);
    ASSERT_TRUE(error.has_value()) << wide;
    EXPECT_NE(error->find("the width TO - FROM is not a finite number"), std::string::npos)
        << *error;
  }
  ASSERT_EQ(ReadSolveRange("-8e307:8e307", from, to), std::nullopt);  // 1.6e308 still fits
}

TEST(OptimizeArgumentsTest, ReadsRangesInTheFieldsUnitsWithTheirDefaultSteps) {
  std::vector<OptimizeRange> ranges;
  ASSERT_EQ(
      PlanOptimize({"B3=300:3000", "B4=0:2500:100", "groundwaterLevel=-2:0", "mu=0.3:0.5"}, ranges),
      std::nullopt);
  ASSERT_EQ(ranges.size(), 4u);
  EXPECT_EQ(ranges[0].field, FindDesignField("B3"));
  EXPECT_EQ(ranges[0].from, 300);
  EXPECT_EQ(ranges[0].to, 3000);
  EXPECT_EQ(ranges[0].step, 50);    // a length in mm
  EXPECT_EQ(ranges[1].step, 100);   // as given
  EXPECT_EQ(ranges[2].step, 0.05);  // a length in m
  EXPECT_EQ(ranges[3].step, 0.01);  // ten display steps of 0.001
  // An error leaves the ranges as they were.
  EXPECT_NE(PlanOptimize({"B3=300:3000:-50"}, ranges), std::nullopt);
  EXPECT_EQ(ranges.size(), 4u);
}

TEST(JobCountTest, ReadsAWholeNumberOfThreadsUpToTheLimit) {
  unsigned jobs = 0;
  ASSERT_EQ(ReadJobCount("1", jobs), std::nullopt);
  EXPECT_EQ(jobs, 1u);
  ASSERT_EQ(ReadJobCount("256", jobs), std::nullopt);
  EXPECT_EQ(jobs, kMaxBatchJobs);
  for (const char* bad : {"", "0", "257", "-1", "+2", " 2", "2 ", "2.0", "1e2", "x", "0x10",
                          "99999999999999999999"}) {
    jobs = 7;
    const auto error = ReadJobCount(bad, jobs);
    ASSERT_TRUE(error.has_value()) << bad;
    EXPECT_EQ(*error,
              "--jobs " + Quoted(bad) + ": expected a whole number of threads from 1 to 256");
    EXPECT_EQ(jobs, 7u) << bad;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  EXPECT_EQ(DefaultJobCount(), std::clamp(cores, 1u, kMaxBatchJobs));
}

// A stream handed out in pieces of at most `piece` bytes, as a pipe would.
LineReader::ReadFunction Pieces(const std::string& bytes, std::size_t piece) {
  auto offset = std::make_shared<std::size_t>(0);
  return [bytes, piece, offset](char* buffer, std::size_t size) -> long {
    const std::size_t n = std::min({size, piece, bytes.size() - *offset});
    std::memcpy(buffer, bytes.data() + *offset, n);
    *offset += n;
    return static_cast<long>(n);
  };
}

std::vector<std::string> ReadLines(const std::string& bytes, std::size_t piece, std::size_t maxLine,
                                   std::size_t chunk) {
  LineReader reader(Pieces(bytes, piece), maxLine, chunk);
  std::vector<std::string> lines;
  std::string_view line;
  for (int guard = 0; guard < 1000; ++guard) {
    switch (reader.Next(line)) {
      case LineReader::Status::kLine:
        lines.emplace_back(line);
        break;
      case LineReader::Status::kTooLong:
        lines.emplace_back("<too long>");
        break;
      case LineReader::Status::kEnd:
        return lines;
      case LineReader::Status::kError:
        lines.emplace_back("<error>");
        return lines;
    }
  }
  ADD_FAILURE() << "the reader did not end";
  return lines;
}

TEST(LineReaderTest, SplitsAtLineEndsWhateverThePiecesAndSkipsLongLines) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  const std::string eight(8, 'x');
  const std::string nine(9, 'y');
  const Case cases[] = {
      {"empty stream", "", {}},
      {"one line end", "\n", {""}},
      {"last line without an end", "a\nb", {"a", "b"}},
      {"blank lines kept", "a\n\n\nb\n", {"a", "", "", "b"}},
      {"carriage return kept", "a\r\nb\r\n", {"a\r", "b\r"}},
      {"line at the limit", eight + "\n" + eight, {eight, eight}},
      {"line over the limit", "a\n" + nine + "\nb\n", {"a", "<too long>", "b"}},
      {"long last line", "a\n" + nine + nine, {"a", "<too long>"}},
      {"long line then end", nine + nine + nine + "\n", {"<too long>"}},
      {"NUL is a byte", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const Case& c : cases) {
    // A limit of 8 bytes and chunks of 4 put every boundary somewhere else.
    for (const std::size_t piece : {1u, 3u, 4u, 1000u}) {
      EXPECT_EQ(ReadLines(c.bytes, piece, 8, 4), c.lines) << c.name << ", pieces of " << piece;
    }
  }
}

TEST(LineReaderTest, ReportsAFailedRead) {
  int calls = 0;
  LineReader reader([&calls](char* buffer, std::size_t) -> long {
    if (calls++ == 0) {
      std::memcpy(buffer, "ok\npart", 7);
      return 7;
    }
    errno = EIO;
    return -1;
  });
  std::string_view line;
  ASSERT_EQ(reader.Next(line), LineReader::Status::kLine);
  EXPECT_EQ(line, "ok");
  EXPECT_EQ(reader.Next(line), LineReader::Status::kError);
  EXPECT_EQ(reader.errorNumber(), EIO);
}

// A read waiting on a pipe that nobody writes to returns as the end once
// cancelled from another thread; the reads before go through and the reads
// after end at once.
TEST(CancellableInputTest, CancelEndsAReadWaitingForInput) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "ab", 2), 2);
  CancellableInput input(ends[0]);
  char buffer[8];
  EXPECT_EQ(input.Read(buffer, sizeof buffer), 2);
  long waited = -1;
  std::thread reader([&] { waited = input.Read(buffer, sizeof buffer); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let it block
  input.Cancel();
  reader.join();
  EXPECT_EQ(waited, 0);
  ASSERT_EQ(write(ends[1], "cd", 2), 2);
  EXPECT_EQ(input.Read(buffer, sizeof buffer), 0);
  close(ends[0]);
  close(ends[1]);
}

TEST(BatchLineTest, AnswersEachLineWithItsCaseOrItsError) {
  DesignCase base;
  base.calcParams.mu = 0.35;  // as --set would
  const BatchOptions json;
  std::string out;
  EXPECT_TRUE(AppendBatchLine(out, 7, R"({"WallSection": {"B3": 1200}})", false, base, json));
  ASSERT_EQ(out.back(), '\n');
  const auto line = nlohmann::json::parse(out);
  EXPECT_EQ(line.at("line"), 7);
  DesignCase expected = base;
  expected.wallSection.B3 = 1200;
  const CalcValues v = CalculateValues(expected);
  EXPECT_EQ(line.at("values").at("Ks").get<double>(), v.Ks);
  EXPECT_EQ(line.at("values").size(), CalcValueFields().size());
  EXPECT_EQ(line.at("checks").at("sliding").get<bool>(), v.slidingOk);
  EXPECT_EQ(line.at("standard").at("applicable").get<bool>(), CheckStandard(expected).applicable);

  struct Case {
    std::string line;
    bool tooLong;
    const char* error;
  };
  const Case cases[] = {
      {"", false, "an empty line"},
      {" \t\r", false, "an empty line"},
      {"{\"B3\": 1", false, "column 8: syntax error"},
      {"{\"B3\": 1}, 2", false, "column 10: syntax error"},
      {"{\"gama\": 18}", false, "unknown field"},
      {std::string("{\"B3\": 1}\0", 10), false, "column 10: a NUL byte"},
      {"{\"g\xff\": 1}", false, "g\\xff"},  // one line of valid UTF-8
      {"{}", true, "the line is longer than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    for (const bool csv : {false, true}) {
      BatchOptions options;
      options.csv = csv;
      out.clear();
      EXPECT_FALSE(AppendBatchLine(out, 3, c.line, c.tooLong, base, options)) << c.error;
      ASSERT_EQ(out.back(), '\n');
      EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
      if (csv) {
        // The line number, 9 empty result cells and 8 of the standard check.
        EXPECT_TRUE(out.starts_with("3" + std::string(18, ',') + "\"")) << out;
        EXPECT_NE(out.find(c.error), std::string::npos) << out;
      } else {
        const auto error = nlohmann::json::parse(out);
        EXPECT_EQ(error.at("line"), 3);
        EXPECT_NE(error.at("error").get<std::string>().find(c.error), std::string::npos) << out;
      }
    }
  }
}

TEST(BatchLineTest, CsvRowsHaveTheHeadersColumns) {
  const DesignCase base;
  for (const bool standard : {false, true}) {
    BatchOptions options;
    options.csv = true;
    options.standard = standard;
    const std::string header = BatchHeader(options);
    std::string good;
    std::string bad;
    AppendBatchLine(good, 1, "{}", false, base, options);
    AppendBatchLine(bad, 2, "{", false, base, options);
    const auto columns = [](const std::string& row) {
      std::size_t commas = 0;
      bool quoted = false;
      for (const char ch : row) {
        quoted ^= ch == '"';
        commas += ch == ',' && !quoted;
      }
      return commas + 1;
    };
    EXPECT_EQ(columns(header), standard ? 19u : 11u);
    EXPECT_EQ(columns(good), columns(header)) << good;
    EXPECT_EQ(columns(bad), columns(header)) << bad;
    EXPECT_TRUE(good.starts_with("1,")) << good;
    EXPECT_TRUE(good.ends_with(",\n")) << good;  // no error
  }
}

}  // namespace
}  // namespace wallcheck::cli
