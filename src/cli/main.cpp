// wallcheck-cli: the wall check for scripts, batches and design sweeps. It
// runs the very calculation of the desktop program, without Qt.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "core/case_file.h"
#include "cli/outputs.h"
#include "cli/png_file.h"
#include "core/calculation.h"
#include "core/section_sketch.h"
#include "core/version.h"
#include "core/wall_state.h"

namespace wallcheck {
namespace {

constexpr int kExitBadInput = 2;

// One line on standard error, nothing on standard output.
int Refuse(std::string message) {
  for (char& ch : message) {
    if (ch == '\n' || ch == '\r') {
      ch = ' ';
    }
  }
  std::fprintf(stderr, "wallcheck-cli: %s\n", message.c_str());
  return kExitBadInput;
}

bool WriteOut(std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
         std::fflush(stdout) == 0;
}

std::string FieldList() {
  std::string list = "Fields (NAME):";
  std::optional<FieldGroup> group;
  for (const DesignField& field : DesignFields()) {
    if (field.group != group) {
      group = field.group;
      list += "\n  ";
      list += GroupName(field.group);
      list += ":";
    }
    list += " ";
    list += field.name;
  }
  return list +
         "\n\nA case file is JSON: {\"B3\": 1200, ...} or {\"WallSection\": {\"B3\": 1200}, ...}."
         "\nBad input: one line on standard error, exit status 2.\n";
}

// Defaults, then the case file, then every --set in the order given.
std::optional<std::string> BuildCase(const std::optional<std::string>& caseFile,
                                     const std::vector<std::string>& settings,
                                     DesignCase& designCase) {
  if (caseFile) {
    std::string bytes;
    if (auto error = ReadFileBytes(*caseFile, bytes)) {
      return "--case: " + *error;
    }
    if (auto error = ReadCaseFile(bytes, designCase)) {
      return "--case " + *caseFile + ": " + *error;
    }
  }
  for (const std::string& setting : settings) {
    if (auto error = ApplySetting(setting, designCase)) {
      return error;
    }
  }
  return std::nullopt;
}

struct CheckOptions {
  std::optional<std::string> caseFile;
  std::vector<std::string> settings;
  std::string format = "report";
  std::string encoding = "utf-8";
  std::string sketchFile;
  std::string panel;
};

struct SweepOptions {
  std::optional<std::string> caseFile;
  std::vector<std::string> settings;
  std::vector<std::string> varies;
};

// The report or the json of one case, and the sketch when asked for. Every
// input is checked and the output made before anything is written.
int RunCheck(const CheckOptions& options, bool withSketch) {
  DesignCase designCase;
  if (auto error = BuildCase(options.caseFile, options.settings, designCase)) {
    return Refuse(*error);
  }
  PanelSize panel;
  if (withSketch) {
    if (auto error = ReadPanelSize(options.panel, panel)) {
      return Refuse(*error);
    }
  }

  // The same state the desktop program holds after all three forms were saved.
  WallState state;
  state.SaveDesignCase(designCase);

  std::string output;
  if (options.format == "json") {
    output = ValuesJson(designCase, CalculateValues(designCase));
  } else {
    CalcOutcome outcome = RunCalculation(state);
    if (outcome.refused) {
      return Refuse(outcome.text);
    }
    output = std::move(outcome.text);
    if (options.encoding == "gb18030") {
      std::string converted;
      if (auto error = Utf8ToGb18030(output, converted)) {
        return Refuse(*error);
      }
      output = std::move(converted);
    }
  }

  if (withSketch) {
    SketchCanvas canvas(panel.width, panel.height);
    DrawSection(state, canvas);
    if (auto error = WritePngFile(options.sketchFile, canvas)) {
      return Refuse(*error);
    }
  }
  if (!WriteOut(output)) {
    return Refuse("cannot write to standard output");
  }
  return 0;
}

int RunSweep(const SweepOptions& options) {
  DesignCase designCase;
  if (auto error = BuildCase(options.caseFile, options.settings, designCase)) {
    return Refuse(*error);
  }
  std::vector<SweepRange> ranges;
  if (auto error = PlanSweep(options.varies, ranges)) {
    return Refuse(*error);
  }
  bool written = true;
  WriteSweep(designCase, ranges, [&written](std::string_view chunk) {
    written = written && std::fwrite(chunk.data(), 1, chunk.size(), stdout) == chunk.size();
  });
  if (!written || std::fflush(stdout) != 0) {
    return Refuse("cannot write to standard output");
  }
  return 0;
}

int Run(int argc, char** argv) {
  CLI::App app(
      "Checks a gravity retaining wall: the report of the desktop program, its values "
      "as JSON, or a CSV sweep over ranges of the input.",
      "wallcheck-cli");
  app.set_version_flag("--version", std::string("wallcheck-cli ") + kFullVersion);
  app.footer(FieldList());
  app.require_subcommand(0, 1);

  CheckOptions check;
  app.add_option("--case", check.caseFile, "JSON case file, applied to the defaults");
  app.add_option("--set", check.settings, "NAME=VALUE, applied after the case file, in order")
      ->allow_extra_args(false);
  app.add_option("--format", check.format, "report (default) or json")
      ->check(CLI::IsMember({"report", "json"}));
  app.add_option("--encoding", check.encoding,
                 "report bytes: utf-8 (default) or gb18030 (code page 936)")
      ->check(CLI::IsMember({"utf-8", "gb18030"}));
  app.add_option("--sketch", check.sketchFile, "also write the section sketch as this PNG file");
  app.add_option("--panel", check.panel, "WxH: the sketch panel in pixels, with --sketch");

  SweepOptions sweepOptions;
  CLI::App* sweep = app.add_subcommand(
      "sweep",
      "One CSV row per combination of the varied fields: the varied values, Kt, Ks, "
      "e/b, Pkmax, Pkmin, fa and the three verdicts as 1 or 0.");
  sweep
      ->add_option("--vary", sweepOptions.varies,
                   "NAME=FROM:TO:STEP: FROM, FROM+STEP, ... up to TO (within STEP/1000); "
                   "repeatable, the last "
                   "one turning fastest")
      ->allow_extra_args(false)
      ->required();
  sweep->add_option("--case", sweepOptions.caseFile, "JSON case file, applied to the defaults");
  sweep->add_option("--set", sweepOptions.settings, "NAME=VALUE, applied after the case file")
      ->allow_extra_args(false);
  sweep->footer(FieldList());

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {
      return app.exit(e);  // --help, --version
    }
    return Refuse(std::string(e.what()) + " (see wallcheck-cli --help)");
  }

  const auto given = [&app](const char* option) { return app.count(option) > 0; };
  if (sweep->parsed()) {
    for (const char* option :
         {"--case", "--set", "--format", "--encoding", "--sketch", "--panel"}) {
      if (given(option)) {
        return Refuse(std::string(option) +
                      " before sweep: a sweep takes --vary, --case and "
                      "--set after the word sweep");
      }
    }
    return RunSweep(sweepOptions);
  }
  if (check.format == "json" && check.encoding != "utf-8") {
    return Refuse("--encoding " + check.encoding + " applies to the report; json is UTF-8");
  }
  if (given("--sketch") != given("--panel")) {
    return Refuse(given("--sketch") ? "--sketch needs --panel WxH"
                                    : "--panel needs --sketch FILE.png");
  }
  return RunCheck(check, given("--sketch"));
}

}  // namespace
}  // namespace wallcheck

int main(int argc, char** argv) {
  try {
    return wallcheck::Run(argc, argv);
  } catch (const std::bad_alloc&) {
    return wallcheck::Refuse("out of memory");
  } catch (const std::exception& e) {
    return wallcheck::Refuse(e.what());
  }
}
