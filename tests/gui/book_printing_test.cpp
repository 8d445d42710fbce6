#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "core/files/case_file.h"
#include "core/model/wall_state.h"
#include "gui/book/calculation_book.h"
#include "gui/book/pdf_text_map.h"
#include "gui/dialog_metrics.h"
#include "gui/files/case_document.h"
#include "gui/forms/project_dialog.h"
#include "gui/qt_text.h"
#include "gui/wall_dialog.h"
#include "modal_driver.h"
#include "pdf_tools.h"

using namespace wallcheck::core;
using namespace wallcheck::gui;
using namespace wallcheck::test;

namespace {

const BookTitle kTitle{QStringLiteral("wall.json"), QDate(2024, 5, 1)};

QString Saved(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  QString path = dir.filePath(QString::fromLatin1(name));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    return {};
  }
  return path;
}

// A PDF as QPdfWriter writes it, with the given text in the book's faces.
QByteArray QtPdf(const QString& text) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    int y = 1000;
    for (QFont font : {HeitiFont(12), ReportFont(12)}) {
      font.setStyleStrategy(QFont::PreferNoShaping);
      painter.setFont(font);
      painter.drawText(1000, y, text);
      y += 1000;
    }
  }
  return buffer.data();
}

// The text of a book as pdftotext reads it in drawing order, each line with
// its runs of blanks made one and its ends trimmed, empty lines and the
// title block of every page left out: a blank the book did not draw shows
// here.
QStringList RawTextLines(const QString& pdf) {
  const Ran ran = RunProgram("pdftotext", {"-raw", pdf, "-"});
  QStringList lines;
  for (const QString& line : QString::fromUtf8(ran.out).split('\n')) {
    const QString simple = line.simplified();
    const bool titleBlock = simple == "挡土墙计算书" || simple.startsWith("文件：") ||
                            simple.startsWith("日期：") || simple.startsWith("wallcheck ");
    if (!simple.isEmpty() && !titleBlock) {
      lines << simple;
    }
  }
  return lines;
}

// The same of a CR LF text.
QStringList Simplified(std::string_view text) {
  QStringList lines;
  for (const std::string_view line : TextLines(text)) {
    const QString simple = QString::fromUtf8(line.data(), qsizetype(line.size())).simplified();
    if (!simple.isEmpty()) {
      lines << simple;
    }
  }
  return lines;
}

// The book of a case as a PDF file in `dir`, its path.
QString BookFile(const QTemporaryDir& dir, const char* name, const DesignCase& designCase,
                 const BookTitle& title = kTitle) {
  return Saved(dir, name, CalculationBookPdf(BuildCalculationBook(designCase), title));
}

// Every in-use entry of the cross-reference table points at its object.
QString XrefFault(const QByteArray& pdf) {
  const qsizetype startxref = pdf.lastIndexOf("startxref");
  const qsizetype xref = pdf.mid(startxref + 10).trimmed().split('\n').front().toLongLong();
  const QList<QByteArray> lines = pdf.mid(xref).split('\n');
  if (lines.value(0) != "xref") {
    return "no xref at " + QString::number(xref);
  }
  const int count = lines.value(1).split(' ').value(1).toInt();
  for (int i = 1; i < count; ++i) {
    const QByteArray entry = lines.value(i + 2);
    const qsizetype offset = entry.left(10).toLongLong();
    if (entry.contains(" n") && !pdf.mid(offset).startsWith(QByteArray::number(i) + " 0 obj")) {
      return QStringLiteral("object %1 not at %2").arg(i).arg(offset);
    }
  }
  return {};
}

}  // namespace

class BookPrintingTest : public QObject {
  Q_OBJECT

 private slots:
  // Radicals and tabs in Qt's text maps become the characters drawn, and
  // the file stays whole for a reader.
  void textMapNamesTheCharactersDrawn() {
    QTemporaryDir dir;
    const QString drawn = QStringLiteral("挡土墙 第 2 页 满足 力 长 高");
    const QByteArray repaired = RepairPdfTextMap(QtPdf(drawn));
    QCOMPARE(XrefFault(repaired), QString());
    const QString path = Saved(dir, "repaired.pdf", repaired);
    const QStringList lines = PdfTextLines(path);
    QString expected = drawn;
    expected.remove(' ');
    QCOMPARE(lines.count(expected), 2);
    QVERIFY(RunProgram("pdfinfo", {path}).err.isEmpty());

    QCOMPARE(DrawnCharacter(u'\t'), u' ');
    QCOMPARE(DrawnCharacter(u'A'), u'A');
    QCOMPARE(DrawnCharacter(u'土'), u'土');
    QCOMPARE(DrawnCharacter(0x2F1F), u'土');  // KANGXI RADICAL EARTH
    QCOMPARE(DrawnCharacter(0x2EDA), u'页');  // CJK RADICAL C-SIMPLIFIED LEAF
  }

  void textMapLeavesOtherFilesAlone_data() {
    const QByteArray pdf = QtPdf(QStringLiteral("土"));
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a PDF") << QByteArray("startxref\n12\n%%EOF\n");
    QTest::newRow("cut in half") << pdf.left(pdf.size() / 2);
    QTest::newRow("no cross-reference table") << QByteArray(pdf).replace("xref\n0 ", "xref\n1 ");
    QTest::newRow("map of another length")
        << QByteArray(pdf).replace(" >>\nstream\n/CIDInit", "0 >>\nstream\n/CIDInit");
    QTest::newRow("map in another layout")
        << QByteArray(pdf).replace("beginbfrange", "beginbfrangex");
  }
  void textMapLeavesOtherFilesAlone() {
    QFETCH(QByteArray, input);
    QCOMPARE(RepairPdfTextMap(input), input);
    // And a map with nothing to change is left byte for byte.
    const QByteArray pdf = QtPdf(QStringLiteral("abc"));
    QCOMPARE(RepairPdfTextMap(pdf, [](char16_t code) { return code; }), pdf);
  }

  // The standard check's tables by situation, its notes and its working,
  // when the check applies.
  void bookPrintsTheStandardCheck() {
    CalculationBook book = BuildCalculationBook(DesignCase{});
    book.standard.applicable = true;
    book.standard.notes = {"地下水以下按饱和重度计。"};
    book.standardTables = {
        {"静力工况", {{"Kt", "2.500", ""}, {"Ea", "180.250", "kN/m"}, {"α", "72.450", "°"}}},
        {"地震工况", {{"pkmax", "∞", "kPa"}}}};
    book.standardText = "复核过程\r\nKs=1.100\r\n";
    QTemporaryDir dir;
    const QString path = Saved(dir, "standard.pdf", CalculationBookPdf(book, kTitle));
    const QStringList lines = PdfTextLines(path);
    const QString text = lines.join('|');
    QVERIFY(lines.contains("Kt2.500Ea180.250kN/mα72.450°"));
    QVERIFY(lines.contains("pkmax∞kPa"));
    QVERIFY(lines.contains("·地下水以下按饱和重度计。"));
    QCOMPARE(FirstMissingLine(lines, {"四、规范复核（GB 50007-2011）", "静力工况", "地震工况",
                                      "计算过程", "复核过程", "Ks=1.100"}),
             QString());
    QVERIFY(text.contains("日期：2024-05-01"));
  }

  // 一、结论 comes first, on the first page under the cover: a row for each
  // check with its value, requirement, verdict and clause, then the overall
  // line. The defaults pass by the standard check, which governs, though the
  // report in the appendix finds Ks < 1.3; a poorer base friction fails.
  void conclusionComesFirst_data() {
    QTest::addColumn<double>("mu");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("passing")
        << 0.3
        << QStringList{
               "一、结论",
               "工况验算项目计算值要求结论依据",
               "静力工况抗倾覆稳定性Kt=10.571Kt≥Ktm=1.600满足GB50007-20116.7.5-2",
               "静力工况抗滑移稳定性Ks=1.782Ks≥Ksm=1.300满足GB50007-20116.7.5-1",
               "结论：满足（GB50007-2011规范复核，各项验算均满足）",
               "二、输入数据",
           };
    QTest::newRow("failing")
        << 0.2
        << QStringList{
               "一、结论",
               "静力工况抗滑移稳定性Ks=1.188Ks≥Ksm=1.300不满足GB50007-20116.7.5-1",
               "结论：不满足（静力工况抗滑移稳定性不满足GB50007-20116.7.5-1）",
               "二、输入数据",
           };
  }
  void conclusionComesFirst() {
    QFETCH(double, mu);
    QFETCH(QStringList, expected);
    DesignCase designCase;
    designCase.calcParams.mu = mu;
    QTemporaryDir dir;
    const QStringList first = PdfTextLines(BookFile(dir, "book.pdf", designCase), 1);
    QCOMPARE(FirstMissingLine(first, expected), QString());
    // The report's own verdict is in the appendix, after the conclusion.
    const QStringList all = PdfTextLines(dir.filePath("book.pdf"));
    QCOMPARE(FirstMissingLine(all, {expected[expected.size() - 2], "附录原程序算法报告（供对照）",
                                    "Ks<1.300,抗滑移稳定性不满足."}),
             QString());
  }

  // The appendix holds the report line for line as the main window shows it,
  // after the sentence that sets it aside; and a formula line copies as it
  // is drawn, with no blank around its Greek letters.
  void appendixHoldsTheReportAsDrawn() {
    const CalculationBook book = BuildCalculationBook(DesignCase{});
    QTemporaryDir dir;
    const QStringList lines = RawTextLines(BookFile(dir, "book.pdf", DesignCase{}));
    const qsizetype appendix = lines.indexOf(ToQString(kAppendixTitle));
    QVERIFY2(appendix > 0, qPrintable(lines.join('\n').right(2000)));
    QVERIFY(
        lines[appendix + 1].startsWith("本附录为原程序算法的计算报告，按原程序方法计算，仅供对照"));
    const QStringList report = Simplified(book.reportText);
    const qsizetype start = lines.indexOf(report.front(), appendix);
    QVERIFY(start > appendix);
    QCOMPARE(lines.mid(start, report.size()), report);
    QCOMPARE(lines.mid(start).size(), report.size());  // the book ends with it

    QVERIFY(lines.contains("Eax=Ea*sin(α-δ)=194.935 kN/m"));
    QVERIFY(lines.contains("Kq=1+2q/(γh)*sinα*cosβ/sin(α+β)=1.000"));
    QVERIFY(lines.contains("重度(γ)/粘聚力(c)/内摩擦角(ψ)/干重度(γd)/孔隙率e(%)/孔隙比"));
    // The standard check's working, on the same columns.
    qsizetype at = 0;
    for (const QString& line : Simplified(book.standardText)) {
      at = lines.indexOf(line, at);
      QVERIFY2(at >= 0, qPrintable(line));
    }
  }

  // The cover names the project and who signs it; the drawing gives whole
  // mm and the groundwater's level.
  void coverAndDrawing() {
    DesignCase designCase;
    designCase.project = {"滨江路挡土墙", "2024-ZJ-017", "张三", "李四", "王五"};
    designCase.wallSection.H4 = 2616.666666666667;
    QTemporaryDir dir;
    const QString path = BookFile(dir, "book.pdf", designCase);
    const QStringList first = PdfTextLines(path, 1);
    QCOMPARE(FirstMissingLine(first, {"工程名称滨江路挡土墙", "工程编号2024-ZJ-017日期2024-05-01",
                                      "计算张三校对李四审核王五", "一、结论"}),
             QString());
    const QStringList all = PdfTextLines(path);
    QVERIFY(all.contains("H4=2617"));
    QVERIFY(!all.contains("H4=2616.66666666667"));
    QVERIFY(all.contains("地下水位-0.5m"));

    designCase.fillSoil.groundwaterLevel = -6;  // below the heel
    QVERIFY(!PdfTextLines(BookFile(dir, "dry.pdf", designCase)).join('|').contains("地下水位-"));
  }

  // 计算书信息 in the 文件 menu edits the cover; saving the form changes the
  // case, so the design file is marked, and the file and the book carry it.
  void projectFormMarksTheFile() {
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("settings"));
    const QString file = Saved(dir, "wall.json", QByteArray::fromStdString(WriteCaseFile({})));
    WallState state;
    CWallDlg window(state);
    window.show();
    QVERIFY(window.OpenFile(file));
    QVERIFY(!window.isWindowModified());
    QAction* item = window.findChild<QAction*>("projectInfoAction");
    QVERIFY(item != nullptr);

    ModalStep fill([](QWidget* modal) {
      QCOMPARE(modal->windowTitle(), QStringLiteral("计算书信息"));
      modal->findChild<QLineEdit*>("project_name")->setText(QStringLiteral(" 滨江路\n挡墙 "));
      modal->findChild<QLineEdit*>("project_checker")->setText(QStringLiteral("李四"));
      QCOMPARE(modal->findChild<QLineEdit*>("project_number")->maxLength(), 200);
      modal->findChild<QPushButton*>("okButton")->click();
    });
    item->trigger();
    QVERIFY(fill.ran());
    WALLCHECK_RETURN_IF_FAILED();
    QCOMPARE(state.designCase().project.name, std::string("滨江路 挡墙"));
    QCOMPARE(state.designCase().project.checker, std::string("李四"));
    QVERIFY(window.isWindowModified());

    ModalStep cancel([](QWidget* modal) {
      modal->findChild<QLineEdit*>("project_name")->setText(QStringLiteral("别的"));
      qobject_cast<QDialog*>(modal)->reject();
    });
    item->trigger();
    QCOMPARE(state.designCase().project.name, std::string("滨江路 挡墙"));

    QVERIFY(window.SaveFile(file));
    QVERIFY(!window.isWindowModified());
    DesignCase read;
    QVERIFY(!LoadCaseFile(file.toStdString(), read));
    QCOMPARE(read.project.checker, std::string("李四"));
    QVERIFY(window.ExportBook(dir.filePath("book.pdf")));
    QCOMPARE(FirstMissingLine(PdfTextLines(dir.filePath("book.pdf"), 1),
                              {"工程名称滨江路挡墙", "计算校对李四审核"}),
             QString());

    // A cover the file cannot hold is refused in Chinese, with its place.
    const struct {
      const char* file;
      const char* problem;
    } refusals[] = {
        {R"({"Project": {"name": 5}})",
         "第 1 行第 22 列：Project 组的字段 name 应为文本，却是数值 \"5\"。"},
        {R"({"Project": {"name": "a\tb"}})",
         "第 1 行第 22 列：Project 组的字段 name 含有换行、制表符等控制字符，应为一行文本。"},
    };
    for (const auto& refusal : refusals) {
      DesignCase refused;
      const auto error = ParseCaseFile(refusal.file, refused);
      QVERIFY(error.has_value());
      QCOMPARE(DesignFileProblem(*error), QString::fromUtf8(refusal.problem));
    }
  }

  void sectionWithoutShapeIsSaidNotDrawn() {
    DesignCase flat;
    flat.wallSection.H1 = flat.wallSection.H2 = flat.wallSection.H3 = 0;
    flat.wallSection.H4 = flat.wallSection.H5 = 0;
    QTemporaryDir dir;
    const QString path =
        Saved(dir, "flat.pdf", CalculationBookPdf(BuildCalculationBook(flat), kTitle));
    const QStringList lines = PdfTextLines(path);
    QVERIFY(lines.contains("截面尺寸无法按比例绘图（宽度或高度不为正数，或数值无效）。"));
    QVERIFY(lines.contains("....计算结束"));
  }

  // 打印 paints the same pages as the PDF, on the printer's own sheet.
  void printerGetsTheSameBook() {
    QTemporaryDir dir;
    const CalculationBook book = BuildCalculationBook(DesignCase{});
    const QString pdf = Saved(dir, "book.pdf", CalculationBookPdf(book, kTitle));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    const int pages = PaintCalculationBook(book, kTitle, printer);
    QCOMPARE(QString::number(pages), PdfInfo(pdf, "Pages"));
    QCOMPARE(PdfInfo(dir.filePath("printed.pdf"), "Pages"), QString::number(pages));
  }

  // A file name of any length and content stays on its line of the title
  // block.
  void longFileNameIsShortened() {
    QTemporaryDir dir;
    const BookTitle title{QString(300, QChar(u'长')) + QStringLiteral("\x1b.json"), kTitle.date};
    const QString path =
        Saved(dir, "long.pdf", CalculationBookPdf(BuildCalculationBook(DesignCase{}), title));
    const QString first = PdfTextLines(path, 1).join('|');
    QVERIFY2(first.contains("…") && first.contains("文件：长长"), qPrintable(first.left(300)));
    QVERIFY(!first.contains(QChar(0x1b)));
  }
};

QTEST_MAIN(BookPrintingTest)
#include "book_printing_test.moc"
