/*
 * Turns the argument list into one decision and carries out the decisions that need no window.
 * ParseCommandLine fills a CommandLine; AnswerWithoutQt prints for help, version and refusal, and
 * gives -1 for the two actions that go on to Qt. For the book, PrepareRunWithoutWindow has to run
 * before Qt's application object exists, and WriteBookFromCommandLine then loads, lays out and
 * writes. Failures go through Complain, which hands back the status it was given, so that an error
 * branch is a single return statement.
 */
#include "gui/command_line.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QtGlobal>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "core/book/calculation_book.h"
#include "core/files/atomic_file.h"
#include "core/files/case_file.h"
#include "core/text/quoted_text.h"
#include "core/version.h"
#include "gui/book/calculation_book.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {
namespace {

// CommandLineHelp spells these statuses out by hand, so a change here has to be made in its text
// as well.
constexpr int kExitWriteFailed = 1;
constexpr int kExitBadInput = 2;
// A message quoting a whole megabyte of input is cut short.
constexpr std::size_t kMaxMessageCharacters = 1000;

// One line on standard error, escaped so that whatever bytes it quotes it is
// one line of valid UTF-8 that cannot steer a terminal.
int Complain(std::string_view message, int status) {
  // The result of the write is dropped: with standard error gone there is nowhere left to report
  // to, and the returned status still tells the caller.
  core::WriteAll(STDERR_FILENO,
                 "wallcheck: " + core::PrintableLine(message, kMaxMessageCharacters) + "\n");
  return status;
}

// Qt's own options, which QApplication takes out of the arguments itself.
constexpr std::string_view kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name",          "title",   "qmljsdebugger",
};
// Options that stand alone. The right table matters: an option with a value listed here would
// leave its value behind as a file name, while a flag listed above would swallow the argument
// after it.
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// N is deduced from the table, so an entry can be added without touching a count. The match is
// exact, on a name already stripped of its dashes and of "=value".
template <std::size_t N>
bool Listed(const std::string_view (&names)[N], std::string_view name) {
  for (const std::string_view listed : names) {
    if (listed == name) {
      return true;
    }
  }
  return false;
}

// Starts from a fresh CommandLine, so options read before the error are dropped and the result
// carries nothing but its message.
CommandLine Refused(std::string error) {
  CommandLine line;
  line.action = CommandLine::Action::Refuse;
  line.error = std::move(error);
  return line;
}

// "a/b.json" gives "b.json"; a name without a slash comes back whole, and one ending in a slash
// gives an empty string.
std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Qt's messages in a run without a window: none but a fatal one, which ends
// the program, reaches standard error. One while Qt starts is its platform
// failing (the offscreen platform missing from the installation): said in
// one line, not as Qt's paragraph and an abort.
QtMessageHandler gQtHandler = nullptr;

void KeepQtQuiet(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    return;
  }
  // startingUp() is true until the application object has been constructed, which tells a platform
  // failure from a later fatal message.
  if (QCoreApplication::startingUp()) {
    const std::string reason = message.section(QLatin1Char('\n'), 0, 0).toStdString();
    Complain("cannot start Qt's offscreen platform, on which --pdf draws the book: " + reason,
             kExitBadInput);
    // Returning from the handler would let Qt abort. _Exit also skips destructors and exit
    // handlers, which should not run on a half-constructed Qt.
    std::_Exit(kExitBadInput);
  }
  if (gQtHandler != nullptr) {
    gQtHandler(type, context, message);
  }
}

}  // namespace

// One pass collects flags and file names and the action is picked afterwards, so options and files
// may come in any order. An error inside the loop returns at once and so wins over help: "--help
// --nosuch" is refused.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  bool help = false;
  bool version = false;
  bool pdf = false;
  CommandLine line;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone "-" and an empty argument count as file names. After "--" everything does, which is
    // how a file called "-x.json" can be named.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      files.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
    std::optional<std::string_view> value;
    // The first '=' splits: "--pdf=a=b.pdf" has the value "a=b.pdf". "--pdf=" has an empty value,
    // which differs from having none, so the next argument is not taken for it.
    if (const auto equals = name.find('='); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // Advancing i makes the loop skip the argument taken as the value. A value given after '='
    // comes first and leaves i alone.
    const auto takeValue = [&]() -> std::optional<std::string_view> {
      if (!value && i + 1 < argc) {
        value = argv[++i];
      }
      return value;
    };
    if (name == "pdf") {
      if (pdf) {
        return Refused("--pdf given more than once");
      }
      if (!takeValue()) {
        return Refused("--pdf needs the name of the PDF file: --pdf OUT.pdf CASE.json");
      }
      pdf = true;
      line.pdfFile = std::string(*value);
    } else if (name == "appendix") {
      if (value) {
        return Refused("--appendix takes no value");
      }
      line.appendix = true;
    } else if (name == "h" || name == "help" || name == "v" || name == "version") {
      if (value) {
        return Refused("--" + std::string(name) + " takes no value");
      }
      (name.starts_with('h') ? help : version) = true;
    } else if (Listed(kQtOptionsWithValue, name)) {
      takeValue();  // Qt's, with its value
    } else if (!Listed(kQtFlags, name)) {
      return Refused("unknown option " + core::Quoted(arg) + " (see wallcheck --help)");
    }
  }
  // Help goes before version, and both before --pdf, whose count of files is then not checked.
  if (help) {
    line.action = CommandLine::Action::Help;
  } else if (version) {
    line.action = CommandLine::Action::Version;
  } else if (pdf) {
    if (files.size() != 1) {
      return Refused("--pdf OUT.pdf takes one design file, CASE.json");
    }
    line.action = CommandLine::Action::Pdf;
    line.caseFile = files.front();
  } else if (line.appendix) {
    return Refused("--appendix goes with --pdf: --pdf OUT.pdf CASE.json --appendix");
  } else if (files.size() > 1) {
    return Refused("one design file at a time");
  } else if (files.size() == 1) {
    line.caseFile = files.front();
  }
  // With no file and no option the defaults stand: the window, with an empty caseFile.
  return line;
}

std::string CommandLineHelp() {
  return "Usage: wallcheck [FILE]\n"
         "       wallcheck --pdf OUT.pdf CASE.json [--appendix]\n"
         "\n"
         "Checks a gravity retaining wall: the desktop program, with its report in\n"
         "Chinese and a to-scale sketch of the section.\n"
         "\n"
         "  FILE                  open this design file at start\n"
         "  --pdf OUT.pdf CASE    write the calculation book of the design file CASE\n"
         "                        to OUT.pdf (A4) without showing a window\n"
         "  --appendix            with --pdf: add the appendix 原程序算法, the report of\n"
         "                        the legacy method for comparison (its verdicts do\n"
         "                        not govern)\n"
         "  -h, --help            show this text\n"
         "  -v, --version         show the version\n"
         "\n"
         "A design file is JSON: {\"format\": \"wallcheck-case\", \"version\": 1,\n"
         "\"FillSoil\": {...}, \"WallSection\": {...}, \"CalcParams\": {...}}; fields left\n"
         "out keep their defaults. --pdf needs no display and ignores Qt's options\n"
         "(-platform ...). Exit status of --pdf: 0 written, 1 the PDF could not be\n"
         "made or written (no font for its text, say), 2 bad arguments, a case file\n"
         "refused or Qt's offscreen platform missing.\n";
}

int AnswerWithoutQt(const CommandLine& line) {
  const auto print = [](std::string_view text) {
    if (!core::WriteAll(STDOUT_FILENO, text)) {
      return Complain(std::string("cannot write to standard output: ") + std::strerror(errno),
                      kExitWriteFailed);
    }
    return 0;
  };
  switch (line.action) {
    case CommandLine::Action::Help:
      return print(CommandLineHelp());
    case CommandLine::Action::Version:
      return print(std::string("wallcheck ") + core::kFullVersion + "\n");
    case CommandLine::Action::Refuse:
      return Complain(line.error, kExitBadInput);
    case CommandLine::Action::Pdf:
    case CommandLine::Action::Window:
      // Both are named instead of falling under a default, so that a compiler warning can point
      // out an action added later. The -1 below cannot be mistaken for an exit status used here.
      break;
  }
  return -1;
}

// Both steps must precede the application object: Qt chooses its platform plugin while
// constructing it and reports a failure there through the message handler.
int PrepareRunWithoutWindow() {
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  gQtHandler = qInstallMessageHandler(KeepQtQuiet);
  return 1;
}

// The output file is touched last, so a refused case, a missing font or a failed layout leaves an
// existing PDF as it was. Qt's application object must exist by now, since the book is drawn with
// fonts.
int WriteBookFromCommandLine(const std::string& pdfFile, const std::string& caseFile,
                             bool appendix) {
  core::DesignCase designCase;
  if (auto error = core::LoadCaseFile(caseFile, designCase)) {
    return Complain(core::CaseFileErrorText(*error, core::QuotedInFull(caseFile)), kExitBadInput);
  }
  if (const QString face = UnusableBookFace(); !face.isEmpty()) {
    return Complain("no font to set the calculation book's text in: neither " +
                        core::Quoted(face.toStdString()) +
                        " nor any other installed font has its characters (Debian: fonts-noto-cjk)",
                    kExitWriteFailed);
  }
  const BookTitle title{ToQString(BaseName(caseFile)), QDate::currentDate()};
  const QByteArray pdf =
      CalculationBookPdf(core::BuildCalculationBook(designCase), title, {.appendix = appendix});
  if (pdf.isEmpty()) {
    return Complain("the calculation book could not be laid out", kExitWriteFailed);
  }
  // The length is passed explicitly because PDF data may contain zero bytes. The view borrows from
  // `pdf`, which outlives the call.
  if (auto error = core::WriteFileAtomically(
          pdfFile, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())))) {
    return Complain(core::FileWriteErrorText(*error, core::QuotedInFull(pdfFile)),
                    kExitWriteFailed);
  }
  return 0;
}

}  // namespace wallcheck::gui
