#pragma once

#include <string>

namespace wallcheck::gui {

// What the program was asked to do:
//   wallcheck [FILE]                      the window, FILE opened at start
//   wallcheck --pdf OUT.pdf CASE.json     the calculation book, no window
//             [--appendix]                with the legacy report as its appendix
//   wallcheck --help | --version
// File names are kept as the bytes given: a name that is not UTF-8 still
// names its file.
struct CommandLine {
  enum class Action {
    Window,
    Pdf,
    Help,
    Version,
    Refuse,
  };
  Action action = Action::Window;
  std::string caseFile;  // the file to open, or the case of the book
  std::string pdfFile;
  bool appendix = false;  // the book's appendix 原程序算法 (--appendix, with --pdf)
  std::string error;      // Refuse: what is wrong, one line
};

// Reads the program's arguments, argv[0] first, before Qt starts. Qt's own
// options (-platform NAME, -style NAME, -reverse, ...) are left to Qt's
// window (--pdf, which has none, drops them); any other option this program does not know is
// refused. Options may be spelt with one dash or two, their value as the next argument or after
// '='.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help.
std::string CommandLineHelp();

// What needs no Qt at all: the help, the version, or the one line refusing
// bad arguments (exit status 2). Returns the exit status, or -1 for an
// action that needs Qt (the window, --pdf).
int AnswerWithoutQt(const CommandLine& line);

// Readies the process for Qt without a display, before it starts: the
// offscreen platform whatever QT_QPA_PLATFORM says, and Qt's own diagnostics
// (a runtime folder not set, say) kept off standard error, where a script
// expects the program's one line; should Qt fail to start even so, one line
// and exit status 2. Returns the argument count to start Qt with: the program's
// name alone, so that Qt's own options (-platform xcb without a display,
// -platform nosuch) cannot choose another platform.
int PrepareRunWithoutWindow();

// Writes the calculation book of the design file `caseFile` (over the
// defaults), with the appendix when `appendix`, to `pdfFile` atomically: a device or named pipe is
// written into, a regular file replaced whole or left as it was. Says what went wrong in one
// printable line on standard error and returns the exit status: 0 done, 1 the PDF could not be made
// (no installed font can set its text) or written, 2 the case file was refused.
int WriteBookFromCommandLine(const std::string& pdfFile, const std::string& caseFile,
                             bool appendix = false);

}  // namespace wallcheck::gui
