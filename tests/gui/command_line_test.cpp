#include "gui/command_line.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "core/text/quoted_text.h"
#include "core/version.h"
#include "pdf_tools.h"

using namespace wallcheck::gui;
using namespace wallcheck::test;

namespace {

QStringList GoldenReportLines() {
  QFile file(QStringLiteral(WALLCHECK_TEST_DATA "/default_report.txt"));
  if (!file.open(QIODevice::ReadOnly)) {
    return {"<no golden report>"};
  }
  return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
}

// Files by the bytes of their names, which need not be UTF-8.
void WriteAll(const std::string& path, const QByteArray& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  QVERIFY(fd >= 0);
  QCOMPARE(::write(fd, bytes.constData(), bytes.size()), ssize_t(bytes.size()));
  ::close(fd);
}

QByteArray ReadAll(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    return "<unreadable>";
  }
  QByteArray bytes;
  char chunk[65536];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) {
    bytes.append(chunk, got);
  }
  ::close(fd);
  return bytes;
}

QStringList Names(const QTemporaryDir& dir) {
  return QDir(dir.path())
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

struct Run {
  int exitCode = -1;  // -1: ended by a signal, or killed for taking too long
  int signal = 0;
  QByteArray out;
  QByteArray err;
};

struct Conditions {
  long fileBytes = 0;                    // RLIMIT_FSIZE when not 0
  std::vector<std::string> environment;  // NAME=VALUE, besides the usual
  std::string program = WALLCHECK_PROGRAM;
};

// Runs the program as a script on a server would: its arguments as bytes, no
// display, no platform chosen, no runtime folder, the C locale, SIGXFSZ at
// its default; standard output and error to files.
Run RunWallcheck(const std::vector<std::string>& arguments, const Conditions& limits = {}) {
  QTemporaryDir io;
  const std::string out = QFile::encodeName(io.filePath("out")).toStdString();
  const std::string err = QFile::encodeName(io.filePath("err")).toStdString();
  std::vector<std::string> store = {limits.program};
  store.insert(store.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(store.size() + 1);
  for (std::string& argument : store) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    bool keep = true;
    for (const char* dropped : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=",
                                "XDG_RUNTIME_DIR=", "LANG=", "LC_ALL=", "LANGUAGE="}) {
      keep = keep && !text.starts_with(dropped);
    }
    if (keep) {
      environment.emplace_back(text);
    }
  }
  environment.emplace_back("LC_ALL=C");
  environment.insert(environment.end(), limits.environment.begin(), limits.environment.end());
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& entry : environment) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) {
      _exit(127);
    }
    std::signal(SIGXFSZ, SIG_DFL);
    if (limits.fileBytes > 0) {
      const rlimit limit{rlim_t(limits.fileBytes), rlim_t(limits.fileBytes)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execve(limits.program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  Run run;
  int status = 0;
  for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
    if (waited == 6000) {  // a program that blocks fails the test, not hangs it
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      run.err = "still running after 60 s: killed\n";
      return run;
    }
    usleep(10000);
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

// Exactly one line, valid UTF-8 and printable: escaping leaves it as it is.
bool OnePrintableLine(const QByteArray& err) {
  if (!err.endsWith('\n')) {
    return false;
  }
  const std::string line = err.chopped(1).toStdString();
  return !line.empty() && wallcheck::core::PrintableLine(line) == line;
}

// A device node of the test's own (character device 1, `minor`: 3 null, 7
// full), so that a program that replaced devices would replace this one, not
// the system's. Without the right to make one, the system's own, which such a
// program could not replace either; as root where none can be made, none.
std::optional<std::string> Device(const QTemporaryDir& dir, const char* name, unsigned minor) {
  const std::string path = QFile::encodeName(dir.filePath(name)).toStdString();
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    ::unlink(path.c_str());
  }
  if (::geteuid() == 0) {
    return std::nullopt;
  }
  return minor == 3 ? "/dev/null" : "/dev/full";
}

std::string Local(const QTemporaryDir& dir, const char* name) {
  return QFile::encodeName(dir.filePath(name)).toStdString();
}

}  // namespace

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void parse_data() {
    using Action = CommandLine::Action;
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QByteArray>("caseFile");
    QTest::addColumn<QByteArray>("pdfFile");
    const auto row = [](const char* name, const QByteArrayList& arguments, Action action,
                        const QByteArray& caseFile = {}, const QByteArray& pdfFile = {}) {
      QTest::newRow(name) << arguments << int(action) << caseFile << pdfFile;
    };
    row("no arguments", {}, Action::Window);
    row("a file", {"wall.json"}, Action::Window, "wall.json");
    row("a file not named in UTF-8", {"w\xff\xfe.json"}, Action::Window, "w\xff\xfe.json");
    row("a file named like an option", {"--", "--pdf"}, Action::Window, "--pdf");
    row("Qt's own options", {"-style", "fusion", "--platform=offscreen", "-reverse", "w.json"},
        Action::Window, "w.json");
    row("two files", {"a.json", "b.json"}, Action::Refuse);
    row("pdf", {"--pdf", "out.pdf", "case.json"}, Action::Pdf, "case.json", "out.pdf");
    row("pdf with =", {"--pdf=out.pdf", "case.json"}, Action::Pdf, "case.json", "out.pdf");
    row("pdf with one dash", {"-pdf", "o\xff.pdf", "c\xff.json"}, Action::Pdf, "c\xff.json",
        "o\xff.pdf");
    row("case first", {"case.json", "--pdf", "out.pdf"}, Action::Pdf, "case.json", "out.pdf");
    row("pdf without a case", {"--pdf", "out.pdf"}, Action::Refuse);
    row("pdf without anything", {"--pdf"}, Action::Refuse);
    row("pdf twice", {"--pdf", "a.pdf", "--pdf", "b.pdf", "case.json"}, Action::Refuse);
    row("pdf with its appendix", {"--appendix", "--pdf", "out.pdf", "case.json"}, Action::Pdf,
        "case.json", "out.pdf");
    row("appendix without pdf", {"--appendix", "case.json"}, Action::Refuse);
    row("appendix with a value", {"--pdf", "o.pdf", "c.json", "--appendix=yes"}, Action::Refuse);
    row("help", {"--help"}, Action::Help);
    row("help, one dash", {"-help"}, Action::Help);
    row("h", {"-h"}, Action::Help);
    row("version", {"-v"}, Action::Version);
    row("version, long", {"--version"}, Action::Version);
    row("help with a value", {"--help=x"}, Action::Refuse);
    row("unknown option", {"--frobnicate"}, Action::Refuse);
    row("unknown option before help", {"--frobnicate", "--help"}, Action::Refuse);
  }
  void parse() {
    QFETCH(QByteArrayList, arguments);
    QFETCH(int, action);
    QFETCH(QByteArray, caseFile);
    QFETCH(QByteArray, pdfFile);
    std::vector<const char*> argv{"wallcheck"};
    for (const QByteArray& argument : arguments) {
      argv.push_back(argument.constData());
    }
    const CommandLine line = ParseCommandLine(int(argv.size()), argv.data());
    QCOMPARE(int(line.action), action);
    if (line.action == CommandLine::Action::Refuse) {
      QVERIFY(!line.error.empty());
      QVERIFY(line.error.find('\n') == std::string::npos);
      return;
    }
    QCOMPARE(QByteArray::fromStdString(line.caseFile), caseFile);
    QCOMPARE(QByteArray::fromStdString(line.pdfFile), pdfFile);
    QCOMPARE(line.appendix, arguments.contains("--appendix"));
  }

  // The book of the defaults, written by the program as a script runs it:
  // no display, its pages numbered, every font embedded; with --appendix the
  // report's lines readable as text, character for character, and without
  // it no appendix at all.
  void pdfOfTheDefaults() {
    QTemporaryDir dir;
    const std::string input = Local(dir, "defaults.json");
    const std::string pdf = Local(dir, "book.pdf");
    WriteAll(input, "{}");
    const Run run = RunWallcheck({"--pdf", pdf, input, "--appendix"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err, QByteArray());  // nothing from Qt either
    const QString path = QFile::decodeName(pdf.c_str());

    QCOMPARE(PdfInfo(path, "Page size"), QString("595 x 842 pts (A4)"));
    const int pages = PdfInfo(path, "Pages").toInt();
    QVERIFY2(pages >= 2, qPrintable(PdfInfo(path, "Pages")));
    for (int page = 1; page <= pages; ++page) {
      const QString text = PdfTextLines(path, page).join("");
      QVERIFY2(text.contains(QString("第%1/%2页").arg(page).arg(pages)),
               qPrintable(text.left(200)));
      QVERIFY(text.contains("挡土墙计算书"));
      QVERIFY(text.contains("文件：defaults.json"));
    }

    // pdffonts: name, type (one word or more), encoding, emb, sub, uni,
    // object number, generation; "emb" is fifth from the end.
    const QList<QStringList> fonts = PdfFonts(path);
    QVERIFY(!fonts.isEmpty());
    bool report = false;
    for (const QStringList& font : fonts) {
      QVERIFY2(font.size() >= 8 && font[font.size() - 5] == "yes", qPrintable(font.join(' ')));
      report = report || font.front().contains("NotoSansMonoCJKsc");
    }
    QVERIFY(report);

    const QStringList text = PdfTextLines(path);
    const QString missing = FirstMissingLine(text, GoldenReportLines());
    QVERIFY2(missing.isEmpty(), qPrintable("not in the PDF's text: " + missing));
    QVERIFY(text.contains("一、结论"));
    QVERIFY(text.contains("三、截面简图"));
    // The section alone, at a scale to read its dimensions by.
    QVERIFY(text.contains(
        "图1截面，静力工况主动土压力Ea及其分力与力臂（比例1:50，尺寸单位mm，标高单位m）"));
    QVERIFY(text.contains("附录原程序算法（供对照）"));

    // Without --appendix the book ends with its own chapters.
    const std::string plain = Local(dir, "plain.pdf");
    QCOMPARE(RunWallcheck({"--pdf", plain, input}).exitCode, 0);
    const QString plainText = PdfTextLines(QFile::decodeName(plain.c_str())).join('|');
    QVERIFY(plainText.contains("五、整体稳定"));
    QVERIFY(!plainText.contains("附录原程序算法"));
    QVERIFY(!plainText.contains("....计算结束"));
    QVERIFY(!plainText.contains("Ks<1.300,抗滑移稳定性不满足."));  // the report's own verdict
  }

  // Every refusal is one printable line (whatever bytes the arguments or the
  // file hold), the true reason, and the earlier book left whole.
  void pdfRefusals_data() {
    QTest::addColumn<QByteArrayList>("arguments");  // OUT for the PDF, CASE for the case file
    QTest::addColumn<QByteArray>("caseFile");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("said");
    const auto row = [](const char* name, const QByteArrayList& arguments,
                        const QByteArray& caseFile, int exitCode, const QByteArray& said) {
      QTest::newRow(name) << arguments << caseFile << exitCode << said;
    };
    row("not JSON", {"--pdf", "OUT", "CASE"}, "{\n,}", 2, "line 2, column 1: syntax error");
    row("unknown field", {"--pdf", "OUT", "CASE"}, R"({"H9": 1})", 2,
        "line 1, column 2: unknown field \"H9\"");
    row("control bytes in the file", {"--pdf", "OUT", "CASE"}, "{\"\x1b[2J\xff\": 1}", 2,
        "line 1, column 3: syntax error");
    row("no such case", {"--pdf", "OUT", "missing.json"}, {}, 2,
        "cannot open \"DIR/missing.json\": No such file or directory");
    row("case named with bytes to escape", {"--pdf", "OUT", "m\x1b[31m\n\xff.json"}, {}, 2,
        "\"DIR/m\\u001b[31m\\u000a\\xff.json\": No such file or directory");
    row("case a folder", {"--pdf", "OUT", "."}, {}, 2, "Is a directory");
    row("case over 1 MiB", {"--pdf", "OUT", "CASE"}, "{}" + QByteArray(1 << 20, ' '), 2,
        "cannot read \"DIR/case.json\": larger than 1048576 bytes, not a case file");
    row("no case", {"--pdf", "OUT"}, {}, 2, "--pdf OUT.pdf takes one design file");
    row("unknown option", {"--pdf", "OUT", "CASE", "--\x1b]0;x\x07"}, "{}", 2,
        "unknown option \"--\\u001b]0;x\\u0007\"");
    row("no such folder", {"--pdf", "nowhere/book.pdf", "CASE"}, "{}", 1,
        "cannot write \"DIR/nowhere/book.pdf\": No such file or directory");
    row("book a folder", {"--pdf", ".", "CASE"}, "{}", 1, "cannot write \"DIR/.\": Is a directory");
  }
  void pdfRefusals() {
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArray, caseFile);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, said);
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const std::string pdf = folder + "/book.pdf";
    const std::string input = folder + "/case.json";
    WriteAll(pdf, "an earlier book");
    WriteAll(input, caseFile);
    std::vector<std::string> args;
    for (const QByteArray& argument : arguments) {
      args.push_back(argument == "OUT"          ? pdf
                     : argument == "CASE"       ? input
                     : argument.startsWith("-") ? argument.toStdString()
                                                : folder + "/" + argument.toStdString());
    }
    const Run run = RunWallcheck(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(OnePrintableLine(run.err), run.err.constData());
    QVERIFY2(run.err.startsWith("wallcheck: "), run.err.constData());
    said.replace("DIR", QByteArray::fromStdString(folder));
    QVERIFY2(run.err.contains(said), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QCOMPARE(ReadAll(pdf), QByteArray("an earlier book"));
    QCOMPARE(Names(dir), (QStringList{"book.pdf", "case.json"}));
  }

  // A case file that is a named pipe without a writer, or a device, is
  // refused at once, as the desktop refuses it: nothing blocks.
  void pdfRefusesCasesThatAreNotFiles() {
    QTemporaryDir dir;
    const std::string pipe = Local(dir, "case.json");
    QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
      std::string caseFile;
      QByteArray said;
    } cases[] = {
        {pipe, "not a regular file (a pipe)"},
        {"/dev/zero", "not a regular file (a character device)"},
    };
    for (const auto& c : cases) {
      const Run run = RunWallcheck({"--pdf", Local(dir, "book.pdf"), c.caseFile});
      QCOMPARE(run.exitCode, 2);
      QVERIFY2(OnePrintableLine(run.err) && run.err.contains(c.said), run.err.constData());
    }
    QCOMPARE(Names(dir), QStringList{"case.json"});
  }

  // The names are the bytes given: a name that is not UTF-8 is written and
  // read as it is, not as U+FFFD.
  void pdfKeepsFileNamesAsBytes() {
    QTemporaryDir dir;
    const std::string input = Local(dir, "c") + "\xff.json";
    const std::string pdf = Local(dir, "out") + "\xff.pdf";
    WriteAll(input, "{}");
    const Run run = RunWallcheck({"--pdf", pdf, input});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(ReadAll(pdf).startsWith("%PDF-"));
    struct stat status {};
    QCOMPARE(::stat((Local(dir, "out") + "\xEF\xBF\xBD.pdf").c_str(), &status), -1);
    // QTemporaryDir cannot name these to remove them.
    ::unlink(input.c_str());
    ::unlink(pdf.c_str());
  }

  // A device or named pipe given as the book is written into like any
  // program's output, never replaced by a regular file; /dev/full says why.
  void pdfWritesIntoDevicesAndPipes() {
    QTemporaryDir dir;
    const std::string input = Local(dir, "case.json");
    WriteAll(input, "{}");
    if (const auto null = Device(dir, "null", 3)) {
      const Run run = RunWallcheck({"--pdf", *null, input});
      QVERIFY2(run.exitCode == 0, run.err.constData());
      struct stat status {};
      QVERIFY(::stat(null->c_str(), &status) == 0 && S_ISCHR(status.st_mode));
    }
    if (const auto full = Device(dir, "full", 7)) {
      const Run run = RunWallcheck({"--pdf", *full, input});
      QCOMPARE(run.exitCode, 1);
      QCOMPARE(run.err, QByteArray("wallcheck: cannot write \"") + full->c_str() +
                            "\": No space left on device\n");
      struct stat status {};
      QVERIFY(::stat(full->c_str(), &status) == 0 && S_ISCHR(status.st_mode));
    }
    const std::string pipe = Local(dir, "pipe.pdf");
    QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
    const std::string received = Local(dir, "received.pdf");
    const pid_t reader = fork();
    if (reader == 0) {
      const int from = ::open(pipe.c_str(), O_RDONLY);
      const int to = ::open(received.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      char chunk[65536];
      for (ssize_t got; (got = ::read(from, chunk, sizeof chunk)) > 0;) {
        if (::write(to, chunk, size_t(got)) != got) {
          _exit(1);
        }
      }
      _exit(0);
    }
    const Run run = RunWallcheck({"--pdf", pipe, input});
    int status = 0;
    waitpid(reader, &status, 0);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(ReadAll(received).startsWith("%PDF-"));
    QVERIFY(ReadAll(received).trimmed().endsWith("%%EOF"));
    struct stat pipeStatus {};
    QVERIFY(::stat(pipe.c_str(), &pipeStatus) == 0 && S_ISFIFO(pipeStatus.st_mode));

    // A reader that goes away early: a failed write, not an end by SIGPIPE.
    const pid_t early = fork();
    if (early == 0) {
      const int from = ::open(pipe.c_str(), O_RDONLY);
      char head[5];
      _exit(::read(from, head, sizeof head) > 0 ? 0 : 1);
    }
    const Run cut = RunWallcheck({"--pdf", pipe, input});
    waitpid(early, &status, 0);
    QCOMPARE(cut.signal, 0);
    QCOMPARE(cut.exitCode, 1);
    QCOMPARE(cut.err,
             "wallcheck: cannot write \"" + QByteArray::fromStdString(pipe) + "\": Broken pipe\n");
  }

  // Under a file-size limit the program is not ended by SIGXFSZ: the write
  // fails, status 1 with the reason, the earlier book whole, nothing left.
  void pdfUnderAFileSizeLimit() {
    QTemporaryDir dir;
    const std::string input = Local(dir, "case.json");
    const std::string pdf = Local(dir, "book.pdf");
    WriteAll(input, "{}");
    WriteAll(pdf, "an earlier book");
    Conditions limited;
    limited.fileBytes = 20000;  // a book is ~100 kB
    const Run run = RunWallcheck({"--pdf", pdf, input}, limited);
    QCOMPARE(run.signal, 0);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "wallcheck: cannot write \"" + QByteArray::fromStdString(pdf) +
                          "\": File too large\n");
    QCOMPARE(ReadAll(pdf), QByteArray("an earlier book"));
    QCOMPARE(Names(dir), (QStringList{"book.pdf", "case.json"}));
  }

  // Without a font that has the book's characters (fontconfig configured
  // with none), the book would be pages of empty boxes without text: refused
  // in one line, status 1, before anything is written.
  void pdfRefusedWithoutAFont() {
    QTemporaryDir fonts;
    const std::string config = Local(fonts, "fonts.conf");
    WriteAll(config,
             "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
             "<fontconfig><cachedir>" +
                 QByteArray::fromStdString(Local(fonts, "cache")) + "</cachedir></fontconfig>\n");
    QTemporaryDir dir;
    const std::string input = Local(dir, "case.json");
    const std::string pdf = Local(dir, "book.pdf");
    WriteAll(input, "{}");
    WriteAll(pdf, "an earlier book");
    Conditions noFonts;
    noFonts.environment = {"FONTCONFIG_FILE=" + config};
    const Run run = RunWallcheck({"--pdf", pdf, input}, noFonts);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(OnePrintableLine(run.err), run.err.constData());
    QVERIFY2(run.err.startsWith("wallcheck: no font to set the calculation book's text in: "),
             run.err.constData());
    QCOMPARE(ReadAll(pdf), QByteArray("an earlier book"));
    QCOMPARE(Names(dir), (QStringList{"book.pdf", "case.json"}));
  }

  // --pdf draws offscreen whatever platform Qt is told of: a display's
  // platform without a display, or one that does not exist, in the
  // arguments or the environment.
  void pdfIgnoresTheQtPlatformAsked_data() {
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QByteArray>("environment");
    QTest::newRow("-platform xcb") << QByteArrayList{"-platform", "xcb"} << QByteArray();
    QTest::newRow("-platform nosuch") << QByteArrayList{"-platform", "nosuch"} << QByteArray();
    QTest::newRow("QT_QPA_PLATFORM=xcb") << QByteArrayList{} << QByteArray("QT_QPA_PLATFORM=xcb");
  }
  void pdfIgnoresTheQtPlatformAsked() {
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArray, environment);
    QTemporaryDir dir;
    const std::string input = Local(dir, "case.json");
    const std::string pdf = Local(dir, "book.pdf");
    WriteAll(input, "{}");
    std::vector<std::string> args = {"--pdf", pdf, input};
    for (const QByteArray& argument : arguments) {
      args.push_back(argument.toStdString());
    }
    Conditions conditions;
    if (!environment.isEmpty()) {
      conditions.environment.push_back(environment.toStdString());
    }
    const Run run = RunWallcheck(args, conditions);
    QCOMPARE(run.signal, 0);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(run.err, QByteArray());
    QVERIFY(ReadAll(pdf).startsWith("%PDF-"));
  }

  // A Qt installation without the offscreen platform (here: the program
  // beside a qt.conf that sends Qt to a folder of no plugins) is one line
  // and status 2, not Qt's paragraph and an abort.
  void pdfWithoutTheOffscreenPlatform() {
    QTemporaryDir dir;
    const std::string program = Local(dir, "wallcheck");
    if (::link(WALLCHECK_PROGRAM, program.c_str()) != 0) {
      QVERIFY(QFile::copy(QStringLiteral(WALLCHECK_PROGRAM), QFile::decodeName(program.c_str())));
    }
    WriteAll(Local(dir, "qt.conf"),
             "[Paths]\nPlugins=" + QByteArray::fromStdString(Local(dir, "no-plugins")) + "\n");
    const std::string input = Local(dir, "case.json");
    WriteAll(input, "{}");
    Conditions elsewhere;
    elsewhere.program = program;
    const Run run = RunWallcheck({"--pdf", Local(dir, "book.pdf"), input}, elsewhere);
    QCOMPARE(run.signal, 0);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(OnePrintableLine(run.err), run.err.constData());
    QVERIFY2(run.err.startsWith("wallcheck: cannot start Qt's offscreen platform"),
             run.err.constData());
    QVERIFY(!QFile::exists(dir.filePath("book.pdf")));
  }

  // The help names the options the parser takes; the version is the core's.
  void helpAndVersion() {
    const Run help = RunWallcheck({"--help"});
    QCOMPARE(help.exitCode, 0);
    QCOMPARE(help.err, QByteArray());
    for (const char* usage : {"wallcheck [FILE]", "wallcheck --pdf OUT.pdf CASE.json"}) {
      QVERIFY2(help.out.contains(usage), usage);
    }
    const struct {
      const char* option;
      CommandLine::Action action;
    } options[] = {{"-h", CommandLine::Action::Help},
                   {"--help", CommandLine::Action::Help},
                   {"-v", CommandLine::Action::Version},
                   {"--version", CommandLine::Action::Version}};
    for (const auto& o : options) {
      QVERIFY2(help.out.contains(o.option), o.option);
      const char* argv[] = {"wallcheck", o.option};
      QCOMPARE(int(ParseCommandLine(2, argv).action), int(o.action));
    }
    const Run version = RunWallcheck({"--version"});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("wallcheck ") + wallcheck::core::kFullVersion + "\n");
  }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
