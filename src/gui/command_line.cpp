#include "gui/command_line.h"

#include <QCommandLineParser>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/calculation_book.h"
#include "core/case_file.h"
#include "core/quoted_text.h"
#include "gui/book/calculation_book.h"
#include "gui/files/atomic_file.h"

namespace wallcheck::gui {
namespace {

constexpr int kExitWriteFailed = 1;
constexpr int kExitBadInput = 2;

int Complain(const std::string& message) {
  std::fprintf(stderr, "wallcheck: %s\n", message.c_str());
  return kExitBadInput;
}

// A path as the system names the file, for the core's readers.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption pdf(QStringLiteral("pdf"), QString(), QStringLiteral("OUT.pdf"));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  parser.addOption(pdf);
  parser.addOption(help);
  parser.addOption(version);

  CommandLine line;
  if (!parser.parse(arguments)) {
    line.action = CommandLine::Action::Refuse;
    line.error = parser.errorText();
    return line;
  }
  const QStringList files = parser.positionalArguments();
  if (parser.isSet(help)) {
    line.action = CommandLine::Action::Help;
  } else if (parser.isSet(version)) {
    line.action = CommandLine::Action::Version;
  } else if (parser.isSet(pdf)) {
    line.action = CommandLine::Action::Pdf;
    line.pdfFile = parser.value(pdf);
    if (parser.values(pdf).size() > 1) {
      line.action = CommandLine::Action::Refuse;
      line.error = QStringLiteral("--pdf given more than once");
    } else if (files.size() != 1) {
      line.action = CommandLine::Action::Refuse;
      line.error = QStringLiteral("--pdf OUT.pdf takes one design file, CASE.json");
    } else {
      line.caseFile = files.front();
    }
  } else if (files.size() > 1) {
    line.action = CommandLine::Action::Refuse;
    line.error = QStringLiteral("one design file at a time");
  } else if (files.size() == 1) {
    line.caseFile = files.front();
  }
  return line;
}

QString CommandLineHelp() {
  return QStringLiteral(
      "Usage: wallcheck [FILE]\n"
      "       wallcheck --pdf OUT.pdf CASE.json\n"
      "\n"
      "Checks a gravity retaining wall: the desktop program, with its report in\n"
      "Chinese and a to-scale sketch of the section.\n"
      "\n"
      "  FILE                  open this design file at start\n"
      "  --pdf OUT.pdf CASE    write the calculation book of the design file CASE\n"
      "                        to OUT.pdf (A4) without showing a window\n"
      "  -h, --help            show this text\n"
      "  -v, --version         show the version\n"
      "\n"
      "A design file is JSON: {\"format\": \"wallcheck-case\", \"version\": 1,\n"
      "\"FillSoil\": {...}, \"WallSection\": {...}, \"CalcParams\": {...}}; fields left\n"
      "out keep their defaults. Exit status of --pdf: 0 written, 1 the PDF could\n"
      "not be written, 2 bad arguments or a case file refused.\n");
}

bool RunsWithoutWindow(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--") == 0) {
      break;
    }
    for (const char* option :
         {"--pdf", "-pdf", "--help", "-help", "-h", "--version", "-version", "-v"}) {
      const std::size_t length = std::strlen(option);
      if (std::strncmp(arg, option, length) == 0 && (arg[length] == '\0' || arg[length] == '=')) {
        return true;
      }
    }
  }
  return false;
}

int WriteBookFromCommandLine(const QString& pdfFile, const QString& caseFile) {
  std::string bytes;
  if (auto error = core::ReadFileBytes(LocalPath(caseFile), bytes)) {
    return Complain(*error);
  }
  core::DesignCase designCase;
  if (auto error = core::ReadCaseFile(bytes, designCase)) {
    return Complain(core::Quoted(caseFile.toStdString()) + ": " + *error);
  }
  const BookTitle title{QFileInfo(caseFile).fileName(), QDate::currentDate()};
  const QByteArray pdf = CalculationBookPdf(core::BuildCalculationBook(designCase), title);
  if (pdf.isEmpty()) {
    Complain("the calculation book could not be laid out");
    return kExitWriteFailed;
  }
  if (auto error = WriteFileAtomically(pdfFile, pdf)) {
    Complain("cannot write " + core::Quoted(pdfFile.toStdString()) + ": " + error->toStdString());
    return kExitWriteFailed;
  }
  return 0;
}

}  // namespace wallcheck::gui
