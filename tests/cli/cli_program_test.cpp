// Runs the built wallcheck-cli as a script would and checks its bytes, exit
// status and messages against the core.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <png.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "build_speed.h"
#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/command_line.h"
#include "core/check/design_check.h"
#include "core/drawing/section_sketch.h"
#include "core/explore/optimize.h"
#include "core/explore/solve.h"
#include "core/files/case_file.h"
#include "core/gb50007/standard_check.h"
#include "core/legacy/calculation.h"
#include "core/model/wall_state.h"
#include "core/slope/overall_stability.h"
#include "core/text/format_number.h"
#include "core/text/quoted_text.h"
#include "verdict_fixtures.h"

namespace wallcheck::cli {
using namespace wallcheck::core;
namespace {

namespace fs = std::filesystem;
using namespace std::literals;

struct CliRun {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Where the program reads and writes, and what limits it runs under. The
// program starts with SIGPIPE and SIGXFSZ at their defaults, as from a shell:
// whatever it does about them, it does itself.
struct Io {
  std::string in;            // standard input's bytes (a file)
  std::string out;           // standard output's file; empty: a file read back
  int cpuSeconds = 0;        // a CPU-time limit when not 0
  bool closedPipe = false;   // standard output a pipe nobody reads
  long fileBytes = 0;        // a limit on the size of files written when not 0
  bool inPipe = false;       // standard input a pipe holding `in` (some kilobytes at most)
  bool closedStdin = false;  // standard input closed
  bool closedStdout = false;
};

Io Input(std::string bytes) {
  Io io;
  io.in = std::move(bytes);
  return io;
}

// The sanitizers and an unoptimised build run the overall stability's
// search, a thirtieth of a second optimised, in some seconds.
constexpr int kFirstChunkSeconds = wallcheck::test::kSlowBuild ? 10 : 1;

// Standard output on a full disk, and CPU time for a first chunk of work
// (one case with its standard check) but far too little for all of a long
// sweep or batch.
Io FullDisk(std::string in = {}) {
  Io io;
  io.in = std::move(in);
  io.out = "/dev/full";
  io.cpuSeconds = kFirstChunkSeconds;
  return io;
}

// The exit status of `pid`, or -1 when it did not exit normally. A program
// that blocks fails the test rather than hanging it.
int WaitForExit(pid_t pid) {
  int status = 0;
  for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
    if (waited == 6000) {
      kill(pid, SIGKILL);
      ADD_FAILURE() << "still running after 60 s: killed";
      waitpid(pid, &status, 0);
      break;
    }
    usleep(10000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("wallcheck_cli_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Path(const std::string& name) const { return dir_ / name; }

  // Standard output and error go to files, so that nothing can block on a
  // full pipe however much the program writes.
  CliRun RunCli(const std::vector<std::string>& args, const Io& io = {}) const {
    const std::string inPath = Path("stdin").string();
    const std::string outPath = io.out.empty() ? Path("stdout").string() : io.out;
    const std::string errPath = Path("stderr").string();
    WriteBytes(inPath, io.in);
    std::vector<std::string> argStore = {WALLCHECK_CLI};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(argStore.size() + 1);
    for (std::string& arg : argStore) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    CliRun run;
    const pid_t pid = fork();
    if (pid == 0) {
      const int in = open(inPath.c_str(), O_RDONLY);
      const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
        _exit(127);
      }
      if (io.inPipe) {
        int ends[2];
        if (pipe(ends) != 0 ||
            write(ends[1], io.in.data(), io.in.size()) != static_cast<ssize_t>(io.in.size()) ||
            close(ends[1]) != 0 || dup2(ends[0], 0) < 0) {
          _exit(127);
        }
      }
      if (io.closedPipe) {
        int ends[2];
        if (pipe(ends) != 0 || dup2(ends[1], 1) < 0) {
          _exit(127);
        }
        close(ends[0]);
      }
      signal(SIGPIPE, SIG_DFL);
      signal(SIGXFSZ, SIG_DFL);
      if (io.fileBytes > 0) {
        const rlimit limit{static_cast<rlim_t>(io.fileBytes), static_cast<rlim_t>(io.fileBytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      if (io.closedStdin) {
        close(0);
      }
      if (io.closedStdout) {
        close(1);
      }
      if (io.cpuSeconds > 0) {
        const rlimit limit{static_cast<rlim_t>(io.cpuSeconds), static_cast<rlim_t>(io.cpuSeconds)};
        setrlimit(RLIMIT_CPU, &limit);
      }
      execv(WALLCHECK_CLI, argv.data());
      _exit(127);
    }
    if (pid < 0) {
      ADD_FAILURE() << "cannot start " << WALLCHECK_CLI;
      return run;
    }
    run.status = WaitForExit(pid);
    run.out = io.out.empty() && !io.closedPipe ? ReadBytes(outPath) : "";
    run.err = ReadBytes(errPath);
    return run;
  }

  // The names in the test's folder, apart from the runner's own files.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != "stdin" && name != "stdout" && name != "stderr") {
        names.push_back(name);
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

std::string GoldenReport() {
  return ReadBytes(fs::path(WALLCHECK_TEST_DATA) / "default_report.txt");
}

std::string CoreReport(const DesignCase& designCase) {
  WallState state;
  state.SaveDesignCase(designCase);
  return RunCalculation(state).text;
}

std::string Gb18030ToUtf8(const std::string& bytes) {
  iconv_t converter = iconv_open("UTF-8", "GB18030");
  std::string out(bytes.size() * 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* to = out.data();
  std::size_t toLeft = out.size();
  const std::size_t done = iconv(converter, &in, &inLeft, &to, &toLeft);
  iconv_close(converter);
  EXPECT_NE(done, static_cast<std::size_t>(-1));
  out.resize(out.size() - toLeft);
  return out;
}

TEST_F(CliTest, DefaultReportIsTheGoldenReportByteForByte) {
  const CliRun run = RunCli({});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, GoldenReport());
}

TEST_F(CliTest, Gb18030ReportDecodesBackToTheUtf8Report) {
  const CliRun run = RunCli({"--encoding", "gb18030", "--set", "H3=0"});
  ASSERT_EQ(run.status, 0);
  DesignCase designCase;
  designCase.wallSection.H3 = 0;
  const std::string utf8 = CoreReport(designCase);
  EXPECT_NE(run.out, utf8);
  EXPECT_EQ(run.out.find("\xE8\xAE\xA1"), std::string::npos);  // no UTF-8 "计" left
  EXPECT_EQ(Gb18030ToUtf8(run.out), utf8);
}

TEST_F(CliTest, CaseFileThenSettingsInOrderReachTheReport) {
  WriteBytes(Path("case.json"), R"({"FillSoil": {"gamma": 19}, "WallSection": {"B3": 1200}})");
  const CliRun run = RunCli(
      {"--case", Path("case.json").string(), "--set", "B3=1250", "--set", "B3=1300", "--set=q=10"});
  ASSERT_EQ(run.status, 0) << run.err;
  DesignCase designCase;
  designCase.fillSoil.gamma = 19;
  designCase.wallSection.B3 = 1300;
  designCase.calcParams.q = 10;
  EXPECT_EQ(run.out, CoreReport(designCase));
}

TEST_F(CliTest, JsonHoldsTheRunsValuesAndNullForNonFinite) {
  for (const char* voidRatio : {"1.06", "0"}) {  // 0: the fill's unit weight is infinite
    const CliRun run = RunCli(
        {"--format", "json", "--set", "B3=1100", "--set", std::string("voidRatio=") + voidRatio});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.back(), '\n');
    const auto json = nlohmann::ordered_json::parse(run.out);

    DesignCase designCase;
    designCase.wallSection.B3 = 1100;
    designCase.fillSoil.voidRatio = std::stod(voidRatio);
    const CalcValues v = CalculateValues(designCase);

    EXPECT_EQ(json.at("input").size(), DesignFields().size());
    EXPECT_EQ(json.at("input").at("B3").get<double>(), 1100);
    EXPECT_EQ(json.at("input").at("gamma").get<double>(), 18.1);
    EXPECT_EQ(json.at("values").size(), 36u);
    const std::pair<const char*, double> named[] = {
        {"x0", v.x0},     {"r", v.r},           {"eta", v.eta}, {"Ka", v.Ka},
        {"psic", v.psic}, {"alpha0", v.alpha0}, {"Kt", v.Kt},   {"Ks", v.Ks},
        {"e", v.e},       {"Pkmin", v.Pkmin},   {"fa", v.fa}};
    for (const auto& [name, value] : named) {
      const auto& read = json.at("values").at(name);
      if (std::isfinite(value)) {
        EXPECT_EQ(read.get<double>(), value) << name << " with voidRatio " << voidRatio;
      } else {
        EXPECT_TRUE(read.is_null()) << name << " with voidRatio " << voidRatio;
      }
    }
    EXPECT_EQ(json.at("checks").at("overturning").get<bool>(), v.overturningOk);
    EXPECT_EQ(json.at("checks").at("sliding").get<bool>(), v.slidingOk);
    EXPECT_EQ(json.at("checks").at("eccentricity").get<bool>(), v.eccentricityOk);
    if (std::string(voidRatio) == "0") {
      EXPECT_FALSE(std::isfinite(v.r));
      EXPECT_TRUE(json.at("values").at("r").is_null());
    }
  }
}

TEST_F(CliTest, SweepWritesTheProductOfTheRangesAsCsv) {
  WriteBytes(Path("case.json"), R"({"mu": 0.35, "B1": 500})");
  const CliRun run = RunCli({"sweep", "--vary", "B3=1000:1200:100", "--vary", "H4=3900:3800:-100",
                             "--case", Path("case.json").string(), "--set", "mu=0.4"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::string> lines;
  std::istringstream csv(run.out);
  for (std::string line; std::getline(csv, line);) {
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "B3,H4,Kt,Ks,e/b,Pkmax,Pkmin,fa,overturning,sliding,eccentricity");
  EXPECT_EQ(lines[1].substr(0, 10), "1000,3900,");
  EXPECT_EQ(lines[2].substr(0, 10), "1000,3800,");
  EXPECT_EQ(lines[6].substr(0, 10), "1200,3800,");

  // The last row, against the core's values.
  DesignCase designCase;
  designCase.calcParams.mu = 0.4;
  designCase.wallSection.B1 = 500;
  designCase.wallSection.B3 = 1200;
  designCase.wallSection.H4 = 3800;
  const CalcValues v = CalculateValues(designCase);
  std::vector<std::string> cells;
  std::istringstream row(lines[6]);
  for (std::string cell; std::getline(row, cell, ',');) {
    cells.push_back(cell);
  }
  ASSERT_EQ(cells.size(), 11u);
  const double expected[] = {v.Kt, v.Ks, v.eOverB, v.Pkmax, v.Pkmin, v.fa};
  for (int i = 0; i < 6; ++i) {
    double read = 0;
    std::from_chars(cells[2 + i].data(), cells[2 + i].data() + cells[2 + i].size(), read);
    EXPECT_EQ(read, expected[i]) << "column " << 2 + i;
  }
  EXPECT_EQ(cells[8], v.overturningOk ? "1" : "0");
  EXPECT_EQ(cells[9], v.slidingOk ? "1" : "0");
  EXPECT_EQ(cells[10], v.eccentricityOk ? "1" : "0");
}

TEST_F(CliTest, BadInputGetsOneLineAndExitStatusTwo) {
  WriteBytes(Path("syntax.json"), "{\n  \"B3\": 12,\n  \"B4\" 5\n}");
  WriteBytes(Path("unknown.json"), R"({"FillSoil": {"gama": 18}})");
  WriteBytes(Path("text.json"), R"({"B3": "wide"})");
  const std::string dir = dir_.string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"extra"}, "extra"},
      {{"--format", "xml"}, "--format \"xml\": expected report, json or standard"},
      {{"--encoding", "latin1"}, "--encoding \"latin1\": expected utf-8 or gb18030"},
      {{"--format", "json", "--encoding", "gb18030"}, "--encoding gb18030 applies to the report"},
      {{"--set", "gama=1"}, "--set \"gama=1\": unknown field \"gama\""},
      {{"--set", "B3=12a"}, "--set \"B3=12a\": \"12a\" is not a number"},
      {{"--set", "B3"}, "--set \"B3\": expected NAME=VALUE"},
      {{"--case", dir + "/missing.json"}, "missing.json\": No such file or directory"},
      {{"--case", dir}, "Is a directory"},
      {{"--case", ""}, "--case: cannot open \"\": No such file or directory"},
      {{"--case", dir + "/syntax.json"}, "syntax.json\": line 3, column 8: syntax error"},
      {{"--case", dir + "/unknown.json"},
       "unknown.json\": line 1, column 15: unknown field \"gama\" in group FillSoil"},
      {{"--case", dir + "/text.json"}, "field B3: expected a number, found the text \"wide\""},
      {{"sweep"}, "--vary is required"},
      {{"sweep", "--vary", "B3=1:2:0"}, "STEP must not be 0"},
      {{"sweep", "--vary", "B3=3:1:1"}, "STEP is positive but TO lies below FROM"},
      {{"sweep", "--vary", "B3=0:1:1e-9"}, "more than 10000000 rows"},
      {{"sweep", "--vary", "B3=1:2:1", "--set", "B3=x"}, "\"x\" is not a number"},
      {{"sweep", "--vary", "B3=1:2:1", "--format", "json"}, "--format"},
      {{"--format", "json", "sweep", "--vary", "B3=1:2:1"}, "--format before sweep"},
      {{"--sketch", dir + "/s.png"}, "--sketch needs --panel WxH"},
      {{"--panel", "20x20"}, "--panel needs --sketch FILE.png"},
      {{"--sketch", dir + "/s.png", "--panel", "20"}, "--panel \"20\": expected WIDTHxHEIGHT"},
      {{"--sketch", dir + "/s.png", "--panel", "0x20"}, "--panel \"0x20\""},
      {{"--sketch", dir + "/s.png", "--panel", "20x10001"}, "--panel \"20x10001\""},
      {{"--sketch", dir + "/s.png", "--panel", "20x20", "--set", "B3=?"}, "\"?\" is not a number"},
      {{"batch", "--jobs", "0"}, "--jobs \"0\": expected a whole number of threads from 1 to 256"},
      {{"batch", "-j257"}, "--jobs \"257\": expected a whole number of threads"},
      {{"batch", "--jobs"}, "--jobs needs a value"},
      {{"optimize"}, "optimize: --vary is required"},
      {{"optimize", "--vary", "gama=1:2"}, "--vary \"gama=1:2\": unknown field \"gama\""},
      {{"optimize", "--vary", "B3=1:2:0"}, "--vary \"B3=1:2:0\": STEP must be greater than 0"},
      {{"optimize", "--vary", "B3=3:1"}, "--vary \"B3=3:1\": TO lies below FROM"},
      {{"optimize", "--vary", "B3=1"}, "expected FROM:TO or FROM:TO:STEP"},
      {{"optimize", "--vary", "waterMode=0:1"}, "waterMode takes only 0 (水土合算), 1 (水土分算)"},
      {{"optimize", "--vary", "B3=0:1e9"}, "more than 10000 steps"},
      {{"optimize", "--vary", "B3=0:3000:1", "--vary", "B4=0:3000:1"}, "more than 1000000 points"},
      {{"optimize", "--vary", "B3=0:3000", "--vary", "B3=0:100"}, "B3 is already varied"},
      {{"optimize", "--vary", "B3=0:3000", "--format", "csv"}, "expected text or json"},
      {{"optimize", "--vary", "B3=0:3000", "-j0"}, "--jobs \"0\""},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args);
    const std::string shown = c.args.empty() ? "" : c.args.back();
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_TRUE(run.err.starts_with("wallcheck-cli: ")) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos)
        << "expected: " << c.message << "\n  got: " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
  }
  EXPECT_FALSE(fs::exists(Path("s.png")));  // refused runs write no sketch
}

struct DecodedPng {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  png_uint_32 format = 0;
  std::vector<std::uint8_t> rgb;
};

DecodedPng DecodePng(const fs::path& path) {
  DecodedPng decoded;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "not a PNG: " << image.message;
    return decoded;
  }
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.format = image.format;
  image.format = PNG_FORMAT_RGB;
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr))
      << image.message;
  return decoded;
}

TEST_F(CliTest, SketchIsTheCoresPanelAsAnRgbPng) {
  const CliRun run = RunCli({"--sketch", Path("wall.png").string(), "--panel", "200x150"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, GoldenReport());  // the normal output as well

  const DecodedPng png = DecodePng(Path("wall.png"));
  EXPECT_EQ(png.width, 200u);
  EXPECT_EQ(png.height, 150u);
  EXPECT_EQ(png.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));

  SketchCanvas canvas(200, 150);
  DrawSection(DesignCase{}.wallSection, canvas);
  ASSERT_EQ(png.rgb.size(), 200u * 150u * 3u);
  EXPECT_TRUE(std::equal(png.rgb.begin(), png.rgb.end(), canvas.data()));
  const auto pixel = [&png](int x, int y) {
    const std::uint8_t* p = &png.rgb[(static_cast<std::size_t>(y) * 200 + x) * 3];
    return Rgb{p[0], p[1], p[2]};
  };
  EXPECT_EQ(pixel(0, 0), kSketchBlack);
  EXPECT_EQ(pixel(92, 10), kSketchGreen);   // top of the wall, front corner
  EXPECT_EQ(pixel(50, 120), kSketchGreen);  // toe front face
  EXPECT_EQ(pixel(1, 99), kSketchRed);      // ground line from column 1
  EXPECT_EQ(pixel(0, 99), kSketchBlack);

  // A wider panel, json output: the picture follows the saved values.
  const CliRun json = RunCli({"--format", "json", "--set", "beta=0", "--sketch",
                              Path("flat.png").string(), "--panel", "300x120"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out.front(), '{');
  DesignCase flat;
  flat.wallSection.beta = 0;
  SketchCanvas wide(300, 120);
  DrawSection(flat.wallSection, wide);
  const DecodedPng widePng = DecodePng(Path("flat.png"));
  ASSERT_EQ(widePng.rgb.size(), 300u * 120u * 3u);
  EXPECT_TRUE(std::equal(widePng.rgb.begin(), widePng.rgb.end(), wide.data()));
}

// One line of valid UTF-8 without control characters: the escaping is its
// own identity on such a line.
bool OnePrintableLine(const std::string& err) {
  return !err.empty() && err.back() == '\n' &&
         PrintableLine(err.substr(0, err.size() - 1)) == err.substr(0, err.size() - 1);
}

TEST_F(CliTest, HostileInputIsRefusedInOneEscapedLine) {
  WriteBytes(Path("nul.json"), std::string("{\"B3\": 1200}\0, \"H4\": 1}"sv));
  WriteBytes(Path("latin1.json"), "{\"\xe9paisseur\": 1}");
  WriteBytes(Path("escape.json"), "{\"\x1b[2J\": 1}");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string in;
    std::string message;
  };
  const Case cases[] = {
      {"NUL after the object", {"--case", Path("nul.json").string()}, "", "column 13: a NUL byte"},
      {"NUL on standard input", {"--case", "-"}, std::string("{}\0{", 4), "a NUL byte"},
      {"escape in --set", {"--set", "\x1b[2J=1"}, "", "unknown field \"\\u001b[2J\""},
      {"invalid UTF-8 in --set", {"--set", "B3=\xff\xfe"}, "", "\"\\xff\\xfe\" is not a number"},
      {"invalid UTF-8 in a file",
       {"--case", Path("latin1.json").string()},
       "",
       "last read: '\"\\xe9p'"},
      {"escape in a file",
       {"--case", Path("escape.json").string()},
       "",
       "control character U+001B"},
      {"escape in a file name", {"--case", "\x1b]0;title\x07"}, "", "\"\\u001b]0;title\\u0007\""},
      {"escape in an option", {"--\x1b[31m"}, "", "unknown option \"--\\u001b[31m\""},
      {"line end in a value", {"--format", "json\nreport"}, "", "\"json\\u000areport\""},
      {"escape in a solve range", {"solve", "--for", "B3", "--range", "1:\x1b"}, "", "\\u001b"},
      {"escape in a batch file name",
       {"batch",
        "\x9b"
        "2J"},
       "",
       "\\x9b2J"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args, Input(c.in));
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_TRUE(OnePrintableLine(run.err)) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos)
        << c.name << "\n  expected: " << c.message << "\n  got: " << run.err;
  }
  // The parser's message quotes the token it stopped at, however long: the
  // line is cut short, here and in a batch's error line.
  const std::string longToken = "{\"B3\": \"" + std::string(100000, 'a');
  WriteBytes(Path("long.json"), longToken);
  const CliRun single = RunCli({"--case", Path("long.json").string()});
  EXPECT_EQ(single.status, 2);
  EXPECT_TRUE(OnePrintableLine(single.err));
  EXPECT_LT(single.err.size(), 1100u);
  EXPECT_TRUE(single.err.ends_with("...\n"));
  const CliRun batch = RunCli({"batch", "--no-standard"}, Input(longToken));
  EXPECT_EQ(batch.status, 2);
  EXPECT_LT(batch.out.size(), 1100u);
  EXPECT_TRUE(batch.out.ends_with("...\"}\n")) << batch.out.substr(0, 100);
}

TEST_F(CliTest, CaseFromStandardInputIsTheCaseFromAFile) {
  const std::string file = R"({"WallSection": {"B3": 1250}, "q": 5})";
  WriteBytes(Path("case.json"), R"({"WallSection": {"B3": 1250}, "CalcParams": {"q": 5}})");
  const CliRun fromFile = RunCli({"--case", Path("case.json").string(), "--format", "json"});
  const CliRun fromStdin =
      RunCli({"--case", "-", "--format", "json"},
             Input(R"({"WallSection": {"B3": 1250}, "CalcParams": {"q": 5}})"));
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  ASSERT_EQ(fromStdin.status, 0) << fromStdin.err;
  EXPECT_EQ(fromStdin.out, fromFile.out);
  const CliRun bad = RunCli({"--case", "-"}, Input(file));
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--case standard input: line 1, column 31: field q next to groups"),
            std::string::npos)
      << bad.err;
  // A batch on standard input leaves it to the batch, by whatever name the
  // case file would take it.
  for (const char* name : {"-", "/dev/stdin"}) {
    const CliRun both = RunCli({"batch", "--case", name}, Input("{\"B3\": 1200}\n"));
    EXPECT_EQ(both.status, 2) << name;
    EXPECT_NE(both.err.find("standard input can hold the batch or the --case file, not both"),
              std::string::npos)
        << name << ": " << both.err;
    EXPECT_EQ(both.out, "") << name;
  }
}

// The ground behind the wall from its own file is the case file's group
// "Ground", whichever way it comes; it replaces the case file's, and a bad
// one is refused as a case file is.
TEST_F(CliTest, GroundFileIsTheCaseFilesGroundGroup) {
  const std::string ground =
      R"({"surface": [[0, 0], [2, 0.5], [6, 0.5]], "strips": [{"q": 20, "from": 1, "to": 4.5}],)"
      R"( "lines": [{"P": 50, "at": 3}], "rockFace": {"angle": 60, "delta": 15}})";
  WriteBytes(Path("ground.json"), ground);
  WriteBytes(Path("grouped.json"), R"({"B3": 1250, "Ground": )" + ground + "}");
  WriteBytes(Path("other.json"), R"({"B3": 1250, "Ground": {"lines": [{"P": 9, "at": 1}]}})");
  const CliRun grouped = RunCli({"--case", Path("grouped.json").string(), "--format", "json"});
  const CliRun apart = RunCli({"--case", Path("other.json").string(), "--ground",
                               Path("ground.json").string(), "--format", "json"});
  const CliRun piped = RunCli(
      {"--case", Path("other.json").string(), "--ground", "-", "--format", "json"}, Input(ground));
  ASSERT_EQ(grouped.status, 0) << grouped.err;
  ASSERT_EQ(apart.status, 0) << apart.err;
  EXPECT_EQ(apart.out, grouped.out);
  EXPECT_EQ(piped.out, grouped.out);
  const auto input = nlohmann::ordered_json::parse(grouped.out).at("input");
  EXPECT_EQ(input.at("Ground").at("surface").size(), 3u);
  EXPECT_EQ(input.at("Ground").at("rockFace").at("angle").get<double>(), 60);
  EXPECT_FALSE(nlohmann::ordered_json::parse(RunCli({"--format", "json"}).out)
                   .at("input")
                   .contains("Ground"));

  WriteBytes(Path("bad.json"), "{\"strips\": [{\"q\": 5, \"from\": 3, \"to\": 1}]}");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--ground", Path("bad.json").string()},
       "--ground \"" + Path("bad.json").string() +
           "\": line 1, column 39: group Ground, strips[0].to: 1 is not beyond from"},
      {{"--ground", Path("missing.json").string()}, "--ground: cannot open"},
      {{"--ground", Path("ground.json").string(), "--ground", Path("ground.json").string()},
       "--ground given twice"},
      {{"--case", "-", "--ground", "-"},
       "standard input can hold the --case file or the --ground file, not both"},
      {{"batch", "--ground", "-"},
       "batch: standard input can hold the batch or the --ground file, not both"},
      {{"slope", "--ground", Path("ground.json").string()}, "--ground"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << "\n  got: " << run.err;
  }
}

// Output that cannot be written is a failure of its own, status 1, reported
// at the first failed write: a long sweep or batch does not run on. The CPU
// limit (kFirstChunkSeconds) is far below what the whole work takes (ten
// million sweep rows, a million batch lines: seconds each, hours with the
// standard check) and far above what the first chunk takes.
TEST_F(CliTest, OutputThatCannotBeWrittenIsStatusOneAtTheFirstWrite) {
  std::string manyLines;
  for (int i = 0; i < 1000000; ++i) {
    manyLines += "{\"B3\": " + std::to_string(1000 + i % 1000) + "}\n";
  }
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string in;
  };
  const Case cases[] = {
      {"report", {}, ""},
      {"json", {"--format", "json"}, ""},
      {"standard check", {"--format", "standard"}, ""},
      {"help", {"--help"}, ""},
      {"sweep", {"sweep", "--vary", "B3=1:10000:1", "--vary", "H4=1:1000:1", "--standard"}, ""},
      {"batch", {"batch"}, manyLines},
      {"batch csv", {"batch", "-", "--format", "csv"}, manyLines},
      {"batch on one thread", {"batch", "--jobs", "1"}, manyLines},
      {"batch on four threads", {"batch", "--jobs", "4"}, manyLines},
      {"batch csv on four threads without the standard check",
       {"batch", "--format", "csv", "--no-standard", "-j4"},
       manyLines},
      {"solve", {"solve", "--for", "B3", "--range", "500:3000"}, ""},
      {"optimize", {"optimize", "--vary", "B3=300:3000"}, ""},
      {"optimize json", {"optimize", "--vary", "B3=300:3000", "--format", "json"}, ""},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args, FullDisk(c.in));
    EXPECT_EQ(run.status, 1) << c.name << ": " << run.err;
    EXPECT_EQ(run.err, "wallcheck-cli: cannot write to standard output: No space left on device\n")
        << c.name;
    // A reader gone away (| head): the same, for EPIPE, not an end by SIGPIPE.
    Io closed = FullDisk(c.in);
    closed.out.clear();
    closed.closedPipe = true;
    const CliRun piped = RunCli(c.args, closed);
    EXPECT_EQ(piped.status, 1) << c.name << ": " << piped.err;
    EXPECT_EQ(piped.err, "wallcheck-cli: cannot write to standard output: Broken pipe\n") << c.name;
  }
}

TEST_F(CliTest, SketchReplacesTheOldFileOnlyWhenEverythingElseSucceeded) {
  const std::string sketch = Path("wall.png").string();
  WriteBytes(sketch, "the old sketch");
  const auto keptAfter = [&](const char* name, int status, const CliRun& run) {
    EXPECT_EQ(run.status, status) << name << ": " << run.err;
    EXPECT_EQ(ReadBytes(sketch), "the old sketch") << name;
    EXPECT_EQ(Names(), std::vector<std::string>{"wall.png"}) << name;  // no temporary file left
  };
  keptAfter("report to a full disk", 1,
            RunCli({"--sketch", sketch, "--panel", "40x30"}, FullDisk()));
  keptAfter("bad input", 2, RunCli({"--sketch", sketch, "--panel", "40x30", "--set", "B3=x"}));
  keptAfter("bad panel", 2, RunCli({"--sketch", sketch, "--panel", "40x0"}));
  Io small;
  small.fileBytes = 1000;  // room for a message, not for a sketch of some kilobytes
  const CliRun tooBig = RunCli({"--sketch", sketch, "--panel", "400x300"}, small);
  keptAfter("sketch write failing", 1, tooBig);
  EXPECT_EQ(tooBig.out, "");
  EXPECT_NE(tooBig.err.find("File too large"), std::string::npos) << tooBig.err;

  // A sketch that cannot be created fails before the report is written.
  const long nameMax = pathconf(dir_.c_str(), _PC_NAME_MAX);
  const struct {
    std::string path;
    const char* reason;
  } uncreatable[] = {
      {Path("no/such/wall.png").string(), "No such file or directory"},
      {Path(std::string(static_cast<std::size_t>(nameMax) + 1, 'w')).string(),
       "File name too long"},
  };
  for (const auto& c : uncreatable) {
    const CliRun failed = RunCli({"--sketch", c.path, "--panel", "40x30"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");  // the report waits for the sketch
    EXPECT_NE(failed.err.find(c.reason), std::string::npos) << failed.err;
  }
  const std::string longest = Path(std::string(static_cast<std::size_t>(nameMax), 'w')).string();
  const CliRun fits = RunCli({"--sketch", longest, "--panel", "40x30"});
  EXPECT_EQ(fits.status, 0) << fits.err;
  EXPECT_EQ(DecodePng(longest).width, 40u);
  fs::remove(longest);

  const CliRun written = RunCli({"--sketch", sketch, "--panel", "40x30"});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, GoldenReport());
  EXPECT_EQ(DecodePng(sketch).width, 40u);
  EXPECT_EQ(Names(), std::vector<std::string>{"wall.png"});
}

// A process killed while its report is on the way (here: blocked on a full
// pipe) has prepared its sketch but not put it in place: the old file stays
// and nothing is left beside it.
TEST_F(CliTest, KilledProcessLeavesTheOldSketchAndNoTemporaryFile) {
  const std::string sketch = Path("wall.png").string();
  WriteBytes(sketch, "the old sketch");
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // Fill the pipe, so that the program's first write blocks.
  fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
  const std::string filler(4096, 'x');
  while (write(pipeEnds[1], filler.data(), filler.size()) > 0) {
  }
  fcntl(pipeEnds[1], F_SETFL, 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], 1);
    close(pipeEnds[0]);
    execl(WALLCHECK_CLI, WALLCHECK_CLI, "--sketch", sketch.c_str(), "--panel", "400x300",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  close(pipeEnds[1]);
  // Wait until the program sleeps in its write to the pipe.
  const std::string wchan = "/proc/" + std::to_string(pid) + "/wchan";
  const auto blocked = [&wchan] { return ReadBytes(wchan).ends_with("pipe_write"); };
  for (int i = 0; i < 500 && !blocked(); ++i) {
    usleep(10000);
  }
  EXPECT_TRUE(blocked()) << ReadBytes(wchan);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(pipeEnds[0]);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadBytes(sketch), "the old sketch");
  EXPECT_EQ(Names(), std::vector<std::string>{"wall.png"});
}

// The shortest text that reads back as the same double, as the CSV cells.
std::string ShortestText(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::istringstream in(row);
  for (std::string cell; std::getline(in, cell, ',');) {
    cells.push_back(cell);
  }
  return cells;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The keys of a json object, in order.
std::vector<std::string> Keys(const nlohmann::ordered_json& json) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) {
    keys.push_back(key);
  }
  return keys;
}

// A situation's factor and critical circle, bit for bit the core's.
void ExpectSituationJson(const nlohmann::ordered_json& json, const OverallSituation& s,
                         const std::string& context) {
  EXPECT_EQ(json.at("F").get<double>(), s.F) << context;
  EXPECT_EQ(Keys(json.at("circle")), (std::vector<std::string>{"xc", "yc", "R"})) << context;
  EXPECT_EQ(json.at("circle").at("xc").get<double>(), s.xc) << context;
  EXPECT_EQ(json.at("circle").at("yc").get<double>(), s.yc) << context;
  EXPECT_EQ(json.at("circle").at("R").get<double>(), s.R) << context;
  EXPECT_EQ(json.at("entry").get<std::vector<double>>(), (std::vector<double>{s.entryX, s.entryY}))
      << context;
  EXPECT_EQ(json.at("exit").get<std::vector<double>>(), (std::vector<double>{s.exitX, s.exitY}))
      << context;
}

// The standard object's "global" against the core's overall stability.
void ExpectGlobalJson(const nlohmann::ordered_json& json, const OverallStability& overall,
                      const std::string& context) {
  EXPECT_EQ(json.at("applicable").get<bool>(), overall.applicable) << context;
  if (!overall.applicable) {
    EXPECT_EQ(Keys(json), (std::vector<std::string>{"applicable", "reason"})) << context;
    EXPECT_EQ(json.at("reason").get<std::string>(), overall.reason) << context;
    return;
  }
  std::vector<std::string> expectedKeys = {"applicable", "F", "circle", "entry", "exit"};
  if (overall.seismic) {
    expectedKeys.emplace_back("seismic");
  }
  expectedKeys.emplace_back("checks");
  EXPECT_EQ(Keys(json), expectedKeys) << context;
  ExpectSituationJson(json, overall.staticSituation, context + ", static");
  EXPECT_EQ(json.at("checks").at("static").get<bool>(), overall.staticSituation.ok) << context;
  EXPECT_EQ(json.at("checks").contains("seismic"), overall.seismic.has_value()) << context;
  if (overall.seismic) {
    EXPECT_EQ(Keys(json.at("seismic")), (std::vector<std::string>{"F", "circle", "entry", "exit"}))
        << context;
    ExpectSituationJson(json.at("seismic"), *overall.seismic, context + ", seismic");
    EXPECT_EQ(json.at("checks").at("seismic").get<bool>(), overall.seismic->ok) << context;
  }
}

// The json "standard" object against the core's check: its keys in order,
// each value the same or null where not finite, the verdicts, the overall
// stability and the notes. Holds whether the check applies to the case or
// not.
void ExpectStandardJson(const nlohmann::ordered_json& json, const StandardCheck& check,
                        const OverallStability& overall, const std::string& context) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) {
    keys.push_back(key);
  }
  std::vector<std::string> expectedKeys = {"applicable"};
  if (!check.applicable) {
    expectedKeys.emplace_back("reason");
  }
  expectedKeys.emplace_back("pressureMethod");
  for (const StandardValueField& field : StandardValueFields()) {
    expectedKeys.emplace_back(field.name);
  }
  expectedKeys.emplace_back("checks");
  expectedKeys.emplace_back("ok");
  // The parts a case asks for, in this order.
  for (const auto& [name, present] : {std::pair{"water", check.water.has_value()},
                                      std::pair{"seismic", check.seismic.has_value()},
                                      std::pair{"bearing", check.bearing.has_value()},
                                      std::pair{"body", check.body.has_value()}}) {
    if (present) {
      expectedKeys.emplace_back(name);
    }
  }
  expectedKeys.emplace_back("global");
  expectedKeys.emplace_back("notes");
  EXPECT_EQ(keys, expectedKeys) << context;
  EXPECT_EQ(json.at("ok").get<bool>(), check.AllPass() && overall.applicable &&
                                           overall.staticSituation.ok &&
                                           (!overall.seismic || overall.seismic->ok))
      << context;
  ExpectGlobalJson(json.at("global"), overall, context);
  EXPECT_EQ(json.at("checks").contains("bearing"), check.bearing.has_value()) << context;
  EXPECT_EQ(json.at("applicable").get<bool>(), check.applicable) << context;
  if (!check.applicable) {
    EXPECT_EQ(json.at("reason").get<std::string>(), check.reason) << context;
  }
  // Values that were not computed are null, never a 0 that reads as one.
  for (const StandardValueField& field : StandardValueFields()) {
    const double value = check.*field.member;
    const auto& read = json.at(std::string(field.name));
    if (std::isfinite(value) && check.applicable) {
      EXPECT_EQ(read.get<double>(), value) << context << ": " << field.name;
    } else {
      EXPECT_TRUE(read.is_null()) << context << ": " << field.name;
    }
  }
  // A check that does not apply judges nothing: its verdicts are absent.
  if (check.applicable) {
    EXPECT_EQ(json.at("checks").at("overturning").get<bool>(), check.overturningOk) << context;
    EXPECT_EQ(json.at("checks").at("sliding").get<bool>(), check.slidingOk) << context;
    EXPECT_EQ(json.at("checks").at("eccentricity").get<bool>(), check.eccentricityOk) << context;
  } else {
    EXPECT_TRUE(json.at("checks").empty()) << context;
  }
  EXPECT_EQ(json.at("notes").get<std::vector<std::string>>(), check.notes) << context;
}

TEST_F(CliTest, StandardCheckInJsonTextAndSweepIsTheCoresCheck) {
  struct Case {
    const char* name;
    std::vector<std::string> settings;
  };
  // Applicable or not, whatever the core's check says of these cases.
  const Case cases[] = {
      {"defaults", {}},
      {"cohesionless fill with a load", {"c=0", "q=10"}},
      {"no retained height", {"H1=0", "H2=0", "H3=0", "H4=0"}},
      {"fill steeper than its friction", {"beta=40"}},
      {"earthquake", {"seismicIntensity=8"}},
      // Every other check passes; the slip circle through the weak ground
      // does not (F about 1.05 < 1.2), and with it the standard's "ok".
      {"weak foundation", {"foundationC=0", "foundationPhi=20"}},
  };
  for (const Case& c : cases) {
    DesignCase designCase;
    std::vector<std::string> args = {"--format", "json"};
    for (const std::string& setting : c.settings) {
      ASSERT_EQ(ApplySetting(setting, designCase), std::nullopt);
      args.push_back("--set");
      args.push_back(setting);
    }
    std::string text;
    const StandardCheck check = CheckStandard(designCase, &text);
    // The overall stability's working follows as a chapter of its own.
    const OverallStability overall = AppendOverallStabilityChapter(designCase, text);

    const CliRun json = RunCli(args);
    ASSERT_EQ(json.status, 0) << json.err;
    const auto read = nlohmann::ordered_json::parse(json.out);
    ExpectStandardJson(read.at("standard"), check, overall, c.name);
    EXPECT_EQ(read.at("values").size(), CalcValueFields().size());  // the old keys stay

    args[1] = "standard";
    const CliRun utf8 = RunCli(args);
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    EXPECT_EQ(utf8.out, text) << c.name;
    args.insert(args.end(), {"--encoding", "gb18030"});
    const CliRun gb = RunCli(args);
    ASSERT_EQ(gb.status, 0) << gb.err;
    EXPECT_EQ(Gb18030ToUtf8(gb.out), text) << c.name;
  }

  const CliRun sweep =
      RunCli({"sweep", "--vary", "B3=1000:1200:200", "--standard", "--set", "c=0"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const std::vector<std::string> rows = Lines(sweep.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0],
            "B3,Kt,Ks,e/b,Pkmax,Pkmin,fa,overturning,sliding,eccentricity,"
            "std_Kt,std_Ks,std_e/B,std_ok,std_Kt_E,std_Ks_E,std_body_ok,std_F");
  DesignCase last;
  last.fillSoil.c = 0;
  last.wallSection.B3 = 1200;
  const StandardCheck check = CheckStandard(last);
  const OverallStability overall = CheckOverallStability(last);
  std::vector<std::string> cells;
  std::istringstream row(rows[2]);
  for (std::string cell; std::getline(row, cell, ',');) {
    cells.push_back(cell);
  }
  cells.resize(18);
  const auto number = [](const std::string& cell) {
    double value = 0;
    std::from_chars(cell.data(), cell.data() + cell.size(), value);
    return value;
  };
  if (check.applicable) {
    EXPECT_EQ(number(cells[10]), check.Kt);
    EXPECT_EQ(number(cells[11]), check.Ks);
    EXPECT_EQ(number(cells[12]), std::fabs(check.e) / check.B);
  } else {
    EXPECT_EQ(cells[10] + cells[11] + cells[12], "");
  }
  EXPECT_EQ(cells[13], CheckDesign(last).pass ? "1" : "0");
  EXPECT_EQ(cells[14] + cells[15], "");  // no earthquake asked for
  EXPECT_EQ(cells[16], check.body ? (check.body->AllPass() ? "1" : "0") : "");
  EXPECT_EQ(cells[17], overall.applicable ? ShortestText(overall.staticSituation.F) : "");

  // With an earthquake, its Kt and Ks follow std_ok.
  const CliRun seismic = RunCli({"sweep", "--vary", "seismicIntensity=7:8:1", "--standard", "--set",
                                 "beta=0", "--set", "waterMode=1"});
  ASSERT_EQ(seismic.status, 0) << seismic.err;
  const std::vector<std::string> seismicRows = Lines(seismic.out);
  ASSERT_EQ(seismicRows.size(), 3u);
  DesignCase eight;
  eight.wallSection.beta = 0;
  eight.standardCheck.waterMode = 1;
  eight.standardCheck.seismicIntensity = 8;
  const StandardCheck eightCheck = CheckStandard(eight);
  ASSERT_TRUE(eightCheck.seismic && eightCheck.seismic->applicable);
  cells.clear();
  std::istringstream eightRow(seismicRows[2]);
  for (std::string cell; std::getline(eightRow, cell, ',');) {
    cells.push_back(cell);
  }
  ASSERT_EQ(cells.size(), 18u);
  const OverallStability eightOverall = CheckOverallStability(eight);
  ASSERT_TRUE(eightOverall.applicable) << eightOverall.reason;
  EXPECT_EQ(cells[13], CheckDesign(eight).pass ? "1" : "0");
  EXPECT_EQ(cells[17], ShortestText(eightOverall.staticSituation.F));
  EXPECT_EQ(number(cells[14]), eightCheck.seismic->Kt);
  EXPECT_EQ(number(cells[15]), eightCheck.seismic->Ks);

  // A batch's CSV: the same columns between line and error; a bad line
  // leaves every result cell empty.
  const CliRun batch =
      RunCli({"batch", "--format", "csv"},
             Input("{}\n{\"foundationC\": 0, \"foundationPhi\": 20}\n{\"B3\": -4000}\n{\"B3\"\n"));
  EXPECT_EQ(batch.status, 2) << batch.err;
  const std::vector<std::string> batchRows = Lines(batch.out);
  ASSERT_EQ(batchRows.size(), 5u);
  EXPECT_EQ(batchRows[0],
            "line,Kt,Ks,e/b,Pkmax,Pkmin,fa,overturning,sliding,eccentricity,"
            "std_Kt,std_Ks,std_e/B,std_ok,std_Kt_E,std_Ks_E,std_body_ok,std_F,error");
  DesignCase weak;
  weak.standardCheck.foundationC = 0;
  weak.standardCheck.foundationPhi = 20;
  DesignCase narrow;
  narrow.wallSection.B3 = -4000;
  const std::pair<DesignCase, std::string> answered[] = {
      {DesignCase{}, "defaults"}, {weak, "weak foundation"}, {narrow, "no base"}};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& [designCase, name] = answered[i];
    std::vector<std::string> row = Cells(batchRows[i + 1]);
    row.resize(19);
    const OverallStability global = CheckOverallStability(designCase);
    EXPECT_EQ(row[13], CheckDesign(designCase).pass ? "1" : "0") << name;
    EXPECT_EQ(row[17], global.applicable ? ShortestText(global.staticSituation.F) : "") << name;
  }
  // Only the overall stability fails the weak foundation.
  EXPECT_TRUE(CheckStandard(weak).AllPass());
  EXPECT_EQ(Cells(batchRows[2])[13], "0");
  EXPECT_TRUE(batchRows[4].starts_with("4" + std::string(18, ',') + "\"")) << batchRows[4];
}

// Ten thousand lines of every kind, good and bad, in one batch; each answer
// is the core's for that line, and a sample of them is what a single run of
// the program says. The standard check, whose overall stability takes tens
// of milliseconds a line, is checked on a sample of the lines in a batch of
// their own.
TEST_F(CliTest, BatchOfTenThousandLinesEqualsSingleRuns) {
  std::vector<std::string> input;
  unsigned state = 12345;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % 1000;
  };
  for (int i = 0; i < 10000; ++i) {
    const unsigned kind = next() % 20;
    const std::string b3 = std::to_string(800 + next() * 2);
    const std::string h4 = std::to_string(3000 + next() * 3) + "." + std::to_string(next());
    const std::string mu = "0." + std::to_string(200 + next() % 300);
    switch (kind) {
      case 0:
        input.push_back("{\"B3\": " + b3 + ", \"H4\"");  // cut short
        break;
      case 1:
        input.push_back("{\"gama\": 18}");
        break;
      case 2:
        input.push_back("{\"mu\": \"" + mu + "\"}");
        break;
      case 3:
        input.push_back("");
        break;
      case 4:
        input.push_back("{\"B3\": 1e999}");
        break;
      case 5:
        input.push_back(std::string("{\"B3\": 1}\0", 10));
        break;
      case 6:
        input.push_back("{\"WallSection\": {\"B3\": " + b3 + ", \"H4\": " + h4 +
                        "}, \"CalcParams\": {\"mu\": " + mu + "}}\r");
        break;
      case 7:
        input.push_back("{\"psi\": " + std::to_string(next() % 45) +
                        ", \"c\": 0, \"q\": " + std::to_string(next() % 50) + "}");
        break;
      default:
        input.push_back("{\"B3\": " + b3 + ", \"H4\": " + h4 + ", \"mu\": " + mu + "}");
    }
  }
  input[4321] = "{\"B3\": " + std::string(kMaxBatchLineBytes, ' ') + "1}";  // too long
  std::string bytes;
  for (const std::string& line : input) {
    bytes += line + "\n";
  }

  const CliRun batch = RunCli({"batch", "--no-standard"}, Input(bytes));
  EXPECT_EQ(batch.status, 2);
  const std::vector<std::string> out = Lines(batch.out);
  ASSERT_EQ(out.size(), input.size());
  std::size_t bad = 0;
  std::size_t firstBad = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto answer = nlohmann::ordered_json::parse(out[i]);
    const std::string context = "line " + std::to_string(i + 1);
    ASSERT_EQ(answer.at("line").get<std::size_t>(), i + 1);
    DesignCase designCase;
    const bool isCase = input[i].size() <= kMaxBatchLineBytes &&
                        input[i].find_first_not_of(" \t\r") != std::string::npos &&
                        !ReadCaseFile(input[i], designCase).has_value();
    if (!isCase) {
      if (bad++ == 0) {
        firstBad = i + 1;
      }
      EXPECT_TRUE(answer.contains("error")) << context;
      EXPECT_FALSE(answer.contains("values")) << context;
      continue;
    }
    ASSERT_FALSE(answer.contains("error")) << context << ": " << out[i];
    const CalcValues v = CalculateValues(designCase);
    for (const CalcValueField& field : CalcValueFields()) {
      const double value = v.*field.member;
      const auto& read = answer.at("values").at(std::string(field.name));
      if (std::isfinite(value)) {
        ASSERT_EQ(read.get<double>(), value) << context << ": " << field.name;
      } else {
        ASSERT_TRUE(read.is_null()) << context << ": " << field.name;
      }
    }
    EXPECT_EQ(answer.at("checks").at("sliding").get<bool>(), v.slidingOk) << context;
    EXPECT_FALSE(answer.contains("standard")) << context;
  }
  EXPECT_EQ(batch.err, "wallcheck-cli: batch: " + std::to_string(bad) +
                           " of 10000 lines are not cases; the first is line " +
                           std::to_string(firstBad) + "\n");

  // Every 125th line (every 500th under the sanitizers or unoptimised, where
  // a line's slip-circle search takes a second) with the standard check: the
  // same answer and the core's check.
  constexpr std::size_t kSampleStep = wallcheck::test::kSlowBuild ? 500 : 125;
  std::string sampleBytes;
  for (std::size_t i = 0; i < input.size(); i += kSampleStep) {
    sampleBytes += input[i] + "\n";
  }
  const CliRun sampleBatch = RunCli({"batch"}, Input(sampleBytes));
  const std::vector<std::string> sample = Lines(sampleBatch.out);
  ASSERT_EQ(sample.size(), input.size() / kSampleStep);
  std::size_t standardCases = 0;
  for (std::size_t j = 0; j < sample.size(); ++j) {
    const std::size_t i = j * kSampleStep;
    auto answer = nlohmann::ordered_json::parse(sample[j]);
    auto unchecked = nlohmann::ordered_json::parse(out[i]);
    ASSERT_EQ(answer.at("line").get<std::size_t>(), j + 1);
    const std::string context = "line " + std::to_string(i + 1);
    EXPECT_EQ(answer.contains("error"), unchecked.contains("error")) << context;
    if (answer.contains("error")) {
      continue;
    }
    DesignCase designCase;
    ASSERT_EQ(ReadCaseFile(input[i], designCase), std::nullopt) << context;
    ExpectStandardJson(answer.at("standard"), CheckStandard(designCase),
                       CheckOverallStability(designCase), context);
    ++standardCases;
    answer.erase("standard");
    answer.erase("line");
    unchecked.erase("line");
    EXPECT_EQ(answer, unchecked) << context;
  }
  EXPECT_GT(standardCases * 8, sample.size() * 5);  // most lines are cases

  // Single runs of every other sampled line: the same values, or the same
  // error.
  for (std::size_t i = 0; i < input.size(); i += 2 * kSampleStep) {
    if (input[i].find_first_not_of(" \t\r") == std::string::npos) {
      continue;  // an empty file is not an empty line
    }
    const CliRun single = RunCli({"--case", "-", "--format", "json"}, Input(input[i]));
    const auto answer = nlohmann::ordered_json::parse(out[i]);
    if (answer.contains("error")) {
      EXPECT_EQ(single.status, 2) << "line " << i + 1;
      const std::string error = answer.at("error").get<std::string>();
      EXPECT_TRUE(single.err.ends_with(error + "\n"))
          << "line " << i + 1 << "\n  batch: " << error << "\n  single: " << single.err;
    } else {
      ASSERT_EQ(single.status, 0) << single.err;
      const auto json = nlohmann::ordered_json::parse(single.out);
      EXPECT_EQ(json.at("values"), answer.at("values")) << "line " << i + 1;
      EXPECT_EQ(json.at("checks"), answer.at("checks")) << "line " << i + 1;
      EXPECT_EQ(json.at("standard"),
                nlohmann::ordered_json::parse(sample[i / kSampleStep]).at("standard"))
          << "line " << i + 1;
    }
  }
}

TEST_F(CliTest, BatchAppliesEachLineOverTheCaseFileAndSettings) {
  WriteBytes(Path("base.json"), R"({"B3": 1300, "mu": 0.45})");
  const CliRun run = RunCli({"batch", "--case", Path("base.json").string(), "--set", "mu=0.4",
                             "--format", "csv", "--no-standard"},
                            Input("{}\n{\"B3\": 1500}\n{\"mu\": 0.5}"));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "line,Kt,Ks,e/b,Pkmax,Pkmin,fa,overturning,sliding,eccentricity,error");
  const std::pair<double, double> cases[] = {{1300, 0.4}, {1500, 0.4}, {1300, 0.5}};
  for (int i = 0; i < 3; ++i) {
    DesignCase designCase;
    designCase.wallSection.B3 = cases[i].first;
    designCase.calcParams.mu = cases[i].second;
    const CalcValues v = CalculateValues(designCase);
    char ks[32];
    const std::string expected =
        std::to_string(i + 1) + "," + std::string(ks, std::to_chars(ks, ks + 32, v.Kt).ptr);
    EXPECT_TRUE(rows[i + 1].starts_with(expected + ",")) << rows[i + 1];
    EXPECT_TRUE(rows[i + 1].ends_with(",")) << rows[i + 1];
  }
  // The batch file may be named, and a folder is refused before any work.
  WriteBytes(Path("cases.jsonl"), "{\"B3\": 1500}\n");
  const CliRun named = RunCli({"batch", Path("cases.jsonl").string(), "--no-standard"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(Lines(named.out).size(), 1u);
  const CliRun folder = RunCli({"batch", dir_.string()});
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(folder.err.find("Is a directory"), std::string::npos) << folder.err;
}

// A few hundred lines of every kind, the same bytes, messages and status on
// four threads as on one, in both formats; and a few with the standard
// check, each line a block of its own.
TEST_F(CliTest, BatchOnFourThreadsWritesWhatOneThreadWrites) {
  const auto mixedLines = [](int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
      const std::string b3 = std::to_string(800 + (i * 41) % 1600);
      const std::string kinds[] = {
          "{\"B3\": " + b3 + ", \"H4\": " + std::to_string(3000 + (i * 7) % 2500) + "}",
          "{\"WallSection\": {\"B3\": " + b3 + "}, \"CalcParams\": {\"mu\": 0.45}}\r",
          "{\"B3\": " + b3 + ", \"H4\"",
          "{\"psi\": " + std::to_string(i % 45) + ", \"c\": 0}",
          "",
          "{\"gama\": 18}",
          i % 100 == 6 ? "{\"B3\": " + std::string(kMaxBatchLineBytes, ' ') + "1}" : "{}",
      };
      lines += kinds[i % 7] + "\n";
    }
    return lines;
  };
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string lines;
  };
  const std::string few = mixedLines(300);
  const std::string sample = mixedLines(wallcheck::test::kSlowBuild ? 3 : 14);
  const Case cases[] = {
      {"json", {"batch", "--no-standard"}, few},
      {"csv", {"batch", "--no-standard", "--format", "csv"}, few},
      {"json with the standard check", {"batch"}, sample},
      {"csv with the standard check", {"batch", "--format", "csv"}, sample},
  };
  for (const Case& c : cases) {
    std::vector<std::string> one = c.args;
    one.insert(one.end(), {"--jobs", "1"});
    std::vector<std::string> four = c.args;
    four.insert(four.end(), {"--jobs", "4"});
    const CliRun sequential = RunCli(one, Input(c.lines));
    const CliRun parallel = RunCli(four, Input(c.lines));
    EXPECT_EQ(sequential.status, 2) << c.name;
    EXPECT_TRUE(sequential.err.ends_with(" lines are not cases; the first is line 3\n"))
        << sequential.err;
    EXPECT_EQ(parallel.status, sequential.status) << c.name;
    EXPECT_EQ(parallel.err, sequential.err) << c.name;
    EXPECT_EQ(parallel.out, sequential.out) << c.name;
  }
}

// Whether `fd` has bytes to read within a minute.
bool Readable(int fd) {
  pollfd wait{fd, POLLIN, 0};
  return poll(&wait, 1, 60000) == 1;
}

// A batch between two pipes, as between a producer and a consumer: the
// answer to a line comes before the next line is written, and once the
// consumer is gone the batch ends at the next answer, status 1, though its
// input stays open.
TEST_F(CliTest, BatchAnswersEachLineAsItComesAndEndsWhenItsReaderLeaves) {
  // The program may be gone before a write of ours.
  const auto previous = signal(SIGPIPE, SIG_IGN);
  for (const char* jobs : {"1", "2"}) {
    int in[2];
    int out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const std::string errPath = Path("stderr").string();
    const pid_t pid = fork();
    if (pid == 0) {
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err < 0 || dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 || dup2(err, 2) < 0) {
        _exit(127);
      }
      close(in[1]);
      close(out[0]);
      signal(SIGPIPE, SIG_DFL);
      execl(WALLCHECK_CLI, WALLCHECK_CLI, "batch", "--jobs", jobs, static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    close(in[0]);
    close(out[1]);

    ASSERT_EQ(write(in[1], "{}\n", 3), 3);
    std::string answer;
    char buffer[4096];
    while (answer.find('\n') == std::string::npos && Readable(out[0])) {
      const ssize_t got = read(out[0], buffer, sizeof buffer);
      if (got <= 0) {
        break;
      }
      answer.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_TRUE(answer.starts_with("{\"line\":1,\"values\":")) << jobs << " jobs: " << answer;
    EXPECT_TRUE(answer.ends_with("}}\n")) << jobs << " jobs: " << answer;  // the whole line

    close(out[0]);
    EXPECT_EQ(write(in[1], "{}\n", 3), 3);
    EXPECT_EQ(WaitForExit(pid), 1) << jobs << " jobs";
    close(in[1]);
    EXPECT_EQ(ReadBytes(errPath), "wallcheck-cli: cannot write to standard output: Broken pipe\n")
        << jobs << " jobs";
  }
  signal(SIGPIPE, previous);
}

// The first passing row of a sweep fine enough to see each crossing, next to
// what solve says over the same range.
struct Scan {
  bool found = false;
  double lastFail = 0;   // the row before the first passing one
  double firstPass = 0;  // the first passing row
  int crossings = 0;
};

Scan ScanSweep(const std::string& csv) {
  Scan scan;
  bool previous = false;
  bool first = true;
  double before = 0;
  const std::vector<std::string> rows = Lines(csv);
  for (std::size_t r = 1; r < rows.size(); ++r) {  // after the header
    const std::string& row = rows[r];
    std::vector<std::string> cells;
    std::istringstream in(row);
    for (std::string cell; std::getline(in, cell, ',');) {
      cells.push_back(cell);
    }
    const double value = std::stod(cells[0]);
    // The varied field, six values, then the three verdicts.
    const bool passes = cells.at(7) == "1" && cells.at(8) == "1" && cells.at(9) == "1";
    if (!first && passes != previous) {
      ++scan.crossings;
    }
    if (passes && !scan.found) {
      scan.found = true;
      scan.firstPass = value;
      scan.lastFail = before;
    }
    previous = passes;
    before = value;
    first = false;
  }
  return scan;
}

TEST_F(CliTest, SolveFindsTheFirstPassingValueOfABruteForceSweep) {
  struct Case {
    const char* name;
    std::string field;
    double from;
    double to;
    std::vector<std::string> settings;
    bool several;  // the checks pass and fail more than once across the range
  };
  const Case cases[] = {
      {"crest width", "B3", 500, 3000, {}, false},
      {"crest width, range given downwards", "B3", 3000, 500, {"mu=0.35"}, false},
      {"height passes only in a band", "H4", 0, 8000, {}, true},
      {"cohesion passes only in a band", "c", 0, 60, {"mu=0.4"}, true},
      {"nothing passes", "B3", 500, 600, {}, false},
  };
  for (const Case& c : cases) {
    const double low = std::min(c.from, c.to);
    const double high = std::max(c.from, c.to);
    const double step = (high - low) / 20000;
    std::vector<std::string> sweepArgs = {"sweep", "--vary",
                                          c.field + "=" + std::to_string(low) + ":" +
                                              std::to_string(high) + ":" + std::to_string(step)};
    std::vector<std::string> solveArgs = {"solve",
                                          "--for",
                                          c.field,
                                          "--range",
                                          std::to_string(c.from) + ":" + std::to_string(c.to),
                                          "--format",
                                          "json"};
    for (const std::string& setting : c.settings) {
      sweepArgs.insert(sweepArgs.end(), {"--set", setting});
      solveArgs.insert(solveArgs.end(), {"--set", setting});
    }
    const CliRun sweep = RunCli(sweepArgs);
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const Scan scan = ScanSweep(sweep.out);
    EXPECT_EQ(scan.crossings > 1, c.several) << c.name;

    const CliRun solve = RunCli(solveArgs);
    const auto json = nlohmann::ordered_json::parse(solve.out);
    const auto& answer = json.at("solve");
    EXPECT_EQ(answer.at("for"), c.field);
    if (!scan.found) {
      EXPECT_EQ(solve.status, 3) << c.name;
      EXPECT_FALSE(answer.at("found").get<bool>());
      EXPECT_TRUE(solve.err.starts_with("wallcheck-cli: solve: no value of " + c.field + " in "))
          << solve.err;
      continue;
    }
    ASSERT_EQ(solve.status, 0) << c.name << ": " << solve.err;
    const double value = answer.at("value").get<double>();
    // The answer lies in the sweep's step where the checks first pass, to
    // the bisection's width, and the checks pass there.
    EXPECT_GT(value, scan.lastFail) << c.name;
    EXPECT_LE(value, scan.firstPass + (high - low) * kSolveTolerance) << c.name;
    EXPECT_TRUE(json.at("checks").at("overturning").get<bool>() &&
                json.at("checks").at("sliding").get<bool>() &&
                json.at("checks").at("eccentricity").get<bool>())
        << c.name;
    EXPECT_EQ(answer.at("crossings").get<int>() > 1, c.several) << c.name;
    EXPECT_EQ(json.at("input").at(c.field).get<double>(), value);
  }
}

TEST_F(CliTest, SolveTextNamesTheValueTheChecksAndSeveralCrossings) {
  const CliRun band = RunCli({"solve", "--for", "H4", "--range", "0:8000"});
  ASSERT_EQ(band.status, 0) << band.err;
  const std::vector<std::string> lines = Lines(band.out);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_TRUE(lines[0].starts_with("H4 = ")) << lines[0];
  const double value = std::stod(lines[0].substr(5));
  DesignCase designCase;
  designCase.wallSection.H4 = value;
  const CalcValues v = CalculateValues(designCase);
  EXPECT_TRUE(v.overturningOk && v.slidingOk && v.eccentricityOk);
  EXPECT_EQ(lines[1], "  overturning   Kt = " + FormatNumber(v.Kt) + " >= Ktm = 1.6  pass");
  EXPECT_EQ(lines[2], "  sliding       Ks = " + FormatNumber(v.Ks) + " >= Ksm = 1.3  pass");
  EXPECT_EQ(lines[3], "  eccentricity  e/b = " + FormatNumber(v.eOverB) + " <= 0.25  pass");
  EXPECT_TRUE(lines[5].starts_with("note: the checks pass and fail more than once across 0:8000"))
      << lines[5];

  // The standard check's solve is the core's, applicable or not.
  const DesignField& b3 = *FindDesignField("B3");
  const SolveResult core =
      SolveSmallestPassing(DesignCase{}, b3, 500, 4000, CheckMethod::kStandard);
  const CliRun standard =
      RunCli({"solve", "--for", "B3", "--range", "500:4000", "--standard", "--format", "json"});
  EXPECT_EQ(standard.status, core.found ? 0 : 3) << standard.err;
  const auto json = nlohmann::ordered_json::parse(standard.out);
  EXPECT_EQ(json.at("solve").at("method"), "standard");
  EXPECT_EQ(json.at("solve").at("found").get<bool>(), core.found);
  if (core.found) {
    EXPECT_EQ(json.at("solve").at("value").get<double>(), core.value);
  }
}

// An optimize prints the core's design, as json with the standard check's
// summary of it, and says which checks fail where nothing passes.
TEST_F(CliTest, OptimizePrintsTheCoresDesignAndStatusThreeWhenNonePasses) {
  const std::vector<OptimizeRange> ranges = {{FindDesignField("B3"), 300, 3000, 50},
                                             {FindDesignField("B4"), 0, 2500, 50}};
  const OptimizeResult core = OptimizeSection(DesignCase{}, ranges);
  ASSERT_TRUE(core.found);

  const CliRun json = RunCli(
      {"optimize", "--vary", "B3=300:3000", "--vary", "B4=0:2500", "--format", "json", "-j", "2"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.err, "");
  const auto parsed = nlohmann::ordered_json::parse(json.out);
  EXPECT_EQ(Keys(parsed), (std::vector<std::string>{"optimize", "input", "standard"}));
  const auto& answer = parsed.at("optimize");
  EXPECT_EQ(Keys(answer),
            (std::vector<std::string>{"vary", "lattice_points", "found", "proved", "design", "area",
                                      "base_area", "saving", "saving_ratio", "active_checks",
                                      "judged", "overall_searched"}));
  EXPECT_EQ(
      Keys(answer.at("vary").at(0)),
      (std::vector<std::string>{"field", "unit", "from", "to", "step", "points", "value", "end"}));
  EXPECT_EQ(answer.at("lattice_points").get<long long>(), 55 * 51);
  EXPECT_TRUE(answer.at("proved").get<bool>());
  EXPECT_EQ(answer.at("design").at("B3").get<double>(), core.values[0]);
  EXPECT_EQ(answer.at("design").at("B4").get<double>(), core.values[1]);
  EXPECT_EQ(answer.at("area").get<double>(), core.area);
  EXPECT_EQ(answer.at("active_checks").get<std::vector<std::string>>(), core.activeChecks);
  EXPECT_EQ(parsed.at("input").at("B3").get<double>(), core.values[0]);
  EXPECT_TRUE(parsed.at("standard").at("ok").get<bool>());
  ExpectStandardJson(parsed.at("standard"), CheckStandard(core.design),
                     CheckOverallStability(core.design), "optimize");

  const CliRun text = RunCli({"optimize", "--vary", "B3=300:3000", "--vary", "B4=0:2500"});
  ASSERT_EQ(text.status, 0) << text.err;
  const std::vector<std::string> lines = Lines(text.out);
  ASSERT_GE(lines.size(), 9u);
  EXPECT_TRUE(lines[0].starts_with("B3 = " + ShortestText(core.values[0]) + " mm")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("B4 = " + ShortestText(core.values[1]) + " mm")) << lines[1];
  EXPECT_NE(text.out.find("every check of every situation and the overall stability: pass\n"),
            std::string::npos)
      << text.out;
  EXPECT_TRUE(lines.back().starts_with("the optimum on the lattice, proved")) << lines.back();

  // The earthquake's pressure does not exist on this fill (ψ 12° under a
  // slope of 15°): no point passes, and the json says where it came nearest.
  for (const char* format : {"text", "json"}) {
    const CliRun none = RunCli(
        {"optimize", "--vary", "B3=300:3000", "--set", "seismicIntensity=8", "--format", format});
    EXPECT_EQ(none.status, 3) << format;
    EXPECT_TRUE(
        none.err.starts_with("wallcheck-cli: optimize: no point of the lattice passes every check"))
        << none.err;
    EXPECT_NE(none.err.find("this check fails: seismic.applicable\n"), std::string::npos)
        << none.err;
    if (std::string_view(format) == "text") {
      EXPECT_EQ(none.out, "");
      continue;
    }
    const auto nearest = nlohmann::ordered_json::parse(none.out).at("optimize");
    EXPECT_FALSE(nearest.at("found").get<bool>());
    EXPECT_EQ(nearest.at("failing_checks").get<std::vector<std::string>>(),
              (std::vector<std::string>{"seismic.applicable"}));
    EXPECT_TRUE(nearest.contains("nearest"));
  }
}

// The help against what it describes: the fields under their groups in
// record order, the limits it names equal to the constants the program keeps,
// and the version the build's project version.
TEST_F(CliTest, HelpListsTheFieldsAndLimitsTheProgramKeeps) {
  const CliRun help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* text :
       {"Usage: wallcheck-cli", "sweep --vary", "batch [FILE]", "solve --for",
        "optimize --vary NAME=FROM:TO[:STEP]", "  3  solve: no value", "Exit status:", "  0  done",
        "  1  output or system failure", "  2  bad input"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }

  const std::string heading = "Fields (NAME):\n";
  const auto fieldsAt = help.out.find(heading);
  ASSERT_NE(fieldsAt, std::string::npos);
  std::vector<std::string> listed;  // "Group.name", in the order shown
  std::istringstream fields(help.out.substr(fieldsAt + heading.size()));
  std::string group;
  for (std::string line; std::getline(fields, line) && !line.empty();) {
    std::istringstream words(line);
    // A line that starts beyond the group's column goes on with its names.
    if (!line.starts_with("   ")) {
      words >> group;
    }
    for (std::string name; words >> name;) {
      listed.push_back(group);
      listed.back() += "." + name;
    }
  }
  std::vector<std::string> expected;
  for (const DesignField& field : DesignFields()) {
    expected.push_back(std::string(GroupName(field.group)) + "." + std::string(field.name));
  }
  EXPECT_EQ(listed, expected);

  for (const std::string& limit :
       {std::to_string(kMaxSweepRows) + " rows", std::to_string(kMaxBatchLineBytes) + " bytes",
        "scan of " + std::to_string(kSolveScanSteps) + " steps",
        "1 to " + std::to_string(kMaxPanelSide) + " each",
        "threads, 1 to " + std::to_string(kMaxBatchJobs) + " ",
        "up to " + std::to_string(kMaxOptimizeFields) + " fields of up to " +
            std::to_string(kMaxOptimizeSteps) + " steps each",
        "up to " + std::to_string(kMaxWholePoints) + " points"}) {
    EXPECT_NE(help.out.find(limit), std::string::npos) << limit;
  }
  const auto bisection = help.out.find("bisection to ");
  ASSERT_NE(bisection, std::string::npos);
  EXPECT_EQ(std::strtod(help.out.c_str() + bisection + 13, nullptr), kSolveTolerance);

  for (const char* where : {"--version", "sweep --version"}) {
    std::vector<std::string> args;
    std::istringstream words(where);
    for (std::string word; words >> word;) {
      args.push_back(word);
    }
    const CliRun version = RunCli(args);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "wallcheck-cli " WALLCHECK_PROJECT_VERSION "\n") << where;
  }
}

// Standard descriptors the program was started without are not handed to the
// files it opens: with standard output closed the report does not land in the
// sketch; writing it fails as any failed write does, and the old sketch stays.
TEST_F(CliTest, ClosedStandardDescriptorsStayClosed) {
  const std::string sketch = Path("wall.png").string();
  WriteBytes(sketch, "the old sketch");
  Io closedOut;
  closedOut.closedStdout = true;
  for (const std::string& target : {sketch, Path("new.png").string()}) {
    const CliRun run = RunCli({"--sketch", target, "--panel", "40x30"}, closedOut);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "wallcheck-cli: cannot write to standard output: Bad file descriptor\n");
  }
  EXPECT_EQ(ReadBytes(sketch), "the old sketch");
  EXPECT_EQ(Names(), std::vector<std::string>{"wall.png"});

  Io closedIn;
  closedIn.closedStdin = true;
  const CliRun caseRun = RunCli({"--case", "-"}, closedIn);
  EXPECT_EQ(caseRun.status, 2);
  EXPECT_EQ(caseRun.err,
            "wallcheck-cli: --case: cannot read standard input: Bad file descriptor\n");
  const CliRun batch = RunCli({"batch"}, closedIn);
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.err,
            "wallcheck-cli: batch: cannot read standard input after line 0: Bad file "
            "descriptor\n");
}

// A file-size limit does not end the program by SIGXFSZ with a line cut
// short: the write past it fails (EFBIG), status 1 and one line.
TEST_F(CliTest, FileSizeLimitIsAFailedWriteNotASignal) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string in;
  };
  std::string lines;
  for (int i = 0; i < 100; ++i) {
    lines += "{\"B3\": " + std::to_string(1000 + i) + "}\n";
  }
  const Case cases[] = {
      {"report", {}, ""},
      {"batch", {"batch"}, lines},
      {"sweep", {"sweep", "--vary", "B3=1000:2000:1"}, ""},
  };
  for (const Case& c : cases) {
    Io limited = Input(c.in);
    limited.out = Path("out.txt").string();
    limited.fileBytes = 1000;  // less than each output, more than the message
    const CliRun run = RunCli(c.args, limited);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.err, "wallcheck-cli: cannot write to standard output: File too large\n")
        << c.name;
  }
}

// A range whose width overflows is refused; a scan that finds nothing says
// what it looked at (its step), not that nothing passes: here B3 = 2000
// passes, far inside a step of 1e297.
TEST_F(CliTest, SolveRefusesAnEndlessRangeAndNamesTheScanStep) {
  const CliRun endless = RunCli({"solve", "--for", "B3", "--range", "-1e308:1e308"});
  EXPECT_EQ(endless.status, 2);
  EXPECT_EQ(endless.err,
            "wallcheck-cli: --range \"-1e308:1e308\": the width TO - FROM is not a finite "
            "number\n");

  DesignCase passing;
  passing.wallSection.B3 = 2000;
  EXPECT_TRUE(AllChecksPass(passing, CheckMethod::kReport));
  struct Case {
    std::string range;
    std::string step;
  };
  for (const Case& c : {Case{"1e-300:1e300", "1e+297"}, Case{"600:500", "0.1"}}) {
    const CliRun missed = RunCli({"solve", "--for", "B3", "--range", c.range});
    EXPECT_EQ(missed.status, 3) << c.range;
    EXPECT_EQ(missed.out, "") << c.range;
    EXPECT_TRUE(OnePrintableLine(missed.err)) << missed.err;
    EXPECT_NE(missed.err.find("passes all three checks of the report at the scan's resolution, "
                              "a step of " +
                              c.step + " (" + std::to_string(kSolveScanSteps) + " steps)"),
              std::string::npos)
        << missed.err;
  }
}

// The slope engine on its own: ACADS problem 1(a), the benchmark every slope
// program publishes (referee 1.00, Bishop programs 0.985-0.993), in both
// formats and from standard input; a model that is not one is refused in one
// line, as a case file is.
TEST_F(CliTest, SlopeFindsTheCriticalCircleOfTheBenchmark) {
  const std::string model = R"({"format": "wallcheck-slope", "version": 1,
    "surface": [[20, 25], [30, 25], [50, 35], [70, 35]],
    "layers": [{"c": 3, "phi": 19.6, "gamma": 20}]})";
  const std::string path = Path("acads1a.json").string();
  WriteBytes(path, model);
  const CliRun json = RunCli({"slope", "--model", path, "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto result = nlohmann::ordered_json::parse(json.out);
  const double F = result.at("F").get<double>();
  EXPECT_GE(F, 0.980);
  EXPECT_LE(F, 1.000);
  std::vector<std::string> keys;
  for (const auto& [key, value] : result.items()) {
    keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"F", "circle", "entry", "exit", "circles"}));
  // It leaves the slope at its toe, (30, 25).
  EXPECT_NEAR(result.at("exit").at(0).get<double>(), 30, 0.05);
  EXPECT_NEAR(result.at("exit").at(1).get<double>(), 25, 0.05);

  const CliRun text = RunCli({"slope", "--model", "-"}, Input(model));
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(text.out.starts_with("F = " + core::ValueText(F) + " (simplified Bishop)\n"))
      << text.out;

  struct Refused {
    std::vector<std::string> args;
    std::string in;
    std::string message;
  };
  const Refused refused[] = {
      {{"slope"}, "", "slope: --model is required"},
      {{"slope", "--model", "-", "--set", "B3=1"}, model, "--set is not an option of slope"},
      {{"slope", "--model", "-"},
       R"({"format": "wallcheck-slope", "version": 1,
        "surface": [[20, 25], [10, 30]], "layers": [{"c": 3, "phi": 19.6, "gamma": 20}]})",
       "--model standard input: "},
      {{"slope", "--model", "-"}, "{", "--model standard input: line 1, column 1: syntax error"},
      {{"slope", "--model", Path("none.json").string()}, "", "--model: cannot open"},
  };
  for (const Refused& r : refused) {
    const CliRun run = RunCli(r.args, Input(r.in));
    EXPECT_EQ(run.status, 2) << r.message;
    EXPECT_EQ(run.out, "") << r.message;
    EXPECT_TRUE(OnePrintableLine(run.err)) << run.err;
    EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
  }
}

// A case file given by name: a regular file of at most 1 MiB, whatever its
// name's bytes; standard input read whatever it is, a pipe included.
TEST_F(CliTest, CaseFilesAreReadWhateverTheirNames) {
  const std::string odd = Path("case\xff.json").string();
  WriteBytes(odd, R"({"B3": 1250})");
  const CliRun read = RunCli({"--case", odd, "--format", "json"});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(nlohmann::ordered_json::parse(read.out).at("input").at("B3").get<double>(), 1250);

  Io piped = Input(R"({"B3": 1250})");
  piped.inPipe = true;
  const CliRun fromPipe = RunCli({"--case", "-", "--format", "json"}, piped);
  ASSERT_EQ(fromPipe.status, 0) << fromPipe.err;
  EXPECT_EQ(fromPipe.out, read.out);

  const std::string big = Path("big.json").string();
  WriteBytes(big, "{}" + std::string(kMaxCaseFileBytes, ' '));
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {big, "--case: cannot read \"" + big + "\": larger than 1048576 bytes, not a case file"},
      {dir_.string(), "--case: cannot read \"" + dir_.string() + "\": Is a directory"},
      {Path("gone\xff.json").string(), "gone\\xff.json\": No such file or directory"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli({"--case", c.path});
    EXPECT_EQ(run.status, 2) << c.path;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(OnePrintableLine(run.err)) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// Feeds `bytes` into the named pipe `path` from a process of its own that
// opens it only once the program has had time to open it first: the program
// must wait for its writer, not take the pipe for an empty file. A writer the
// program stops reading gives up (EPIPE).
pid_t FeedPipe(const std::string& path, const std::string& bytes) {
  const pid_t writer = fork();
  if (writer == 0) {
    signal(SIGPIPE, SIG_IGN);
    usleep(100000);
    const int fd = open(path.c_str(), O_WRONLY);
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
      const ssize_t put =
          write(fd, bytes.data() + done, std::min<std::size_t>(65536, bytes.size() - done));
      if (put <= 0) {
        _exit(1);
      }
      done += static_cast<std::size_t>(put);
    }
    _exit(fd >= 0 ? 0 : 1);
  }
  return writer;
}

// A named pipe, /dev/stdin, a device or a shell's <(...) given as the case
// file is read as "-" reads standard input: the same answer, the same limit
// and the same messages, the name apart.
TEST_F(CliTest, CasePathsThatAreStreamsAreReadAsStandardInput) {
  const std::string pipe = Path("pipe.json").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"a case", R"({"B3": 1250, "q": 5})"},
      {"a bad case", "{\n,}"},
      {"nothing", ""},
      {"over 1 MiB", "{}" + std::string(kMaxCaseFileBytes, ' ')},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> args = {"--format", "json", "--case"};
    const auto with = [&args](const std::string& name) {
      std::vector<std::string> all = args;
      all.push_back(name);
      return all;
    };
    const CliRun fromStdin = RunCli(with("-"), Input(c.content));
    const std::string stdinName = "standard input";
    const auto named = [&](const std::string& err, const std::string& name) {
      std::string expected = err;
      if (const auto at = expected.find(stdinName); at != std::string::npos) {
        expected.replace(at, stdinName.size(), "\"" + name + "\"");
      }
      return expected;
    };

    const pid_t writer = FeedPipe(pipe, c.content);
    const CliRun fromPipe = RunCli(with(pipe));
    kill(writer, SIGKILL);  // a writer the program never let in must not outlive the test
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(fromPipe.status, fromStdin.status) << c.name;
    EXPECT_EQ(fromPipe.out, fromStdin.out) << c.name;
    EXPECT_EQ(fromPipe.err, named(fromStdin.err, pipe)) << c.name;

    if (c.content.size() < 4096) {  // what a pipe holds before its reader starts
      Io piped = Input(c.content);
      piped.inPipe = true;
      const CliRun devStdin = RunCli(with("/dev/stdin"), piped);
      EXPECT_EQ(devStdin.status, fromStdin.status) << c.name;
      EXPECT_EQ(devStdin.out, fromStdin.out) << c.name;
      EXPECT_EQ(devStdin.err, named(fromStdin.err, "/dev/stdin")) << c.name;
    }
  }
  // A device: read to its end, or to the limit.
  const CliRun zero = RunCli({"--case", "/dev/zero"});
  EXPECT_EQ(zero.status, 2);
  EXPECT_EQ(zero.err,
            "wallcheck-cli: --case: cannot read \"/dev/zero\": larger than 1048576 "
            "bytes, not a case file\n");
  const CliRun null = RunCli({"--case", "/dev/null"});
  EXPECT_EQ(null.status, 2);
  EXPECT_NE(null.err.find("--case \"/dev/null\": line 1, column 1:"), std::string::npos)
      << null.err;
}

}  // namespace
}  // namespace wallcheck::cli

namespace wallcheck::cli {
namespace {

// Where the json output holds one verdict of the table: the situation's
// "checks", a wall-body section's "checks", the overall stability's
// "checks" by situation; a situation or section that cannot be checked
// says so by its "applicable".
std::optional<bool> JsonVerdict(const nlohmann::ordered_json& standard,
                                const core::VerdictRule& rule) {
  const bool quake = rule.situation == core::Situation::kSeismic;
  const nlohmann::ordered_json* part = &standard;
  if (!standard.at("applicable").get<bool>()) {
    // The standard check does not apply: that is its one verdict.
    const bool whole = rule.part == core::VerdictPart::kApplicability &&
                       rule.situation == core::Situation::kStatic && rule.section.empty();
    return whole ? std::optional(false) : std::nullopt;
  }
  if (rule.part == core::VerdictPart::kOverall) {
    const char* key = quake ? "seismic" : "static";
    if (!standard.at("global").at("applicable").get<bool>()) {
      return quake ? std::nullopt : std::optional(false);
    }
    const auto& checks = standard.at("global").at("checks");
    return checks.contains(key) ? std::optional(checks.at(key).get<bool>()) : std::nullopt;
  }
  if (quake) {
    if (!standard.contains("seismic")) {
      return std::nullopt;
    }
    part = &standard.at("seismic");
  }
  if (!rule.section.empty()) {
    if (!standard.contains("body")) {
      return std::nullopt;
    }
    for (const core::StandardBodySectionField& section : core::StandardBodySections()) {
      if (section.label == rule.section) {
        part = &standard.at("body").at(std::string(section.name));
      }
    }
    if (!part->contains("applicable")) {
      return std::nullopt;  // a plane that misses the wall
    }
  }
  if (rule.part == core::VerdictPart::kApplicability) {
    return part->at("applicable").get<bool>() ? std::nullopt : std::optional(false);
  }
  const auto& checks = part->at("checks");
  const std::string key(rule.name);
  return checks.contains(key) ? std::optional(checks.at(key).get<bool>()) : std::nullopt;
}

// The json of the defaults (plain concrete, static) and of a masonry wall in
// an earthquake with its bearing capacity, byte for byte: every key, its
// place, every value to the bit, and null for each value that does not
// apply. After a deliberate change, regenerate with the commands in
// tests/data/README.md.
TEST_F(CliTest, JsonOfTwoCasesIsTheGoldenFile) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"defaults.json", {"--format", "json"}},
      {"masonry_quake.json",
       {"--format", "json", "--set", "wallMaterial=1", "--set", "seismicIntensity=8", "--set",
        "beta=0", "--set", "waterMode=1", "--set", "fak=180"}},
  };
  for (const auto& [file, args] : cases) {
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ReadBytes(fs::path(WALLCHECK_TEST_DATA) / file)) << file;
  }
}

// Every verdict a case asks for is in the json where its part's object
// keeps it, true exactly when it passes; and the csv's std_ok and the json's
// "ok" say whether all pass.
TEST_F(CliTest, EveryVerdictReachesTheJsonAndTheCsv) {
  std::string batchInput;
  std::vector<bool> passes;
  for (const test::VerdictFixture& fixture : test::VerdictFixtures()) {
    std::vector<std::string> args = {"--format", "json"};
    const std::vector<std::string> set = fixture.SetArguments();
    args.insert(args.end(), set.begin(), set.end());
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << fixture.name << run.err;
    const auto standard = nlohmann::ordered_json::parse(run.out).at("standard");
    const core::DesignCheck check = core::CheckDesign(fixture.Case());
    for (const core::VerdictRule& rule : core::VerdictRules()) {
      const core::VerdictState state = check.StateOf(rule);
      const std::optional<bool> said =
          state == core::VerdictState::kNotAsked && rule.part == core::VerdictPart::kApplicability
              ? std::nullopt
              : JsonVerdict(standard, rule);
      const std::string context = std::string(fixture.name) + ": " +
                                  core::SituationName(rule.situation).data() + " " + rule.Caption();
      if (state == core::VerdictState::kNotAsked) {
        EXPECT_FALSE(said && rule.part != core::VerdictPart::kApplicability) << context;
      } else {
        ASSERT_TRUE(said.has_value()) << context;
        EXPECT_EQ(*said, state == core::VerdictState::kPass) << context;
      }
    }
    EXPECT_EQ(standard.at("ok").get<bool>(), check.pass) << fixture.name;
    passes.push_back(check.pass);
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    for (const auto& [field, value] : fixture.settings) {
      line[field] = value;
    }
    batchInput += line.dump() + "\n";
  }
  const CliRun batch = RunCli({"batch", "--format", "csv"}, Input(batchInput));
  ASSERT_EQ(batch.status, 0) << batch.err;
  const std::vector<std::string> rows = Lines(batch.out);
  ASSERT_EQ(rows.size(), passes.size() + 1);
  for (std::size_t i = 0; i < passes.size(); ++i) {
    EXPECT_EQ(Cells(rows[i + 1])[13], passes[i] ? "1" : "0") << test::VerdictFixtures()[i].name;
  }
}

}  // namespace
}  // namespace wallcheck::cli
