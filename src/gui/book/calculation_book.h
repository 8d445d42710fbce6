#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include "core/calculation_book.h"

class QPagedPaintDevice;

namespace wallcheck::gui {

// What the title block of every page says besides 挡土墙计算书 and the page.
struct BookTitle {
  QString fileName;  // the design file's name; "未命名" for a case without one
  QDate date;
};

// Lays the calculation book out on A4 portrait pages and paints it on
// `device` (a QPdfWriter or a QPrinter set to full page): on every page the
// title block (挡土墙计算书, file name, date, page x / y); then the
// dimensioned section to scale, the input blocks, the calculation process
// and the standard check with its table and text, text set in Noto CJK SC.
// Sets the device's page size and margins. Returns the number of pages
// painted, 0 when the device could not be painted on.
int PaintCalculationBook(const core::CalculationBook& book, const BookTitle& title,
                         QPagedPaintDevice& device);

// The book as a PDF file: A4, fonts embedded, text selectable and copied as
// the characters drawn. Empty when it could not be made.
QByteArray CalculationBookPdf(const core::CalculationBook& book, const BookTitle& title);

}  // namespace wallcheck::gui
