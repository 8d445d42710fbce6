// wallcheck-cli: the wall check for scripts, batches and design sweeps. It
// runs the very calculation of the desktop program, without Qt.
//
// Exit statuses: 0 done; 1 an output or system failure, with nothing left
// half-written; 2 bad input, refused before anything is written; 3 a solve
// that found no passing value, an optimize no passing design.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/input_files.h"
#include "cli/optimize_output.h"
#include "cli/output_stream.h"
#include "cli/outputs.h"
#include "cli/parallel_batch.h"
#include "cli/png_file.h"
#include "core/check/design_check.h"
#include "core/drawing/section_sketch.h"
#include "core/explore/optimize.h"
#include "core/explore/solve.h"
#include "core/files/atomic_file.h"
#include "core/files/case_file.h"
#include "core/gb50007/standard_check.h"
#include "core/legacy/calculation.h"
#include "core/model/wall_state.h"
#include "core/slope/overall_stability.h"
#include "core/slope/slip_circle.h"
#include "core/text/quoted_text.h"

namespace wallcheck::cli {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitNoPassingValue = 3;

// One line on standard error, escaped so that whatever bytes it quotes it is
// one line of valid UTF-8 that cannot steer a terminal, and cut short should
// it quote a whole megabyte of input.
void PrintError(std::string_view message) {
  std::string line = "wallcheck-cli: " + core::PrintableLine(message, kMaxMessageCharacters) + "\n";
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t done = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (done <= 0) {
      return;  // nowhere left to complain to
    }
    rest.remove_prefix(static_cast<std::size_t>(done));
  }
}

int Refuse(std::string_view message) {
  PrintError(message);
  return kExitBadInput;
}

int Fail(std::string_view message) {
  PrintError(message);
  return kExitFailure;
}

// Defaults, then the case file, the ground file, then every --set in the
// order given.
std::optional<std::string> BuildCase(const CommandLine& line, core::DesignCase& designCase) {
  if (line.caseFile) {
    if (auto error = LoadCaseInput(*line.caseFile, designCase)) {
      return CaseInputMessage(*line.caseFile, *error);
    }
  }
  if (line.groundFile) {
    if (auto error = LoadGroundInput(*line.groundFile, designCase.ground)) {
      return GroundInputMessage(*line.groundFile, *error);
    }
  }
  for (const std::string& setting : line.settings) {
    if (auto error = ApplySetting(setting, designCase)) {
      return error;
    }
  }
  return std::nullopt;
}

// The whole output on standard output, or status 1 with the reason.
int PrintAll(std::string_view bytes) {
  OutputStream out(STDOUT_FILENO, "standard output");
  if (!out.Write(bytes) || !out.Flush()) {
    return Fail(out.ErrorText());
  }
  return 0;
}

// The report, the json or the standard check's working of one case, and the
// sketch when asked for. Every input is checked and the output made before
// anything is written; the sketch takes its place only once the output is
// out.
int RunCheck(const CommandLine& line) {
  core::DesignCase designCase;
  if (auto error = BuildCase(line, designCase)) {
    return Refuse(*error);
  }
  PanelSize panel;
  if (line.panel) {
    if (auto error = ReadPanelSize(*line.panel, panel)) {
      return Refuse(*error);
    }
  }

  // The same state the desktop program holds after all three forms were saved.
  core::WallState state;
  state.SaveDesignCase(designCase);

  std::string output;
  if (line.format == "json") {
    output = ValuesJson(designCase, core::CheckDesign(designCase));
  } else {
    if (line.format == "standard") {
      output = core::WorkingText(core::CheckDesign(designCase, {.working = true}));
    } else {
      core::CalcOutcome outcome = core::RunCalculation(state);
      if (outcome.refused) {
        return Refuse(outcome.text);
      }
      output = std::move(outcome.text);
    }
    if (line.encoding == "gb18030") {
      std::string converted;
      if (auto error = Utf8ToGb18030(output, converted)) {
        return Fail(*error);
      }
      output = std::move(converted);
    }
  }

  // The sketch's temporary file is made before anything goes to standard
  // output, so that a sketch that cannot be written leaves standard output
  // empty.
  core::AtomicFile sketch;
  const auto sketchFailed = [&line](const core::FileWriteError& error) {
    return "--sketch: " + core::FileWriteErrorText(error, core::QuotedInFull(*line.sketchFile));
  };
  if (line.sketchFile) {
    core::SketchCanvas canvas(panel.width, panel.height);
    core::DrawSection(state, canvas);
    std::vector<unsigned char> png;
    if (auto error = EncodePng(canvas, png)) {
      return Fail("--sketch: " + *error);
    }
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (auto error = sketch.Prepare(*line.sketchFile, bytes)) {
      return Fail(sketchFailed(*error));
    }
  }
  if (const int status = PrintAll(output); status != 0) {
    return status;  // the sketch is discarded with its temporary file
  }
  if (line.sketchFile) {
    if (auto error = sketch.Commit()) {
      return Fail(sketchFailed(*error) + " (the output was written)");
    }
  }
  return 0;
}

int RunSweep(const CommandLine& line) {
  core::DesignCase designCase;
  if (auto error = BuildCase(line, designCase)) {
    return Refuse(*error);
  }
  std::vector<SweepRange> ranges;
  if (auto error = PlanSweep(line.varies, ranges)) {
    return Refuse(*error);
  }
  OutputStream out(STDOUT_FILENO, "standard output");
  const bool standard = line.standard;
  const bool written =
      WriteSweep(designCase, ranges, standard, [&out, standard](std::string_view chunk) {
        return out.Write(chunk) && (!standard || out.Flush());
      });
  if (!written || !out.Flush()) {
    return Fail(out.ErrorText());
  }
  return 0;
}

// The lines of `fd` answered through `out`: on the calling thread for one
// job, as a batch always was, else on `jobs` threads, whose reading a failed
// write cancels.
BatchSummary AnswerLines(int fd, const core::DesignCase& base, const BatchOptions& options,
                         unsigned jobs, OutputStream& out) {
  // With the standard check each line is written as soon as it is made (see
  // RunBatch).
  const auto write = [&out, &options](std::string_view chunk) {
    return out.Write(chunk) && (!options.standard || out.Flush());
  };
  if (jobs == 1) {
    LineReader reader(
        [fd](char* buffer, std::size_t size) -> long { return ::read(fd, buffer, size); });
    return RunBatch(reader, base, options, write);
  }
  CancellableInput input(fd);
  LineReader reader([&input](char* buffer, std::size_t size) { return input.Read(buffer, size); });
  return RunBatchInParallel(reader, base, options, jobs, write, [&input] { input.Cancel(); });
}

int RunBatch(const CommandLine& line) {
  // The command line has refused "--case -" beside a batch on standard
  // input; standard input by another name would take the batch's lines.
  if (line.batchInput.value_or("-") == "-" && line.caseFile && NamesStandardInput(*line.caseFile)) {
    return Refuse("batch: standard input can hold the batch or the --case file, not both");
  }
  if (line.batchInput.value_or("-") == "-" && line.groundFile &&
      NamesStandardInput(*line.groundFile)) {
    return Refuse("batch: standard input can hold the batch or the --ground file, not both");
  }
  core::DesignCase base;
  if (auto error = BuildCase(line, base)) {
    return Refuse(*error);
  }
  unsigned jobs = DefaultJobCount();
  if (line.jobs) {
    if (auto error = ReadJobCount(*line.jobs, jobs)) {
      return Refuse(*error);
    }
  }
  const std::string input = line.batchInput.value_or("-");
  int fd = -1;
  if (auto error = OpenInput(input, fd)) {
    return Refuse("batch: " + *error);
  }
  BatchOptions options;
  options.csv = line.format == "csv";
  options.standard = !line.noStandard;
  OutputStream out(STDOUT_FILENO, "standard output");
  const BatchSummary summary = AnswerLines(fd, base, options, jobs, out);
  CloseInput(fd);
  if (summary.writeFailed || !out.Flush()) {
    return Fail(out.ErrorText());
  }
  if (summary.readError != 0) {
    return Fail("batch: cannot read " + InputName(input) + " after line " +
                std::to_string(summary.lines) + ": " + std::strerror(summary.readError));
  }
  if (summary.badLines > 0) {
    return Refuse("batch: " + std::to_string(summary.badLines) + " of " +
                  std::to_string(summary.lines) + " lines are not cases; the first is line " +
                  std::to_string(summary.firstBad));
  }
  return 0;
}

int RunSolve(const CommandLine& line) {
  core::DesignCase base;
  if (auto error = BuildCase(line, base)) {
    return Refuse(*error);
  }
  SolveQuery query;
  if (auto error = ReadSolveField(*line.solveFor, query.field)) {
    return Refuse(*error);
  }
  if (auto error = ReadSolveRange(*line.solveRange, query.from, query.to)) {
    return Refuse(*error);
  }
  query.method = line.standard ? core::CheckMethod::kStandard : core::CheckMethod::kReport;

  const core::SolveResult result =
      core::SolveSmallestPassing(base, *query.field, query.from, query.to, query.method);
  core::DesignCase solved = base;
  if (result.found) {
    query.field->ref(solved) = result.value;
  }
  if (line.format == "json") {
    if (const int status = PrintAll(SolveJson(query, result, solved)); status != 0) {
      return status;
    }
  } else if (result.found) {
    if (const int status = PrintAll(SolveText(query, result, solved)); status != 0) {
      return status;
    }
  }
  if (!result.found) {
    PrintError(NoPassingValue(query));
    return kExitNoPassingValue;
  }
  return 0;
}

// The least passing section over the varied fields. The json is printed
// whether or not a design was found; the text only when one was.
int RunOptimize(const CommandLine& line) {
  core::DesignCase base;
  if (auto error = BuildCase(line, base)) {
    return Refuse(*error);
  }
  std::vector<core::OptimizeRange> ranges;
  if (auto error = PlanOptimize(line.varies, ranges)) {
    return Refuse(*error);
  }
  core::OptimizeOptions options;
  options.threads = DefaultJobCount();
  if (line.jobs) {
    if (auto error = ReadJobCount(*line.jobs, options.threads)) {
      return Refuse(*error);
    }
  }
  const core::OptimizeResult result = core::OptimizeSection(base, ranges, options);
  if (line.format == "json") {
    if (const int status = PrintAll(OptimizeJson(ranges, result)); status != 0) {
      return status;
    }
  } else if (result.found) {
    if (const int status = PrintAll(OptimizeText(ranges, result)); status != 0) {
      return status;
    }
  }
  if (!result.found) {
    PrintError(NoPassingDesign(ranges, result));
    return kExitNoPassingValue;
  }
  return 0;
}

// The critical slip circle of a slope model, alone: no design case.
int RunSlope(const CommandLine& line) {
  core::SlopeModel model;
  if (auto error = LoadSlopeModelInput(*line.slopeModel, model)) {
    return Refuse(*error);
  }
  const core::SlipSearchResult result = core::SearchCriticalCircle(model);
  if (!result.found) {
    PrintError(
        "slope: no slip circle through the ground surface of this model holds a sliding "
        "mass with a safety factor");
    return kExitNoPassingValue;
  }
  return PrintAll(line.format == "json" ? SlopeJson(result) : SlopeText(result));
}

int Run(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLine line;
  if (auto error = ParseCommandLine(args, line)) {
    return Refuse(*error);
  }
  switch (line.command) {
    case Command::kHelp:
      return PrintAll(HelpText());
    case Command::kVersion:
      return PrintAll(VersionText());
    case Command::kSweep:
      return RunSweep(line);
    case Command::kBatch:
      return RunBatch(line);
    case Command::kSolve:
      return RunSolve(line);
    case Command::kOptimize:
      return RunOptimize(line);
    case Command::kSlope:
      return RunSlope(line);
    case Command::kCheck:
      break;
  }
  return RunCheck(line);
}

// Descriptors 0, 1 and 2 taken by files the program opens would take their
// output for standard output's: a report written into the sketch. A closed
// one is held by /dev/null, opened the wrong way round so that it still
// behaves as closed: reading standard input or writing standard output
// fails with EBADF, and the failure is reported as for any other.
void HoldClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
      if (held >= 0 && held != fd) {
        ::close(held);  // not the lowest free descriptor: a race; leave it
      }
    }
  }
}

// A reader gone away (| head) and a file-size limit would end the program
// by a signal, a cut line on standard output and nothing said. Ignored, they
// are failed writes (EPIPE, EFBIG): status 1 and one line, as for a full
// disk, and an old sketch left whole.
void IgnoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace
}  // namespace wallcheck::cli

int main(int argc, char** argv) {
  wallcheck::cli::HoldClosedStandardDescriptors();
  wallcheck::cli::IgnoreWriteSignals();
  try {
    return wallcheck::cli::Run(argc, argv);
  } catch (const std::bad_alloc&) {
    return wallcheck::cli::Fail("out of memory");
  } catch (const std::exception& e) {
    return wallcheck::cli::Fail(e.what());
  }
}
