#include "gui/book/calculation_book.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <functional>
#include <vector>

#include "core/version.h"
#include "gui/book/pdf_text_map.h"
#include "gui/book/section_drawing_painter.h"
#include "gui/dialog_metrics.h"
#include "gui/qt_text.h"
#include "gui/report_columns.h"
#include "gui/verdict_palette.h"

namespace wallcheck::gui {
namespace {

// The page, mm.
constexpr double kLeftMm = 20;
constexpr double kRightMm = 15;
constexpr double kTopMm = 12;
constexpr double kBottomMm = 14;
constexpr double kTitleBlockMm = 18;
constexpr double kTitleCellMm = 58;
constexpr double kAfterTitleMm = 6;
constexpr double kDrawingHeightMm = 165;  // the most a drawing may take of a page

enum class Face {
  Title,
  Heading,
  Text,
  Report,
  Small,
};

// Every face of the book is Noto CJK SC (the Windows faces where it is
// missing). Unshaped, so that each glyph is the font's own for its
// character: the PDF's text then maps back to the characters drawn.
QFont BookFont(Face face) {
  QFont font;
  switch (face) {
    case Face::Title:
      font = HeitiFont(16);
      font.setBold(true);
      break;
    case Face::Heading:
      font = HeitiFont(11.5);
      font.setBold(true);
      break;
    case Face::Text:
      font = HeitiFont(9.5);
      break;
    case Face::Report:
      font = ReportFont(9.5);
      break;
    case Face::Small:
      font = HeitiFont(8);
      break;
  }
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

// What a title block shows of a file name: one line, no control characters.
QString PrintableName(QString name) {
  for (QChar& ch : name) {
    if (ch.category() == QChar::Other_Control) {
      ch = QChar(0xFFFD);
    }
  }
  return name;
}

// A piece of the book that moves to the next page whole.
struct Block {
  double height = 0;  // device units
  bool keepWithNext = false;
  std::function<void(QPainter&, double top)> paint;
};

struct Placed {
  const Block* block;
  double top;
};

class BookLayout {
 public:
  explicit BookLayout(const QPaintDevice& device)
      : device_(device),
        perMm_(device.logicalDpiY() / 25.4),
        left_(Mm(kLeftMm)),
        width_(device.width() - Mm(kLeftMm + kRightMm)),
        contentTop_(Mm(kTopMm + kTitleBlockMm + kAfterTitleMm)),
        contentBottom_(device.height() - Mm(kBottomMm)) {}

  double Mm(double mm) const { return mm * perMm_; }

  void Space(double mm) {
    blocks_.push_back({Mm(mm), false, [](QPainter&, double) {}});
  }

  void Heading(const QString& text) {
    Space(3);
    const QFont font = BookFont(Face::Heading);
    const QFontMetricsF metrics(font, &device_);
    const double x = left_;
    blocks_.push_back({metrics.height() + Mm(1.5), true, [=](QPainter& painter, double top) {
                         painter.setFont(font);
                         painter.setPen(Qt::black);
                         painter.drawText(QPointF(x, top + metrics.ascent()), text);
                       }});
  }

  // Lines of text, each wrapped to the page width; verdict lines coloured
  // as in the report box.
  void Lines(std::string_view text, Face face) {
    for (const std::string_view line : core::TextLines(text)) {
      Line(ToQString(line), face, VerdictColour(core::LineVerdict(line)));
    }
  }

  void Line(const QString& text, Face face, QColor colour = QColor(Qt::black)) {
    const QFont font = BookFont(face);
    const QFontMetricsF metrics(font, &device_);
    const double lineHeight = font.pointSizeF() * 1.4 / 72 * device_.logicalDpiY();
    const double x = left_;
    if (!colour.isValid()) {
      colour = Qt::black;
    }
    // The report's lines keep 宋体's columns; other text is set as the face has it.
    const bool columns = face == Face::Report;
    for (const QString& piece : columns ? WrapColumns(text, metrics) : Wrap(text, metrics)) {
      blocks_.push_back({lineHeight, false, [=](QPainter& painter, double top) {
                           painter.setFont(font);
                           painter.setPen(colour);
                           const QPointF origin(
                               x, top + (lineHeight + metrics.ascent() - metrics.descent()) / 2);
                           if (columns) {
                             DrawOnColumns(painter, origin, piece, metrics);
                           } else {
                             painter.drawText(origin, piece);
                           }
                         }});
    }
  }

  void Drawing(const std::optional<core::SectionDrawing>& drawing) {
    if (!drawing) {
      Line(QStringLiteral("截面尺寸无法按比例绘图（宽度或高度不为正数，或数值无效）。"),
           Face::Text);
      return;
    }
    const DrawingPlacement placement =
        PlaceSectionDrawing(*drawing, QSizeF(width_ / perMm_, kDrawingHeightMm));
    const double perMm = perMm_;
    const double x = left_ + (width_ - Mm(placement.paperMm.width())) / 2;
    const QFont font = BookFont(Face::Small);
    const QFontMetricsF metrics(font, &device_);
    const QString caption =
        QStringLiteral("比例 1:%1（尺寸单位 mm）").arg(ScaleText(placement.scale));
    const double drawingHeight = Mm(placement.paperMm.height());
    const double centre = left_ + width_ / 2;
    blocks_.push_back({drawingHeight + metrics.height(), false,
                       [=, section = *drawing](QPainter& painter, double top) {
                         PaintSectionDrawing(painter, section, placement, QPointF(x, top), perMm);
                         painter.setFont(font);
                         painter.setPen(Qt::black);
                         painter.drawText(QPointF(centre - metrics.horizontalAdvance(caption) / 2,
                                                  top + drawingHeight + metrics.ascent()),
                                          caption);
                       }});
  }

  // The standard check's values, three to a row: symbol, value, unit.
  void ValueTable(const std::vector<core::BookValueRow>& rows) {
    constexpr int kGroups = 3;
    const QFont font = BookFont(Face::Text);
    const QFontMetricsF metrics(font, &device_);
    const double rowHeight = metrics.height() * 1.3;
    const double groupWidth = width_ / kGroups;
    const double x0 = left_;
    const double pad = Mm(1.5);
    const double rule = Mm(0.18);
    for (std::size_t first = 0; first < rows.size(); first += kGroups) {
      std::vector<core::BookValueRow> line(
          rows.begin() + static_cast<std::ptrdiff_t>(first),
          rows.begin() + static_cast<std::ptrdiff_t>(std::min(first + kGroups, rows.size())));
      const bool firstRow = first == 0;
      blocks_.push_back(
          {rowHeight, false, [=](QPainter& painter, double top) {
             painter.setFont(font);
             painter.setPen(QPen(Qt::black, rule));
             const double baseline = top + (rowHeight + metrics.ascent() - metrics.descent()) / 2;
             for (int g = 0; g < kGroups; ++g) {
               const QRectF cell(x0 + g * groupWidth, top, groupWidth, rowHeight);
               painter.drawLine(cell.bottomLeft(), cell.bottomRight());
               if (firstRow) {
                 painter.drawLine(cell.topLeft(), cell.topRight());
               }
               painter.drawLine(cell.topLeft(), cell.bottomLeft());
               if (g == kGroups - 1) {
                 painter.drawLine(cell.topRight(), cell.bottomRight());
               }
               if (static_cast<std::size_t>(g) >= line.size()) {
                 continue;
               }
               const core::BookValueRow& row = line[static_cast<std::size_t>(g)];
               const QString value = ToQString(row.value);
               painter.drawText(QPointF(cell.left() + pad, baseline), ToQString(row.symbol));
               const double valueRight = cell.left() + groupWidth * 0.68;
               painter.drawText(QPointF(valueRight - metrics.horizontalAdvance(value), baseline),
                                value);
               painter.drawText(QPointF(valueRight + pad, baseline), ToQString(row.unit));
             }
           }});
    }
  }

  // Lays the blocks out on pages, each moved to the next page when it would
  // run past the bottom, a heading together with what follows it.
  std::vector<std::vector<Placed>> Paginate() const {
    std::vector<std::vector<Placed>> pages(1);
    double y = contentTop_;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      double need = blocks_[i].height;
      if (blocks_[i].keepWithNext && i + 1 < blocks_.size()) {
        need += blocks_[i + 1].height;
      }
      if (y + need > contentBottom_ && y > contentTop_) {
        pages.emplace_back();
        y = contentTop_;
      }
      pages.back().push_back({&blocks_[i], y});
      y += blocks_[i].height;
    }
    return pages;
  }

  void TitleBlock(QPainter& painter, const BookTitle& title, int page, int pages) const {
    const QRectF box(left_, Mm(kTopMm), width_, Mm(kTitleBlockMm));
    const double split = box.left() + Mm(kTitleCellMm);
    const double middle = box.top() + box.height() / 2;
    const double dateSplit = split + (box.right() - split) / 2;
    painter.setPen(QPen(Qt::black, Mm(0.35)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.setPen(QPen(Qt::black, Mm(0.18)));
    painter.drawLine(QPointF(split, box.top()), QPointF(split, box.bottom()));
    painter.drawLine(QPointF(split, middle), QPointF(box.right(), middle));
    painter.drawLine(QPointF(dateSplit, middle), QPointF(dateSplit, box.bottom()));

    painter.setPen(Qt::black);
    painter.setFont(BookFont(Face::Title));
    painter.drawText(QRectF(box.left(), box.top(), split - box.left(), box.height()),
                     Qt::AlignCenter, QStringLiteral("挡土墙计算书"));

    const QFont font = BookFont(Face::Text);
    const QFontMetricsF metrics(font, &device_);
    painter.setFont(font);
    const double pad = Mm(2);
    const QRectF fileCell(split + pad, box.top(), box.right() - split - 2 * pad,
                          middle - box.top());
    const QString label = QStringLiteral("文件：");
    const QString name = metrics.elidedText(PrintableName(title.fileName), Qt::ElideMiddle,
                                            fileCell.width() - metrics.horizontalAdvance(label));
    painter.drawText(fileCell, Qt::AlignVCenter | Qt::AlignLeft, label + name);
    painter.drawText(
        QRectF(split + pad, middle, dateSplit - split - 2 * pad, box.bottom() - middle),
        Qt::AlignVCenter | Qt::AlignLeft,
        QStringLiteral("日期：") + title.date.toString(Qt::ISODate));
    painter.drawText(
        QRectF(dateSplit + pad, middle, box.right() - dateSplit - 2 * pad, box.bottom() - middle),
        Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("第 %1 / %2 页").arg(page).arg(pages));

    painter.setFont(BookFont(Face::Small));
    painter.setPen(QColor(110, 110, 110));
    painter.drawText(QRectF(left_, contentBottom_ + Mm(4), width_, Mm(6)),
                     Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("wallcheck %1").arg(QString::fromLatin1(core::kFullVersion)));
  }

 private:
  static QString ScaleText(double scale) { return QString::number(scale, 'g', 15); }

  // The line in pieces of at most the page's width in columns, the pieces
  // after the first indented by two blanks.
  QStringList WrapColumns(const QString& text, const QFontMetricsF& metrics) const {
    const int width = std::max(static_cast<int>(width_ / ColumnWidth(metrics)), 8);
    QStringList pieces;
    QString rest = text;
    while (ReportColumns(rest) > width) {
      qsizetype cut = 0;
      int used = 0;
      while (cut < rest.size() && used + ReportColumns(rest[cut]) <= width) {
        used += ReportColumns(rest[cut]);
        ++cut;
      }
      if (cut < rest.size() && rest.at(cut).isLowSurrogate()) {
        --cut;  // never between the halves of one character
      }
      pieces << rest.left(cut);
      rest = QStringLiteral("  ") + rest.mid(cut);
    }
    pieces << rest;
    return pieces;
  }

  // The line in pieces that fit the page width; the pieces after the first
  // are indented by two blanks.
  QStringList Wrap(const QString& text, const QFontMetricsF& metrics) const {
    QStringList pieces;
    QString rest = text;
    while (metrics.horizontalAdvance(rest) > width_ && rest.size() > 1) {
      qsizetype cut = 1;
      while (cut < rest.size() && metrics.horizontalAdvance(rest.left(cut + 1)) <= width_) {
        ++cut;
      }
      // Never between the two halves of a character outside the BMP.
      if (cut < rest.size() && rest.at(cut).isLowSurrogate() && cut > 1) {
        --cut;
      }
      pieces << rest.left(cut);
      rest = QStringLiteral("  ") + rest.mid(cut);
    }
    pieces << rest;
    return pieces;
  }

  const QPaintDevice& device_;
  double perMm_;
  double left_;
  double width_;
  double contentTop_;
  double contentBottom_;
  std::vector<Block> blocks_;
};

void AddStandardCheck(BookLayout& layout, const core::CalculationBook& book) {
  layout.Heading(QStringLiteral("四、规范复核（GB 50007-2011）"));
  if (book.standard.applicable) {
    layout.ValueTable(book.standardValues);
    layout.Space(2);
    for (const core::BookVerdictRow& row : book.standardVerdicts) {
      const QString verdict =
          row.verdict == core::Verdict::Pass ? QStringLiteral("满足") : QStringLiteral("不满足");
      layout.Line(ToQString(row.check) + QStringLiteral("：") + verdict, Face::Text,
                  VerdictColour(row.verdict));
    }
    for (const std::string& note : book.standard.notes) {
      layout.Line(QStringLiteral("· ") + ToQString(note), Face::Text);
    }
  } else {
    layout.Line(QStringLiteral("本算例未作规范复核：") + ToQString(book.standard.reason),
                Face::Text);
  }
  layout.Space(2);
  layout.Lines(book.standardText, Face::Report);
}

}  // namespace

int PaintCalculationBook(const core::CalculationBook& book, const BookTitle& title,
                         QPagedPaintDevice& device) {
  BookLayout layout(device);
  layout.Heading(QStringLiteral("一、截面简图"));
  layout.Drawing(book.drawing);
  layout.Heading(QStringLiteral("二、输入数据"));
  layout.Lines(book.inputText, Face::Report);
  layout.Heading(QStringLiteral("三、计算过程"));
  layout.Lines(book.processText, Face::Report);
  AddStandardCheck(layout, book);

  const std::vector<std::vector<Placed>> pages = layout.Paginate();
  QPainter painter;
  if (!painter.begin(&device)) {
    return 0;
  }
  const int count = static_cast<int>(pages.size());
  for (int page = 0; page < count; ++page) {
    if (page > 0 && !device.newPage()) {
      return 0;
    }
    layout.TitleBlock(painter, title, page + 1, count);
    for (const Placed& placed : pages[static_cast<std::size_t>(page)]) {
      placed.block->paint(painter, placed.top);
    }
  }
  painter.end();
  return count;
}

QByteArray CalculationBookPdf(const core::CalculationBook& book, const BookTitle& title) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(QStringLiteral("挡土墙计算书 ") + title.fileName);
    writer.setCreator(QStringLiteral("wallcheck %1").arg(QString::fromLatin1(core::kFullVersion)));
    if (PaintCalculationBook(book, title, writer) == 0) {
      return {};
    }
  }
  return RepairPdfTextMap(buffer.data());
}

}  // namespace wallcheck::gui
