#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "gui/book/calculation_book.h"
#include "gui/book/pdf_text_map.h"
#include "gui/dialog_metrics.h"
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

  // The standard check's table, verdicts and notes, when the check applies.
  void bookPrintsTheStandardCheck() {
    CalculationBook book = BuildCalculationBook(DesignCase{});
    book.standard.applicable = true;
    book.standard.notes = {"地下水以下按饱和重度计。"};
    book.standardValues = {{"Kt", "2.500", ""},
                           {"Ea", "180.250", "kN/m"},
                           {"α", "72.450", "°"},
                           {"pkmax", "∞", "kPa"}};
    book.standardVerdicts = {{"抗倾覆 Kt ≥ Ktm", Verdict::Pass},
                             {"抗滑移 Ks ≥ Ksm", Verdict::Fail}};
    book.standardText = "复核过程\r\nKs=1.100\r\n";
    QTemporaryDir dir;
    const QString path = Saved(dir, "standard.pdf", CalculationBookPdf(book, kTitle));
    const QStringList lines = PdfTextLines(path);
    const QString text = lines.join('|');
    for (const char* expected : {"Kt2.500", "Ea180.250kN/m", "α72.450°", "pkmax∞kPa"}) {
      QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }
    QVERIFY(lines.contains("抗倾覆Kt≥Ktm：满足"));
    QVERIFY(lines.contains("抗滑移Ks≥Ksm：不满足"));
    QVERIFY(lines.contains("·地下水以下按饱和重度计。"));
    QCOMPARE(FirstMissingLine(lines, {"四、规范复核（GB 50007-2011）", "复核过程", "Ks=1.100"}),
             QString());
    QVERIFY(text.contains("日期：2024-05-01"));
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
