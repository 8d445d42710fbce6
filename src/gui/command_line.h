#pragma once

#include <QString>
#include <QStringList>

namespace wallcheck::gui {

// What the program was asked to do:
//   wallcheck [FILE]                      the window, FILE opened at start
//   wallcheck --pdf OUT.pdf CASE.json     the calculation book, no window
//   wallcheck --help | --version
struct CommandLine {
  enum class Action {
    Window,
    Pdf,
    Help,
    Version,
    Refuse,
  };
  Action action = Action::Window;
  QString caseFile;  // the file to open, or the case of the book
  QString pdfFile;
  QString error;  // Refuse: what is wrong, one line
};

// `arguments` as QCoreApplication::arguments() gives them, the program first.
CommandLine ParseCommandLine(const QStringList& arguments);

// The text of --help.
QString CommandLineHelp();

// Whether the arguments ask for something that shows no window (--pdf,
// --help, --version), so that Qt can be started without a display. Looked
// at before Qt starts; the parse proper comes after.
bool RunsWithoutWindow(int argc, const char* const* argv);

// Writes the calculation book of the design file `caseFile` (over the
// defaults) to `pdfFile` atomically. Says what went wrong on standard error
// and returns the exit status: 0 done, 1 the PDF could not be written, 2 the
// case file was refused.
int WriteBookFromCommandLine(const QString& pdfFile, const QString& caseFile);

}  // namespace wallcheck::gui
