#include "gui/command_line.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The environment of a script on a server: no display, no platform chosen.
QProcessEnvironment Headless() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  environment.remove("QT_QPA_PLATFORM");
  return environment;
}

}  // namespace

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void parse_data() {
    using Action = CommandLine::Action;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("caseFile");
    QTest::addColumn<QString>("pdfFile");
    const auto row = [](const char* name, QStringList arguments, Action action,
                        const char* caseFile = "", const char* pdfFile = "") {
      arguments.prepend("wallcheck");
      QTest::newRow(name) << arguments << int(action) << QString::fromUtf8(caseFile)
                          << QString::fromUtf8(pdfFile);
    };
    row("no arguments", {}, Action::Window);
    row("a file", {"wall.json"}, Action::Window, "wall.json");
    row("a file named like an option", {"--", "--pdf"}, Action::Window, "--pdf");
    row("two files", {"a.json", "b.json"}, Action::Refuse);
    row("pdf", {"--pdf", "out.pdf", "case.json"}, Action::Pdf, "case.json", "out.pdf");
    row("pdf with =", {"--pdf=out.pdf", "case.json"}, Action::Pdf, "case.json", "out.pdf");
    row("case first", {"case.json", "--pdf", "out.pdf"}, Action::Pdf, "case.json", "out.pdf");
    row("pdf without a case", {"--pdf", "out.pdf"}, Action::Refuse);
    row("pdf without anything", {"--pdf"}, Action::Refuse);
    row("pdf twice", {"--pdf", "a.pdf", "--pdf", "b.pdf", "case.json"}, Action::Refuse);
    row("help", {"--help"}, Action::Help);
    row("version", {"-v"}, Action::Version);
    row("unknown option", {"--frobnicate"}, Action::Refuse);
  }
  void parse() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, caseFile);
    QFETCH(QString, pdfFile);
    const CommandLine line = ParseCommandLine(arguments);
    QCOMPARE(int(line.action), action);
    if (line.action == CommandLine::Action::Refuse) {
      QVERIFY(!line.error.isEmpty());
      return;
    }
    QCOMPARE(line.caseFile, caseFile);
    QCOMPARE(line.pdfFile, pdfFile);
  }

  void headlessBeforeQtStarts() {
    const auto headless = [](std::initializer_list<const char*> arguments) {
      std::vector<const char*> argv{"wallcheck"};
      argv.insert(argv.end(), arguments);
      return RunsWithoutWindow(static_cast<int>(argv.size()), argv.data());
    };
    QVERIFY(headless({"--pdf", "o.pdf", "c.json"}));
    QVERIFY(headless({"c.json", "--pdf=o.pdf"}));
    QVERIFY(headless({"--help"}));
    QVERIFY(headless({"-v"}));
    QVERIFY(!headless({}));
    QVERIFY(!headless({"wall.json"}));
    QVERIFY(!headless({"--", "--pdf"}));
    QVERIFY(!headless({"--pdfx"}));
  }

  // The book of the defaults, written by the program as a script runs it:
  // no display, its pages numbered, every font embedded, and the report's
  // lines readable as text, character for character.
  void pdfOfTheDefaults() {
    QTemporaryDir dir;
    const QString input = dir.filePath("defaults.json");
    const QString pdf = dir.filePath("book.pdf");
    WriteAll(input, "{}");
    const Ran ran = RunProgram(WALLCHECK_PROGRAM, {"--pdf", pdf, input}, Headless());
    QVERIFY2(ran.exitCode == 0, ran.err.constData());
    QVERIFY(ran.out.isEmpty());

    QCOMPARE(PdfInfo(pdf, "Page size"), QString("595 x 842 pts (A4)"));
    const int pages = PdfInfo(pdf, "Pages").toInt();
    QVERIFY2(pages >= 2, qPrintable(PdfInfo(pdf, "Pages")));
    for (int page = 1; page <= pages; ++page) {
      const QString text = PdfTextLines(pdf, page).join("");
      QVERIFY2(text.contains(QString("第%1/%2页").arg(page).arg(pages)),
               qPrintable(text.left(200)));
      QVERIFY(text.contains("挡土墙计算书"));
      QVERIFY(text.contains("文件：defaults.json"));
    }

    const QList<QStringList> fonts = PdfFonts(pdf);
    QVERIFY(!fonts.isEmpty());
    bool report = false;
    for (const QStringList& font : fonts) {
      QVERIFY2(font.size() >= 4 && font[font.size() - 5] == "yes", qPrintable(font.join(' ')));
      report = report || font.front().contains("NotoSansMonoCJKsc");
    }
    QVERIFY(report);

    const QStringList text = PdfTextLines(pdf);
    const QString missing = FirstMissingLine(text, GoldenReportLines());
    QVERIFY2(missing.isEmpty(), qPrintable("not in the PDF's text: " + missing));
    QVERIFY(text.contains("一、截面简图"));
    QVERIFY(text.contains("比例1:50（尺寸单位mm）"));
  }

  void pdfRefusals_data() {
    QTest::addColumn<QStringList>("arguments");  // OUT for the PDF, CASE for a case file
    QTest::addColumn<QByteArray>("caseFile");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("not JSON") << QStringList{"--pdf", "OUT", "CASE"} << QByteArray("{\n,}") << 2
                              << "line 2, column 1";
    QTest::newRow("unknown field") << QStringList{"--pdf", "OUT", "CASE"}
                                   << QByteArray(R"({"H9": 1})") << 2 << "unknown field";
    QTest::newRow("no such case") << QStringList{"--pdf", "OUT", "missing.json"} << QByteArray()
                                  << 2 << "missing.json";
    QTest::newRow("no case") << QStringList{"--pdf", "OUT"} << QByteArray() << 2 << "--help";
    QTest::newRow("no such folder") << QStringList{"--pdf", "nowhere/book.pdf", "CASE"}
                                    << QByteArray("{}") << 1 << "cannot write";
  }
  void pdfRefusals() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, caseFile);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("book.pdf");
    const QString input = dir.filePath("case.json");
    WriteAll(pdf, "an earlier book");
    WriteAll(input, caseFile);
    for (QString& argument : arguments) {
      argument = argument == "OUT" ? pdf : argument == "CASE" ? input : dir.filePath(argument);
    }
    arguments.first() = "--pdf";
    const Ran ran = RunProgram(WALLCHECK_PROGRAM, arguments, Headless());
    QCOMPARE(ran.exitCode, exitCode);
    QVERIFY2(ran.err.contains("wallcheck: ") && ran.err.contains(said.toUtf8()),
             ran.err.constData());
    QVERIFY(ran.out.isEmpty());
    QCOMPARE(ReadAll(pdf), QByteArray("an earlier book"));
  }

  void helpAndVersion() {
    const Ran help = RunProgram(WALLCHECK_PROGRAM, {"--help"}, Headless());
    QCOMPARE(help.exitCode, 0);
    QCOMPARE(QString::fromUtf8(help.out), CommandLineHelp());
    const Ran version = RunProgram(WALLCHECK_PROGRAM, {"--version"}, Headless());
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("wallcheck 2.0.0\n"));
  }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
