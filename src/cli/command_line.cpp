/*
 * Turns the arguments after the program name into a CommandLine and builds the help and version
 * texts. ParseCommandLine settles the command first, because the option table, the allowed formats
 * and the messages all depend on it. It then walks the arguments once: SplitOption cuts a word
 * into name and value, FindOption looks up its rule, and ApplyOption stores the value.
 * CheckCombination runs last, on the finished CommandLine, so its findings do not depend on the
 * order of the options. Errors travel as an optional message, where an empty optional means
 * success, and the first one ends the parse.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <optional>

#include "cli/arguments.h"
#include "core/model/design_case.h"
#include "core/model/number_field.h"
#include "core/text/quoted_text.h"
#include "core/version.h"

namespace wallcheck::cli {
namespace {

// Each command gets its own bit from its enumerator's position, so a set of commands fits in one
// unsigned: kCheck is 1, kSweep 2, kBatch 4, kSolve 8, kOptimize 16 and kSlope 32.
constexpr unsigned Bit(Command command) { return 1u << static_cast<unsigned>(command); }
constexpr unsigned kCheck = Bit(Command::kCheck);
constexpr unsigned kSweep = Bit(Command::kSweep);
constexpr unsigned kBatch = Bit(Command::kBatch);
constexpr unsigned kSolve = Bit(Command::kSolve);
constexpr unsigned kOptimize = Bit(Command::kOptimize);
constexpr unsigned kSlope = Bit(Command::kSlope);
// Leaves kSlope out: a slope reads its own model and takes no case, ground or settings, so those
// options are refused there.
constexpr unsigned kEvery = kCheck | kSweep | kBatch | kSolve | kOptimize;

// What the parser must know of an option before it looks at the value; what the value may be is
// left to ApplyOption.
struct OptionRule {
  std::string_view name;
  bool takesValue;
  unsigned commands;  // where the option belongs
};

// A row makes an option known, but its effect lives in ApplyOption: a row without a branch there
// would be accepted and do nothing. --help and --version have no row because ParseCommandLine
// handles them before it consults this table, and -j has none because SplitOption turns it into
// --jobs.
constexpr OptionRule kOptions[] = {
    {"--case", true, kEvery},
    {"--ground", true, kEvery},
    {"--set", true, kEvery},
    {"--format", true, kCheck | kBatch | kSolve | kOptimize | kSlope},
    {"--encoding", true, kCheck},
    {"--sketch", true, kCheck},
    {"--panel", true, kCheck},
    {"--vary", true, kSweep | kOptimize},
    {"--standard", false, kSweep | kSolve},
    {"--no-standard", false, kBatch},
    {"--jobs", true, kBatch | kOptimize},
    {"--for", true, kSolve},
    {"--range", true, kSolve},
    {"--model", true, kSlope},
};

// Pairs a command with the word that selects it. The report has no word, which is why both lookups
// below need an answer for "not in the table".
struct CommandWord {
  std::string_view word;
  Command command;
};

// clang-format off
constexpr CommandWord kCommandWords[] = {
    {"sweep", Command::kSweep},
    {"batch", Command::kBatch},
    {"solve", Command::kSolve},
    {"optimize", Command::kOptimize},
    {"slope", Command::kSlope},
};
// clang-format on

std::optional<Command> FindCommand(std::string_view word) {
  // The whole word must match, case included; abbreviations are not recognised.
  for (const CommandWord& entry : kCommandWords) {
    if (entry.word == word) {
      return entry.command;
    }
  }
  return std::nullopt;
}

// The command as messages name it. kCheck has no entry in kCommandWords and falls through to "the
// report", giving for example "--vary is not an option of the report".
std::string_view CommandName(Command command) {
  for (const CommandWord& entry : kCommandWords) {
    if (entry.command == command) {
      return entry.word;
    }
  }
  return "the report";
}

// The pointer refers to an element of the constant table, so it stays valid for the whole run;
// null means the name is unknown. Callers pass the name without its value, as SplitOption returns
// it.
const OptionRule* FindOption(std::string_view name) {
  for (const OptionRule& rule : kOptions) {
    if (rule.name == name) {
      return &rule;
    }
  }
  return nullptr;
}

// An option as written: "--name", "--name=value", or the one short option
// that takes a value, -j for --jobs, as "-j" or "-j4".
struct OptionWord {
  // Both members are views, into the argument or a literal, so an OptionWord must not outlive the
  // arguments it was cut from.
  std::string_view name;
  std::optional<std::string_view> value;  // given within the word
};

// Tests for -j first, since "-j4" holds no '=' and would otherwise be taken whole as a name.
// "--jobs" starts with two dashes and so takes the general path. Whatever follows the letter is
// the value: "-j4" gives --jobs with "4", and "-j=4" gives "=4".
OptionWord SplitOption(std::string_view arg) {
  if (arg.starts_with("-j")) {
    return {"--jobs", arg.size() > 2 ? std::optional(arg.substr(2)) : std::nullopt};
  }
  // Only the first '=' separates, so "--set=B3=1200" splits into "--set" and "B3=1200". With
  // "--case=" the value is present but empty, which differs from no value at all: the parser will
  // not take the next argument for it.
  const auto equals = arg.find('=');
  if (equals == std::string_view::npos) {
    return {arg, std::nullopt};
  }
  return {arg.substr(0, equals), arg.substr(equals + 1)};
}

std::string SeeHelp() { return " (see wallcheck-cli --help)"; }

// Columns a terminal gives a UTF-8 text: one for ASCII, two for the Chinese
// of the choices' words (every character beyond ASCII here is one).
std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  for (const char byte : text) {
    // char may be signed, and then bytes from 0x80 up would compare as negative and count as
    // ASCII.
    const auto unit = static_cast<unsigned char>(byte);
    // A character is counted at its lead byte, 0xC0 or above; the continuation bytes 0x80 to 0xBF
    // add nothing. A three-byte Chinese character thus adds 2 + 0 + 0 = 2 columns.
    columns += unit < 0x80 ? 1 : (unit >= 0xC0 ? 2 : 0);
  }
  return columns;
}

// The fields by group, as a case file groups them, each group's names wrapped
// under its first; then the fields that take only a few values, with them.
void AppendFieldList(std::string& text) {
  constexpr std::size_t kWidth = 79;
  std::size_t column = 0;
  // The longest group name must be known before the first line is written, hence a separate pass
  // over the groups.
  for (const core::FieldGroup group : core::FieldGroups()) {
    column = std::max(column, core::GroupName(group).size());
  }
  // With a longest name of 11 characters, the field names start after 15.
  column += 4;  // two blanks before the group, two after the longest
  for (const core::FieldGroup group : core::FieldGroups()) {
    std::string line = "  " + std::string(core::GroupName(group));
    // The subtraction cannot wrap below zero: the line holds two blanks and a name no longer than
    // the longest, so at least two blanks are always added.
    line.append(column - line.size(), ' ');
    bool first = true;
    for (const core::DesignField& field : core::DesignFields()) {
      if (field.group != group) {
        continue;
      }
      // The 1 is the blank before the name, and a line may fill the width exactly. Testing `first`
      // keeps a name too long for any line from wrapping again and again: it is written on a line
      // of its own, past the width.
      if (!first && line.size() + 1 + field.name.size() > kWidth) {
        text += line + "\n";
        line.assign(column, ' ');
        first = true;
      }
      line += first ? "" : " ";
      line += field.name;
      first = false;
    }
    // Writes the last, partly filled line of the group, which the wrapping above has not flushed.
    text += line + "\n";
  }
  text += "\nFields that take only some values:\n";
  for (const core::DesignField& field : core::DesignFields()) {
    if (field.choices.empty()) {
      continue;
    }
    std::string line = "  " + std::string(field.name) + ":";
    for (const core::FieldChoice& choice : field.choices) {
      // The comma belongs to the item, so it is counted when the line is measured and never wraps
      // alone. The last choice is recognised by its address, which works only while the loop
      // variable is a reference into field.choices.
      const std::string item = core::FieldText(choice.value) + " (" + std::string(choice.label) +
                               ")" + (&choice == &field.choices.back() ? "" : ",");
      // Measured in columns, not bytes, because the labels may hold Chinese text; size() would
      // count three bytes for a character two columns wide and wrap too early.
      if (Columns(line) + 1 + Columns(item) > kWidth) {
        text += line + "\n";
        // Three blanks here and the one put before each item indent a continued line by four, two
        // deeper than the field's name.
        line = "   ";
      }
      line += " " + item;
    }
    text += line + "\n";
  }
}

// One of the listed words, or the message naming them.
std::optional<std::string> OneOf(std::string_view option, std::string_view value,
                                 std::initializer_list<std::string_view> allowed) {
  // An exact comparison, so an empty value is refused unless the list holds an empty word, which
  // no caller's list does.
  if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) {
    return std::nullopt;
  }
  std::string message = std::string(option) + " " + core::Quoted(value) + ": expected ";
  std::size_t i = 0;
  for (const std::string_view word : allowed) {
    message += word;
    ++i;
    // By now i counts the words written. For report, json, standard: after the first, 2 < 3 gives
    // ", "; after the second, 3 == 3 gives " or "; after the third nothing follows. The message
    // reads "report, json or standard".
    message += i + 1 < allowed.size() ? ", " : i + 1 == allowed.size() ? " or " : "";
  }
  return message;
}

// A single-valued option given a second time would silently win or lose;
// neither is what a script meant.
std::optional<std::string> SetOnce(std::string_view option, std::optional<std::string>& slot,
                                   std::string_view value) {
  // Looks at whether the slot is filled, not at its text, so an empty value such as "--case=" also
  // counts as the first one.
  if (slot) {
    return std::string(option) + " given twice";
  }
  slot = std::string(value);
  return std::nullopt;
}

// Stores one option in `line`. The caller has already checked that the option is in kOptions,
// belongs to line.command and has a value if it takes one; for a flag `value` is empty and unused.
// Values are copied into strings, so `line` does not depend on the arguments afterwards.
std::optional<std::string> ApplyOption(std::string_view name, std::string_view value,
                                       CommandLine& line) {
  if (name == "--case") {
    return SetOnce(name, line.caseFile, value);
  }
  if (name == "--ground") {
    return SetOnce(name, line.groundFile, value);
  }
  if (name == "--set") {
    // Repeats are meant here and their order is kept, since a later setting is applied after an
    // earlier one.
    line.settings.emplace_back(value);
  } else if (name == "--vary") {
    line.varies.emplace_back(value);
  } else if (name == "--format") {
    // An empty format can stand for "not given" because OneOf refuses an empty value, so nothing
    // empty is ever stored below.
    if (!line.format.empty()) {
      return "--format given twice";
    }
    // The words allowed depend on the command, which is settled before any option is read. The
    // last list serves solve, optimize and slope; a sweep never gets here, as its bit is missing
    // from the --format row.
    auto error = line.command == Command::kCheck
                     ? OneOf(name, value, {"report", "json", "standard"})
                 : line.command == Command::kBatch ? OneOf(name, value, {"json", "csv"})
                                                   : OneOf(name, value, {"text", "json"});
    if (error) {
      return error;
    }
    line.format = value;
  } else if (name == "--encoding") {
    if (auto error = OneOf(name, value, {"utf-8", "gb18030"})) {
      return error;
    }
    line.encoding = value;
  } else if (name == "--sketch") {
    return SetOnce(name, line.sketchFile, value);
  } else if (name == "--panel") {
    return SetOnce(name, line.panel, value);
  } else if (name == "--standard") {
    line.standard = true;
  } else if (name == "--no-standard") {
    line.noStandard = true;
  } else if (name == "--for") {
    return SetOnce(name, line.solveFor, value);
  } else if (name == "--range") {
    return SetOnce(name, line.solveRange, value);
  } else if (name == "--model") {
    return SetOnce(name, line.slopeModel, value);
  } else if (name == "--jobs") {
    return SetOnce(name, line.jobs, value);
  }
  return std::nullopt;
}

// What the options say together, once all are read.
std::optional<std::string> CheckCombination(const CommandLine& line) {
  // A stream can be read only once, so two readers of standard input would leave one of them with
  // nothing. An option that was not given is an empty optional and never equals "-".
  if (line.caseFile == "-" && line.groundFile == "-") {
    return "standard input can hold the --case file or the --ground file, not both";
  }
  switch (line.command) {
    case Command::kCheck:
      // An empty format means the report and passes; only an explicit json clashes with another
      // encoding.
      if (line.encoding != "utf-8" && line.format == "json") {
        return "--encoding " + line.encoding + " applies to the report and the standard text; " +
               "json is UTF-8";
      }
      // True when exactly one of the two was given; both together or neither is fine.
      if (line.sketchFile.has_value() != line.panel.has_value()) {
        return line.sketchFile ? "--sketch needs --panel WxH" : "--panel needs --sketch FILE.png";
      }
      break;
    case Command::kSweep:
      if (line.varies.empty()) {
        return "sweep: --vary is required" + SeeHelp();
      }
      break;
    case Command::kBatch:
      // A batch without FILE reads standard input, so value_or makes a missing name compare like
      // "-". "batch --case -" is therefore refused, while "batch rows.jsonl --case -" is accepted.
      if (line.caseFile == "-" && line.batchInput.value_or("-") == "-") {
        return "batch: standard input can hold the batch or the --case file, not both";
      }
      if (line.groundFile == "-" && line.batchInput.value_or("-") == "-") {
        return "batch: standard input can hold the batch or the --ground file, not both";
      }
      break;
    case Command::kOptimize:
      if (line.varies.empty()) {
        return "optimize: --vary is required" + SeeHelp();
      }
      break;
    case Command::kSolve:
      // Names one missing option at a time: with both absent the message asks for --for, and
      // --range is asked for once --for is there.
      if (!line.solveFor || !line.solveRange) {
        return std::string("solve: ") + (line.solveFor ? "--range" : "--for") + " is required" +
               SeeHelp();
      }
      break;
    case Command::kSlope:
      if (!line.slopeModel) {
        return "slope: --model is required" + SeeHelp();
      }
      break;
    // ParseCommandLine returns before this check for these two; they are listed so that the switch
    // covers every enumerator without a default.
    case Command::kHelp:
    case Command::kVersion:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseCommandLine(std::span<const std::string_view> args,
                                            CommandLine& line) {
  // Clears whatever an earlier parse left, so that the "given twice" checks and the defaults start
  // afresh.
  line = CommandLine{};
  std::size_t next = 0;
  if (!args.empty()) {
    // Only the very first argument can choose the command; without a command word there, the
    // command stays kCheck and the main loop starts at that same argument.
    if (const auto command = FindCommand(args[0])) {
      line.command = *command;
      next = 1;
    }
  }
  // --help and --version win over everything else, wherever they stand.
  for (const std::string_view arg : args) {
    // After "--" the words are plain arguments, so a file named "--help" can still be given to a
    // batch.
    if (arg == "--") {
      break;
    }
    // This scan does not know which words are values, so "--case --help" shows the help too. It
    // runs before any option is checked, so a mistake elsewhere on the line cannot hide the help.
    if (arg == "--help" || arg == "-h") {
      line.command = Command::kHelp;
      return std::nullopt;
    }
    if (arg == "--version") {
      line.command = Command::kVersion;
      return std::nullopt;
    }
  }

  bool optionsEnded = false;
  std::string_view firstOption;
  for (; next < args.size(); ++next) {
    const std::string_view arg = args[next];
    // A lone "-" is an argument, not an option: it names standard input as the batch's file.
    if (optionsEnded || !arg.starts_with("-") || arg == "-") {
      // A command word in a later place is most likely a misplaced command, so it gets its own
      // message: "--set B3=1200 sweep" yields "--set before sweep: the word sweep comes first, its
      // options after it". A batch file that really has such a name can be given as "batch --
      // sweep".
      if (FindCommand(arg) && !optionsEnded) {
        std::string message(firstOption.empty() ? "an argument" : firstOption);
        message += " before ";
        message += arg;
        message += ": the word ";
        message += arg;
        message += " comes first, its options after it";
        return message;
      }
      // The first plain argument of a batch is its FILE; a second one, or any with another
      // command, falls through to the error below.
      if (line.command == Command::kBatch && !line.batchInput) {
        line.batchInput = std::string(arg);
        continue;
      }
      return "unexpected argument " + core::Quoted(arg) + SeeHelp();
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const auto [name, attached] = SplitOption(arg);
    // Kept only for the misplaced-command message above; -j shows up there as --jobs.
    if (firstOption.empty()) {
      firstOption = name;
    }
    const OptionRule* rule = FindOption(name);
    if (rule == nullptr) {
      return "unknown option " + core::Quoted(name) + SeeHelp();
    }
    // For example, --vary carries sweep and optimize, 2 | 16 = 18; for a batch, 18 & 4 is 0 and
    // the option is refused. Being apart from the unknown-option case, this message can tell the
    // user which command was in force.
    if ((rule->commands & Bit(line.command)) == 0) {
      return std::string(name) + " is not an option of " + std::string(CommandName(line.command)) +
             SeeHelp();
    }
    std::string_view value;
    if (!rule->takesValue) {
      // Refuses "--standard=yes" rather than dropping the "yes" unseen.
      if (attached) {
        return std::string(name) + " takes no value";
      }
    } else if (attached) {
      value = *attached;
    } else if (next + 1 < args.size()) {
      // Takes the next argument whatever it looks like, so "--case -" works, and so does a value
      // that begins with a minus sign. Advancing `next` keeps the loop from reading the value
      // again as an argument.
      value = args[++next];
    } else {
      return std::string(name) + " needs a value" + SeeHelp();
    }
    if (auto error = ApplyOption(name, value, line)) {
      return error;
    }
  }
  // Needs every option in place: --panel may come before --sketch, and a batch's FILE after
  // --case.
  return CheckCombination(line);
}

std::string VersionText() { return std::string("wallcheck-cli ") + core::kFullVersion + "\n"; }

// Joins two fixed pieces around the field list. The fields come from the core tables, so a new
// field appears by itself, but options, limits and defaults are written out by hand and must be
// kept in step with kOptions and the code that enforces them.
std::string HelpText() {
  std::string text =
      "Usage: wallcheck-cli [OPTION]...\n"
      "  or:  wallcheck-cli sweep --vary NAME=FROM:TO:STEP... [OPTION]...\n"
      "  or:  wallcheck-cli batch [FILE] [OPTION]...\n"
      "  or:  wallcheck-cli solve --for NAME --range FROM:TO [OPTION]...\n"
      "  or:  wallcheck-cli optimize --vary NAME=FROM:TO[:STEP]... [OPTION]...\n"
      "  or:  wallcheck-cli slope --model FILE [--format text|json]\n"
      "Checks a gravity retaining wall: the report of the desktop program, its values\n"
      "as JSON, the GB 50007-2011 standard check, CSV sweeps over ranges of the\n"
      "input, batches of cases as JSON Lines, the smallest passing value of one\n"
      "field and the least passing section over several; and, on its own, the\n"
      "critical slip circle of a slope. Every command but slope starts from the\n"
      "built-in defaults, applies the case file and the ground file, then every\n"
      "--set in the order given.\n"
      "\n"
      "Options:\n"
      "  --case FILE          JSON case file applied to the defaults: a file, a named\n"
      "                       pipe, /dev/stdin or <(...); - reads standard input\n"
      "  --ground FILE        the ground behind the wall, JSON, in place of the case\n"
      "                       file's: {\"surface\": [[0, 0], [x, y], ...], \"strips\":\n"
      "                       [{\"q\": .., \"from\": .., \"to\": ..}, ...], \"lines\":\n"
      "                       [{\"P\": .., \"at\": ..}, ...], \"rockFace\": {\"angle\":\n"
      "                       .., \"delta\": ..}}, m from where the fill meets the back;\n"
      "                       - reads standard input\n"
      "  --set NAME=VALUE     one field, applied after the case file; repeatable\n"
      "  --format FORMAT      report (default): the report as the desktop program\n"
      "                       shows it; json: the input, every working value, the\n"
      "                       verdicts and the standard check; standard: the standard\n"
      "                       check's working\n"
      "  --encoding ENCODING  utf-8 (default) or gb18030 (code page 936), for the\n"
      "                       report and the standard check's working\n"
      "  --sketch FILE.png    also write the section sketch as a PNG file\n"
      "  --panel WxH          sketch panel in pixels, 1 to 10000 each, with --sketch\n"
      "  -h, --help           show this text\n"
      "  --version            show the version\n"
      "\n"
      "Commands:\n"
      "  sweep                one CSV row per combination of the varied fields: the\n"
      "                       varied values, Kt, Ks, e/b, Pkmax, Pkmin, fa and the\n"
      "                       three verdicts as 1 or 0\n"
      "    --vary NAME=FROM:TO:STEP\n"
      "                       FROM, FROM+STEP, ... up to TO (within STEP/1000);\n"
      "                       repeatable, the last one turning fastest; at most\n"
      "                       10000000 rows\n"
      "    --standard         add the standard check's std_Kt, std_Ks, std_e/B\n"
      "                       (|e|/B), std_ok (every check of every situation and\n"
      "                       the overall stability), the earthquake's std_Kt_E,\n"
      "                       std_Ks_E, std_body_ok (the wall body's strength) and\n"
      "                       std_F (the overall stability's static factor; its\n"
      "                       slip circles, searched from the row before, take\n"
      "                       about half a millisecond a row)\n"
      "  batch                JSON Lines from FILE (standard input when FILE is - or\n"
      "                       left out), one case per line, flat or grouped, applied\n"
      "                       over the defaults, --case and --set. One line out per\n"
      "                       line in, in order: {\"line\": N, \"values\": {...},\n"
      "                       \"checks\": {...}, \"standard\": {...}}, or {\"line\": N,\n"
      "                       \"error\": \"...\"} for a bad line, which does not stop\n"
      "                       the batch. A line may hold up to 1048576 bytes.\n"
      "    --format json|csv  json (default), or CSV: line, the sweep's columns, the\n"
      "                       standard check's and error\n"
      "    --no-standard      leave the standard check out\n"
      "    -j, --jobs N       answer the lines on N threads, 1 to 256 (default: one\n"
      "                       a core); the output is the same whatever N\n"
      "  solve                the smallest value of one field in a range at which all\n"
      "                       checks pass, found by a scan of 1000 steps and\n"
      "                       bisection to 1e-6 of the range; says so when the checks\n"
      "                       pass and fail more than once across the range\n"
      "    --for NAME         the field to solve for\n"
      "    --range FROM:TO    the range, in either order\n"
      "    --standard         every check of the standard check's situations and\n"
      "                       the slip-circle overall stability, not the report's\n"
      "                       three (about a second for the whole scan)\n"
      "    --format text|json\n"
      "                       text (default), or the json of the passing case with a\n"
      "                       \"solve\" object\n"
      "  optimize             the least section (its area, the wall's volume per\n"
      "                       metre) on the lattice of the varied fields that passes\n"
      "                       every check of the standard check's situations and\n"
      "                       the overall stability (the report's three take no\n"
      "                       part): the design, its area, the saving against the\n"
      "                       case's own section, the active checks (those failing\n"
      "                       one step away in one field) and whether the optimum\n"
      "                       is proved. A lattice of up to 1000000 points (of one\n"
      "                       or two fields always) is searched point by point in\n"
      "                       order of area; a larger one by a coarse grid and\n"
      "                       descents, then point by point below the best area\n"
      "                       found where up to 1000000 points lie: proved; beyond\n"
      "                       that a local optimum\n"
      "    --vary NAME=FROM:TO[:STEP]\n"
      "                       FROM, FROM+STEP, ... up to TO in the field's units\n"
      "                       (mm for B1); STEP by default 50 for a length in mm,\n"
      "                       0.05 for one in m, ten display steps otherwise;\n"
      "                       repeatable, up to 8 fields of up to 10000 steps each,\n"
      "                       one or two fields up to 1000000 points\n"
      "    -j, --jobs N       judge the points on N threads, 1 to 256 (default: one\n"
      "                       a core); the result is the same whatever N\n"
      "    --format text|json\n"
      "                       text (default), or json: an \"optimize\" object and,\n"
      "                       when a design is found, its \"input\" and \"standard\"\n"
      "                       as --format json gives them\n"
      "  slope                the slip circle of least safety factor of a slope model,\n"
      "                       by simplified Bishop: F, the circle, where it enters\n"
      "                       and leaves the ground, the circles tried\n"
      "    --model FILE       the slope model, JSON: {\"format\": \"wallcheck-slope\",\n"
      "                       \"version\": 1, \"surface\": [[x, y], ...], \"layers\":\n"
      "                       [{\"c\": .., \"phi\": .., \"gamma\": .., \"bottom\":\n"
      "                       [[x, y], ...]}, ...], \"water\": [[x, y], ...], ...};\n"
      "                       - reads standard input\n"
      "    --format text|json text (default) or json\n"
      "Every command but slope takes --case, --ground and --set as well.\n"
      "\n"
      "Fields (NAME):\n";
  // Continues directly under the "Fields (NAME):" heading that ends the text so far.
  AppendFieldList(text);
  text +=
      "\n"
      "A case file is JSON: {\"B3\": 1200, ...} or {\"WallSection\": {\"B3\": 1200}, ...}.\n"
      "\n"
      "Exit status:\n"
      "  0  done\n"
      "  1  output or system failure (cannot write, out of memory); nothing is left\n"
      "     half-written\n"
      "  2  bad input: one line on standard error; nothing is written\n"
      "     (a batch: some lines were bad; the others were written)\n"
      "  3  solve: no value in the range passes; optimize: no point of the lattice\n"
      "     found that passes (the message names the checks failing at the nearest);\n"
      "     slope: no slip circle found\n";
  return text;
}

}  // namespace wallcheck::cli
