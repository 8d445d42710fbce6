#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "core/files/case_file.h"
#include "core/model/wall_state.h"
#include "core/text/format_number.h"
#include "gui/book/book_typesetting.h"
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
                 const BookContents& contents = {}) {
  return Saved(dir, name, CalculationBookPdf(BuildCalculationBook(designCase), kTitle, contents));
}

// A wall as an engineer checks it on a real job: the water apart from the
// soil, intensity 8, a bearing capacity to meet, the cover filled; in plain
// concrete (wallMaterial 0) or stone masonry (1).
DesignCase JobCase(double wallMaterial) {
  DesignCase designCase;
  designCase.standardCheck.waterMode = 1;
  designCase.standardCheck.seismicIntensity = 8;
  designCase.standardCheck.fak = 180;
  designCase.standardCheck.wallMaterial = wallMaterial;
  designCase.project = {"滨江路挡土墙", "2024-ZJ-017", "张三", "李四", "王五"};
  return designCase;
}

// The lines of a PDF's text as drawn, blanks kept, empty lines left out.
QStringList DrawnLines(const QString& pdf, int page = 0) {
  QStringList arguments{"-raw"};
  if (page > 0) {
    arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
  }
  const Ran ran = RunProgram("pdftotext", arguments << pdf << "-");
  QStringList lines;
  for (const QString& line : QString::fromUtf8(ran.out).split('\n')) {
    if (!line.trimmed().isEmpty()) {
      lines << line.trimmed();
    }
  }
  return lines;
}

// Where a line of the text ends inside what must stay whole: a number and
// the rest of it or its unit on the next line, a relation or a unit's
// slash at a line's end, a closing mark at a line's start. Empty when none.
QString BrokenInside(const QStringList& lines) {
  static const QRegularExpression kNumberEnd(QStringLiteral("[0-9]\\.?$"));
  static const QRegularExpression kNumberGoesOn(QStringLiteral("^[0-9]+\\.?[0-9]"));
  static const QRegularExpression kUnitStart(
      QStringLiteral("^(kN|kPa|MPa|m²|m³|m(?!\\p{L})|°|%|度)"));
  static const QRegularExpression kOpenEnd(QStringLiteral("(=|≤|≥|kN/|kN·)$"));
  static const QRegularExpression kClosingStart(QStringLiteral("^[，。、；：）,;:)]"));
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    const QString& line = lines[i];
    const QString& next = lines[i + 1];
    const bool number =
        line.contains(kNumberEnd) && (next.contains(kNumberGoesOn) || next.contains(kUnitStart));
    if (number || line.contains(kOpenEnd) || next.contains(kClosingStart)) {
      return line + "⏎" + next;
    }
  }
  return {};
}

// The pixels of one page, as poppler renders it, in the verdict colours'
// hues: clearly red or clearly green.
int VerdictPixels(const QString& pdf, int page) {
  const QString stem = pdf + QStringLiteral("-page");
  RunProgram("pdftoppm", {"-r", "50", "-png", "-singlefile", "-f", QString::number(page), "-l",
                          QString::number(page), pdf, stem});
  const QImage image(stem + QStringLiteral(".png"));
  int count = image.isNull() ? -1 : 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const bool red = c.red() > 120 && c.green() < 90 && c.blue() < 90;
      const bool green = c.green() > 80 && c.red() < 60 && c.blue() < 60;
      count += red || green;
    }
  }
  return count;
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
    book.standardTables = {{"静力工况",
                            {{"Kt", "抗倾覆安全系数", "2.500", ""},
                             {"Ea", "主动土压力", "180.250", "kN/m"},
                             {"γ", "填土重度", "18.100", "kN/m3"}}},
                           {"地震工况", {{"pkmax", "基底最大压力", "∞", "kPa"}}}};
    book.standardText = "复核过程\r\nKs=1.100>=Ksm,A'c=3.617 m2,M=2*3*Ks kN*m/m\r\n";
    QTemporaryDir dir;
    const QString path = Saved(dir, "standard.pdf", CalculationBookPdf(book, kTitle));
    const QStringList lines = PdfTextLines(path);
    const QString text = lines.join('|');
    QVERIFY(lines.contains("符号名称数值单位符号名称数值单位"));
    QVERIFY(lines.contains("Kt抗倾覆安全系数2.500Ea主动土压力180.250kN/m"));
    QVERIFY(lines.contains("γ填土重度18.100kN/m³"));
    QVERIFY(lines.contains("pkmax基底最大压力∞kPa"));
    QVERIFY(lines.contains("·地下水以下按饱和重度计。"));
    QCOMPARE(FirstMissingLine(lines,
                              {"四、规范复核（GB 50007-2011）", "静力工况", "地震工况", "计算过程",
                               "复核过程", "Ks=1.100≥Ksm,A′c=3.617m²,M=2×3·KskN·m/m"}),
             QString());
    QVERIFY(text.contains("日期：2024-05-01"));
  }

  // 一、结论 comes first, on the first page under the cover: a row for each
  // check with its value, requirement, verdict and clause, then the overall
  // line. The defaults pass by the standard check, which governs, though the
  // report (in the appendix, when asked for) finds Ks < 1.3; a poorer base
  // friction fails.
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
    const QStringList all =
        PdfTextLines(BookFile(dir, "appendix.pdf", designCase, {.appendix = true}));
    QCOMPARE(FirstMissingLine(all, {expected[expected.size() - 2], "附录原程序算法（供对照）",
                                    "Ks<1.300,抗滑移稳定性不满足."}),
             QString());
  }

  // The appendix, when asked for, holds the report line for line as the
  // main window shows it, after the one sentence that sets its verdicts
  // aside, and in black: its 不满足 is not the book's. A formula line copies
  // as it is drawn, with no blank around its Greek letters. Without it the
  // book ends with its own chapters.
  void appendixHoldsTheReportAsDrawn() {
    const CalculationBook book = BuildCalculationBook(DesignCase{});
    QTemporaryDir dir;
    const QString path = BookFile(dir, "book.pdf", DesignCase{}, {.appendix = true});
    const QStringList lines = RawTextLines(path);
    const qsizetype appendix = lines.indexOf(ToQString(kAppendixTitle));
    QVERIFY2(appendix > 0, qPrintable(lines.join('\n').right(2000)));
    QCOMPARE(lines[appendix + 1], ToQString(kAppendixNote));
    const QStringList report = Simplified(book.reportText);
    const qsizetype start = lines.indexOf(report.front(), appendix);
    QVERIFY(start > appendix);
    QCOMPARE(lines.mid(start, report.size()), report);
    QCOMPARE(lines.mid(start).size(), report.size());  // the book ends with it

    QVERIFY(lines.contains("Eax=Ea*sin(α-δ)=194.935 kN/m"));
    QVERIFY(lines.contains("Kq(被动土压力系数)=1.000"));
    QVERIFY(lines.contains("重度(γ)/粘聚力(c)/内摩擦角(ψ)/干重度(γd)/孔隙率e(%)/孔隙比"));

    // The report's verdicts, on its last page, in black; the conclusion's in
    // their colours.
    const int pages = PdfInfo(path, "Pages").toInt();
    QCOMPARE(VerdictPixels(path, pages), 0);
    QVERIFY(VerdictPixels(path, 1) > 0);

    const QString plain = PdfTextLines(BookFile(dir, "plain.pdf", DesignCase{})).join('|');
    QVERIFY(plain.contains("五、整体稳定"));
    QVERIFY(!plain.contains("附录原程序算法"));
    QVERIFY(!plain.contains("Ks<1.300,抗滑移稳定性不满足."));
  }

  // The check's working is set as a book sets it: its relations, products
  // and units typeset, every line found in the book whole or broken.
  void workingIsTypeset() {
    const CalculationBook book = BuildCalculationBook(JobCase(0));
    QTemporaryDir dir;
    const QStringList lines = PdfTextLines(BookFile(dir, "book.pdf", JobCase(0)));
    const QString text = lines.join("");  // a line broken where the book broke it
    const std::string working = book.standardText + book.overallText;
    for (const std::string_view line : TextLines(working)) {
      QString set = TypesetText(ToQString(line));
      set.remove(QRegularExpression(QStringLiteral("\\s")));
      QVERIFY2(text.contains(set), set.toUtf8().constData());
    }
    const QString each = lines.join('|');
    for (const char* plain : {">=", "<=", "*", "kN/m3", "m2,", "A'c"}) {
      QVERIFY2(!each.contains(QString::fromUtf8(plain)), plain);
    }
    QVERIFY(text.contains("γ′=r`=rd-n/e·9.8=8.584kN/m³"));
  }

  // The cover names the project and who signs it, each signer with room to
  // sign and to date; the section's figure gives whole mm, the
  // groundwater's level, the levels in the case's datum and the earth
  // pressure with its arms; the slip circles' figure their centres, radii,
  // ends and the origin of their coordinates.
  void coverAndFigures() {
    DesignCase designCase = JobCase(0);
    designCase.wallSection.H4 = 2616.666666666667;
    designCase.fillSoil.c = 5;  // an earth pressure on the lower wall
    designCase.wallSection.elevation = 12.3;
    designCase.fillSoil.groundwaterLevel = 11.8;
    QTemporaryDir dir;
    const QString path = BookFile(dir, "book.pdf", designCase);
    const QStringList first = PdfTextLines(path, 1);
    QCOMPARE(FirstMissingLine(first, {"工程名称滨江路挡土墙", "工程编号2024-ZJ-017日期2024-05-01",
                                      "职责姓名签名日期", "计算张三年月日", "校对李四年月日",
                                      "审核王五年月日", "一、结论"}),
             QString());
    const CalculationBook book = BuildCalculationBook(designCase);
    const StandardCheck& check = book.standard;
    const OverallSituation& circle = book.overall.staticSituation;
    const QStringList all = PdfTextLines(path);
    const QString text = all.join('|');
    QVERIFY(all.contains("H4=2617"));
    QVERIFY(!text.contains("H4=2616.66666666667"));
    QVERIFY(text.contains("地下水位11.8m"));
    // The top 200 mm over the fill's top at 12.3 m, the heel 5.6 m under it.
    for (const char* level : {"墙顶12.500", "地面9.683", "墙踵底7.883", "墙顶12.500m"}) {
      QVERIFY2(text.contains(QString::fromUtf8(level)), level);
    }
    const std::string labels[] = {"Ea=" + ValueText(check.Ea) + "kN/m",
                                  "Eax=" + ValueText(check.Eax) + "kN/m",
                                  "Eaz=" + ValueText(check.Eaz) + "kN/m",
                                  "z=" + WholeMmText(check.z * 1000),
                                  "xf=" + WholeMmText(check.xf * 1000),
                                  "zf=" + WholeMmText(check.zf * 1000),
                                  "O1(" + ValueText(circle.xc) + "," + ValueText(circle.yc) + ")",
                                  "R1=" + ValueText(circle.R) + "m",
                                  "滑入点1",
                                  "滑出点2",
                                  "原点(0,0)"};
    for (const std::string& label : labels) {
      QVERIFY2(text.contains(ToQString(label)), label.c_str());
    }
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("图1截面.*比例1:50"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("图2最危险滑弧（比例1:[0-9]+"))));

    designCase.fillSoil.groundwaterLevel = 6;  // below the heel
    QVERIFY(!PdfTextLines(BookFile(dir, "dry.pdf", designCase)).join('|').contains("地下水位6m"));
  }

  // Whatever the wall is made of, no number is parted from its unit or from
  // the rest of it where a line ends, no page ends with a title, a quantity
  // not checked is "—" (不验算) and not the record's zero, and only the
  // wall material's own inputs are listed.
  void bookOfAJobReadsAsTypeset_data() {
    QTest::addColumn<double>("material");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("notShown");
    QTest::newRow("plain concrete C20")
        << 0.0
        << QStringList{"Ncr抗裂承载力—kN/m", "Vu受剪承载力—kN/m", "σ0平均压应力—MPa",
                       "fc混凝土抗压强度设计值9.6MPa", "pkmax基底最大压力（墙趾）"}
        << QStringList{"Ncr抗裂承载力0.000", "Vu受剪承载力0.000", "σ0平均压应力0.000",
                       "f砌体抗压强度设计值", "γβ高厚比修正系数"};
    QTest::newRow("stone masonry")
        << 1.0
        << QStringList{"A′c混凝土受压区面积—m²", "fcc素混凝土抗压强度设计值—MPa",
                       "f砌体抗压强度设计值0.61MPa", "γβ高厚比修正系数1.5"}
        << QStringList{"A′c混凝土受压区面积0.000", "fcc素混凝土抗压强度设计值0.000",
                       "fc混凝土抗压强度设计值", "ft混凝土抗拉强度设计值"};
  }
  void bookOfAJobReadsAsTypeset() {
    QFETCH(double, material);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, notShown);
    const DesignCase designCase = JobCase(material);
    QTemporaryDir dir;
    const QString path = BookFile(dir, "book.pdf", designCase);
    QCOMPARE(BrokenInside(DrawnLines(path)), QString());

    const CalculationBook book = BuildCalculationBook(designCase);
    QStringList titles{
        "一、结论",
        "二、输入数据",
        "三、截面简图",
        "四、规范复核（GB50007-2011）",
        "计算过程",
        "标高",
        QStringLiteral("五、").append(ToQString(kOverallStabilityTitle)).remove(' ')};
    for (const auto* tables : {&book.inputs, &book.standardTables, &book.overallTables}) {
      for (const BookValueTable& table : *tables) {
        titles << ToQString(table.title).remove(' ');
      }
    }
    const int pages = PdfInfo(path, "Pages").toInt();
    for (int page = 1; page < pages; ++page) {
      const QString last = PdfTextLines(path, page).last();
      QVERIFY2(!titles.contains(last) && !last.endsWith(':'),
               qPrintable(QStringLiteral("page %1 ends with %2").arg(page).arg(last)));
    }

    const QString text = PdfTextLines(path).join('|');
    for (const QString& line : shown) {
      QVERIFY2(text.contains(line), qPrintable(line));
    }
    for (const QString& line : notShown) {
      QVERIFY2(!text.contains(line), qPrintable(line));
    }
  }

  // Where a line may end: between items, never inside a number, between a
  // number and its unit, after a relation or before a closing mark; a
  // piece too long for any line is cut where it must. Widths in characters.
  void linesBreakBetweenItems_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<QStringList>("lines");
    const auto row = [](const char* name, const char* text, double width,
                        const QStringList& lines) {
      QTest::newRow(name) << QString::fromUtf8(text) << width << lines;
    };
    row("fits", "Kt = 2.273", 20, {"Kt = 2.273"});
    row("after the comma between items", "pk = 75.181 kPa，pkmax = 116.984 kPa", 20,
        {"pk = 75.181 kPa，", "pkmax = 116.984 kPa"});
    row("before a relation, not after it", "Nd ≤ φ·fcc·A′c = 30107.482 kN/m", 20,
        {"Nd ≤ φ·fcc·A′c", "= 30107.482 kN/m"});
    row("a number keeps its unit", "Nd = 430.919 kN/m", 14, {"Nd", "= 430.919 kN/m"});
    row("a citation stays whole", "满足 GB 50007-2011 6.7.5-2", 22,
        {"满足", "GB 50007-2011 6.7.5-2"});
    row("a Chinese unit stays", "φ-θ-β=-8.000度≤0,地震角法不适用", 18,
        {"φ-θ-β=-8.000度≤0,", "地震角法不适用"});
    row("a term at its blank", "墙底截面 受压承载力", 8, {"墙底截面", "受压承载力"});
    row("Chinese between its characters", "水位以下5.100 m的填土按浮重度计", 11,
        {"水位以下5.100 m", "的填土按浮重度计"});
    row("a piece longer than a line", "12345678901", 4, {"1234", "5678", "901"});
  }
  void linesBreakBetweenItems() {
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(QStringList, lines);
    const auto characters = [](const QString& piece) { return double(piece.size()); };
    QCOMPARE(BreakLines(text, characters, width), lines);
  }

  void checkTextsAreTypeset_data() {
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("typeset");
    const auto row = [](const char* plain, const char* typeset) {
      QTest::newRow(plain) << QString::fromUtf8(plain) << QString::fromUtf8(typeset);
    };
    row("Kt>=1.600,|e|<=0.9y0'", "Kt≥1.600,|e|≤0.9y0′");
    row("Gw=25.000*16.010=400.250 kN/m", "Gw=25.000×16.010=400.250 kN/m");
    row("M=G*x0 kN*m/m", "M=G·x0 kN·m/m");
    row("γ=18.1 kN/m3,A=4.44 m2,V=2 m3", "γ=18.1 kN/m³,A=4.44 m²,V=2 m³");
    row("m2", "m²");
    row("φ=12.000 度,8度 0.20g", "φ=12.000°,8度 0.20g");
    row("度", "°");
    row("Hm2,m25,A'c", "Hm2,m25,A′c");
  }
  void checkTextsAreTypeset() {
    QFETCH(QString, plain);
    QFETCH(QString, typeset);
    QCOMPARE(TypesetText(plain), typeset);
    QCOMPARE(TypesetText(typeset), typeset);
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
                              {"工程名称滨江路挡墙", "计算年月日", "校对李四年月日"}),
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

  // 导出计算书 PDF asks for the file and whether to add the appendix: off
  // until ticked, then kept for the next book.
  void exportDialogAddsTheAppendixOnRequest() {
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("settings"));
    QSettings().remove("book/appendix");
    const QString file = Saved(dir, "wall.json", QByteArray::fromStdString(WriteCaseFile({})));
    WallState state;
    CWallDlg window(state);
    window.show();
    QVERIFY(window.OpenFile(file));
    QAction* item = window.findChild<QAction*>("exportBookAction");
    QVERIFY(item != nullptr);
    const auto exportTo = [&](const QString& name, bool tick, bool expectTicked) {
      ModalStep step([&](QWidget* modal) {
        QCOMPARE(modal->windowTitle(), QStringLiteral("导出计算书 PDF"));
        auto* box = modal->findChild<QCheckBox*>("appendixBox");
        QVERIFY(box != nullptr);
        QCOMPARE(box->isChecked(), expectTicked);
        box->setChecked(tick);
        modal->findChild<QLineEdit*>("bookPath")->setText(dir.filePath(name));
        modal->findChild<QPushButton*>("okButton")->click();
      });
      item->trigger();
      QVERIFY(step.ran());
    };
    exportTo("plain", false, false);  // ".pdf" added
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(!PdfTextLines(dir.filePath("plain.pdf")).contains("附录原程序算法（供对照）"));
    exportTo("appendix.pdf", true, false);
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(PdfTextLines(dir.filePath("appendix.pdf")).contains("附录原程序算法（供对照）"));
    exportTo("again.pdf", true, true);
    WALLCHECK_RETURN_IF_FAILED();
  }

  void sectionWithoutShapeIsSaidNotDrawn() {
    DesignCase flat;
    flat.wallSection.H1 = flat.wallSection.H2 = flat.wallSection.H3 = 0;
    flat.wallSection.H4 = flat.wallSection.H5 = 0;
    QTemporaryDir dir;
    const QStringList lines = PdfTextLines(BookFile(dir, "flat.pdf", flat, {.appendix = true}));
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
