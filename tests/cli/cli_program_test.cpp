// Runs the built wallcheck-cli as a script would and checks its bytes, exit
// status and messages against the core.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/calculation.h"
#include "core/section_sketch.h"
#include "core/wall_state.h"

extern char** environ;

namespace wallcheck {
namespace {

namespace fs = std::filesystem;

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
  CliRun RunCli(const std::vector<std::string>& args) const {
    const std::string outPath = Path("stdout").string();
    const std::string errPath = Path("stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> argStore = {WALLCHECK_CLI};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argStore) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    CliRun run;
    const int spawned = posix_spawn(&pid, WALLCHECK_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << WALLCHECK_CLI;
      return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadBytes(outPath);
    run.err = ReadBytes(errPath);
    return run;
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
    const auto json = nlohmann::json::parse(run.out);

    DesignCase designCase;
    designCase.wallSection.B3 = 1100;
    designCase.fillSoil.voidRatio = std::stod(voidRatio);
    const CalcValues v = CalculateValues(designCase);

    EXPECT_EQ(json.at("input").size(), 25u);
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
       "unknown.json\": unknown field \"gama\" in group FillSoil"},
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

}  // namespace
}  // namespace wallcheck
