#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include "core/book/calculation_book.h"

class QPagedPaintDevice;

namespace wallcheck::gui {

// What the title block of every page says besides 挡土墙计算书 and the page.
struct BookTitle {
  QString fileName;  // the design file's name; "未命名" for a case without one
  QDate date;
};

// What the printer chose to include beyond the book's chapters.
struct BookContents {
  bool appendix = false;  // 附录 原程序算法: the legacy report, for comparison
};

// Lays the calculation book out on A4 portrait pages and paints it on
// `device` (a QPdfWriter or a QPrinter set to full page): on every page the
// title block (挡土墙计算书, file name, date, page x / y); on the first the
// cover block (工程名称, 工程编号, date, and 计算 / 校对 / 审核 each with
// room to sign and date); then 一、结论 (the conclusion's table and its
// overall line), 二、输入数据 (the wall material's own inputs only),
// 三、截面简图 (figure 1: the dimensioned section to scale with the water and
// the earth pressure; the elevations), 四、规范复核 (its values by situation
// and its working), 五、整体稳定 (figure 2: the slip circles at their own
// scale; their values and working) and, when `contents` asks for it, the
// appendix 附录 原程序算法 (the report as the main window shows it, on its
// columns, its verdicts in black). Text set in Noto CJK SC, the check's
// texts by TypesetText, every line broken where BreakLines allows. Sets the
// device's page size and margins. Returns the number of pages painted, 0
// when the device could not be painted on.
int PaintCalculationBook(const core::CalculationBook& book, const BookTitle& title,
                         QPagedPaintDevice& device, const BookContents& contents = {});

// The family of the book's face that cannot set its text here ("Noto Sans CJK
// SC"): no installed font stands behind the name, or none (the face or a
// fallback) has glyphs for the Chinese, letters, digits and symbols the book
// prints. Qt would lay the book out all the same, every glyph an empty box
// and the PDF without text. Empty when every face can.
QString UnusableBookFace();

// The book as a PDF file: A4, fonts embedded, text selectable and copied as
// the characters drawn, a line of the report as its text without blanks
// added (RepairPdfTextMap). Empty when it could not be made.
QByteArray CalculationBookPdf(const core::CalculationBook& book, const BookTitle& title,
                              const BookContents& contents = {});

}  // namespace wallcheck::gui
