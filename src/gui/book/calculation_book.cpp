#include "gui/book/calculation_book.h"

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

#include "core/text/format_number.h"
#include "core/version.h"
#include "gui/book/book_typesetting.h"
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
constexpr double kDrawingHeightMm = 165;     // the most the section's figure may take of a page
constexpr double kSlipFigureHeightMm = 190;  // and the slip circles' figure
constexpr double kCellPadMm = 1.5;
constexpr double kRuleMm = 0.18;

const QColor kShade(236, 236, 236);

enum class Face {
  Title,
  Heading,
  SubHeading,
  Text,
  Bold,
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
    case Face::SubHeading:
    case Face::Bold:
      font = HeitiFont(9.5);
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

// What one line of the book shows of a text from outside (a file name, a
// project's name): no control characters.
QString PrintableName(QString name) {
  for (QChar& ch : name) {
    if (ch.category() == QChar::Other_Control) {
      ch = QChar(0xFFFD);
    }
  }
  return name;
}

// Draws a line of the report on 宋体's columns, as the main window's report
// box sets it: an ASCII character takes one column, any other two. Runs that
// the face sets on the columns already go whole; a narrower character stands
// at the start of its two columns with the rest after it as blank paper. No
// glyph then starts before the end of the one in front of it (the PDF's
// widths say a character takes its columns: RepairPdfTextMap), so that a
// reader copies "sin(α-δ)" as drawn, without blanks.
void DrawOnReportColumns(QPainter& painter, QPointF origin, const QString& text,
                         const QFontMetricsF& metrics) {
  const double column = ColumnWidth(metrics);
  double x = origin.x();
  qsizetype runStart = 0;
  double runX = x;
  const auto flush = [&](qsizetype end) {
    if (end > runStart) {
      painter.drawText(QPointF(runX, origin.y()), text.mid(runStart, end - runStart));
    }
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    const double cell = ReportColumns(text[i]) * column;
    if (std::abs(metrics.horizontalAdvance(character) - cell) > 0.01 * column) {
      flush(i);
      painter.drawText(QPointF(x, origin.y()), character);
      runStart = i + length;
      runX = x + cell;
    }
    x += cell;
    i += length - 1;
  }
  flush(text.size());
}

// A piece of the book that moves to the next page whole.
struct Block {
  double height = 0;  // device units
  bool keepWithNext = false;
  bool heading = false;  // a title: never the last block of a page
  std::function<void(QPainter&, double top)> paint;
  bool newPage = false;  // starts a page of its own
};

struct Placed {
  const Block* block;
  double top;
};

// One cell of a table's row: where it stands across the page, as fractions
// of the content width, and what it says.
struct Cell {
  double from = 0;  // 0 … 1
  double to = 1;
  QString text;
  Qt::Alignment align = Qt::AlignLeft;
  QColor colour = Qt::black;
  bool shaded = false;  // a caption or a header
};

// The blocks a title keeps on its page after it: the first row of a table
// and the next, or two lines of text.
constexpr int kKeptAfterTitle = 2;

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
  double WidthMm() const { return width_ / perMm_; }
  double PageHeightMm() const { return (contentBottom_ - contentTop_) / perMm_; }

  void Space(double mm, bool keepWithNext = false) {
    Add({Mm(mm), keepWithNext, false, [](QPainter&, double) {}});
  }

  void Heading(const QString& text) { Title(text, Face::Heading, 3); }

  // What follows starts on a new page.
  void PageBreak() {
    Add({0, false, false, [](QPainter&, double) {}, true});
  }
  void SubHeading(const QString& text) { Title(text, Face::SubHeading, 1.5); }

  // Lines of a text of the check, set as the book sets the check's texts;
  // each verdict line in its colour when `coloured`. A line that opens a
  // part ("3.受剪承载力(5.5.1):") stays on the page of the line after it.
  void Working(std::string_view text, bool coloured) {
    for (const std::string_view line : core::TextLines(text)) {
      const QColor colour = coloured ? VerdictColour(core::LineVerdict(line)) : QColor();
      const QString set = TypesetText(ToQString(line));
      Line(set, Face::Text, colour);
      if (set.endsWith(QLatin1Char(':')) || set.endsWith(QChar(u'：'))) {
        blocks_.back().keepWithNext = true;
      }
    }
  }

  // Lines of the report, on its columns, in black: the legacy program's
  // text as it is.
  void Report(std::string_view text) {
    for (const std::string_view line : core::TextLines(text)) {
      Line(ToQString(line), Face::Report);
    }
  }

  void Line(const QString& text, Face face, QColor colour = QColor(Qt::black)) {
    const QFont font = BookFont(face);
    const QFontMetricsF metrics(font, &device_);
    const double lineHeight = LineHeight(font);
    const double x = left_;
    if (!colour.isValid()) {
      colour = Qt::black;
    }
    // The report's lines keep 宋体's columns; other text is set as the face has it.
    const bool columns = face == Face::Report;
    const double column = ColumnWidth(metrics);
    const auto measure = [&](const QString& piece) {
      return columns ? ReportColumns(piece) * column : metrics.horizontalAdvance(piece);
    };
    for (const QString& piece : BreakLines(text, measure, width_, QStringLiteral("  "))) {
      Add({lineHeight, false, false, [=](QPainter& painter, double top) {
             painter.setFont(font);
             painter.setPen(colour);
             const QPointF origin(x, top + (lineHeight + metrics.ascent() - metrics.descent()) / 2);
             if (columns) {
               DrawOnReportColumns(painter, origin, piece, metrics);
             } else {
               painter.drawText(origin, piece);
             }
           }});
    }
  }

  // One row of a table: each cell's text broken to its width, the row as
  // high as its fullest cell and at least minHeightMm; ruled all round.
  void Row(const std::vector<Cell>& cells, Face face, double minHeightMm = 0,
           bool keepWithNext = false) {
    const QFont font = BookFont(face);
    const QFontMetricsF metrics(font, &device_);
    const double lineHeight = LineHeight(font);
    const double pad = Mm(kCellPadMm);
    const auto measure = [&](const QString& piece) { return metrics.horizontalAdvance(piece); };
    std::vector<QStringList> lines;
    qsizetype most = 1;
    for (const Cell& cell : cells) {
      lines.push_back(BreakLines(cell.text, measure, (cell.to - cell.from) * width_ - 2 * pad));
      most = std::max(most, lines.back().size());
    }
    const double height =
        std::max(Mm(minHeightMm), static_cast<double>(most) * lineHeight + Mm(1.2));
    const double x0 = left_;
    const double width = width_;
    const double rule = Mm(kRuleMm);
    Add({height, keepWithNext, false, [=](QPainter& painter, double top) {
           painter.setFont(font);
           for (std::size_t i = 0; i < cells.size(); ++i) {
             const Cell& cell = cells[i];
             const QRectF box(x0 + cell.from * width, top, (cell.to - cell.from) * width, height);
             painter.setPen(QPen(Qt::black, rule));
             painter.setBrush(cell.shaded ? QBrush(kShade) : QBrush(Qt::NoBrush));
             painter.drawRect(box);
             painter.setPen(cell.colour);
             const QStringList& text = lines[i];
             double baseline = top + (height - static_cast<double>(text.size()) * lineHeight) / 2 +
                               (lineHeight + metrics.ascent() - metrics.descent()) / 2;
             for (const QString& piece : text) {
               double x = box.left() + pad;
               if (cell.align & Qt::AlignRight) {
                 x = box.right() - pad - metrics.horizontalAdvance(piece);
               } else if (cell.align & Qt::AlignHCenter) {
                 x = box.center().x() - metrics.horizontalAdvance(piece) / 2;
               }
               painter.drawText(QPointF(x, baseline), piece);
               baseline += lineHeight;
             }
           }
           painter.setBrush(Qt::NoBrush);
         }});
  }

  // The columns' edges (fractions of the content width, from 0) for rows of
  // texts in `face` on `span` of the width: each column as wide as its widest
  // piece that cannot break; then, the narrowest first, as wide as its widest
  // word (a Chinese term, a relation with its value) while the room lasts;
  // the room left shared by how much more each would take to set its every
  // text on one line.
  std::vector<double> ColumnEdges(const std::vector<std::vector<QString>>& rows, Face face,
                                  double span = 1) const {
    const QFontMetricsF metrics(BookFont(face), &device_);
    const double pad = 2 * Mm(kCellPadMm) + Mm(0.5);
    std::vector<double> least;
    std::vector<double> words;
    std::vector<double> most;
    for (const std::vector<QString>& row : rows) {
      least.resize(std::max(least.size(), row.size()), pad);
      words.resize(least.size(), pad);
      most.resize(least.size(), pad);
      for (std::size_t i = 0; i < row.size(); ++i) {
        most[i] = std::max(most[i], metrics.horizontalAdvance(row[i]) + pad);
        for (const QString& piece : UnbreakablePieces(row[i])) {
          least[i] = std::max(least[i], metrics.horizontalAdvance(piece) + pad);
        }
        for (const QString& piece : UnbreakablePieces(row[i], true)) {
          words[i] = std::max(words[i], metrics.horizontalAdvance(piece) + pad);
        }
      }
    }
    const auto sum = [](const std::vector<double>& v) {
      return std::accumulate(v.begin(), v.end(), 0.0);
    };
    const double room = span * width_;
    std::vector<double> widths = least;
    if (sum(least) >= room) {
      for (double& w : widths) {
        w *= room / sum(least);  // too narrow whatever: pieces break where they must
      }
    } else {
      std::vector<std::size_t> order(widths.size());
      std::iota(order.begin(), order.end(), 0);
      std::stable_sort(order.begin(), order.end(),
                       [&](std::size_t a, std::size_t b) { return words[a] < words[b]; });
      double left = room - sum(least);
      for (const std::size_t i : order) {
        const double more = std::min(std::max(words[i] - widths[i], 0.0), left);
        widths[i] += more;
        left -= more;
      }
      double wanted = 0;
      for (std::size_t i = 0; i < widths.size(); ++i) {
        wanted += std::max(most[i] - widths[i], 0.0);
      }
      for (std::size_t i = 0; i < widths.size(); ++i) {
        widths[i] += wanted > 0 ? std::max(most[i] - widths[i], 0.0) * left / wanted
                                : left * widths[i] / (room - left);
      }
    }
    std::vector<double> edges{0};
    for (const double w : widths) {
      edges.push_back(edges.back() + w / width_);
    }
    return edges;
  }

  // A figure on its own: the drawing at its scale, centred, its caption
  // under it with the scale.
  void Figure(const core::SectionDrawing& drawing, const QString& caption, double heightMm) {
    const DrawingPlacement placement =
        PlaceSectionDrawing(drawing, QSizeF(width_ / perMm_, heightMm));
    const double perMm = perMm_;
    const double x = left_ + (width_ - Mm(placement.paperMm.width())) / 2;
    const QFont font = BookFont(Face::Text);
    const QFontMetricsF metrics(font, &device_);
    const QString text = caption.arg(ScaleText(placement.scale));
    const double drawingHeight = Mm(placement.paperMm.height());
    const double centre = left_ + width_ / 2;
    Add({drawingHeight + metrics.height() + Mm(1), false, false,
         [=, section = drawing](QPainter& painter, double top) {
           PaintSectionDrawing(painter, section, placement, QPointF(x, top), perMm);
           painter.setFont(font);
           painter.setPen(Qt::black);
           painter.drawText(QPointF(centre - metrics.horizontalAdvance(text) / 2,
                                    top + drawingHeight + metrics.ascent()),
                            text);
         }});
  }

  // Tables of values under their titles, two values to a row, each value
  // as symbol, name, value, unit under a header; the columns the same in
  // every table of the set.
  void ValueTables(const std::vector<core::BookValueTable>& tables) {
    const QStringList header{QStringLiteral("符号"), QStringLiteral("名称"), QStringLiteral("数值"),
                             QStringLiteral("单位")};
    std::vector<std::vector<QString>> texts{{header.begin(), header.end()}};
    for (const core::BookValueTable& table : tables) {
      for (const core::BookValueRow& row : table.rows) {
        texts.push_back(RowTexts(row));
      }
    }
    const std::vector<double> edges = ColumnEdges(texts, Face::Text, 0.5);
    for (const core::BookValueTable& table : tables) {
      SubHeading(TypesetText(ToQString(table.title)));
      ValueTable(table.rows, header, edges);
    }
  }

  // Lays the blocks out on pages, each moved to the next page when it would
  // run past the bottom, a heading together with what follows it, a short
  // table whole: a chain of blocks kept together moves whole when it fits on
  // a page.
  std::vector<std::vector<Placed>> Paginate() const {
    std::vector<std::vector<Placed>> pages(1);
    double y = contentTop_;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      double need = blocks_[i].height;
      for (std::size_t next = i; blocks_[next].keepWithNext && next + 1 < blocks_.size();) {
        need += blocks_[++next].height;
      }
      if (need > contentBottom_ - contentTop_) {
        // A chain longer than a page: its titles still go with what follows them.
        need = blocks_[i].height;
        for (std::size_t next = i; blocks_[next].heading && next + 1 < blocks_.size();) {
          need += blocks_[++next].height;
        }
      }
      if ((blocks_[i].newPage || y + need > contentBottom_) && y > contentTop_) {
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
    painter.setPen(QPen(Qt::black, Mm(kRuleMm)));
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

  double LineHeight(const QFont& font) const {
    return font.pointSizeF() * 1.4 / 72 * device_.logicalDpiY();
  }

  // Every block goes through here: those a title keeps with it are chained
  // to it.
  void Add(Block block) {
    if (keepAfterTitle_ > 0) {
      --keepAfterTitle_;
      block.keepWithNext = block.keepWithNext || keepAfterTitle_ > 0;
    }
    blocks_.push_back(std::move(block));
  }

  // A title stays on the page of what follows it, the space before it too.
  void Title(const QString& text, Face face, double spaceMm) {
    Space(spaceMm, true);
    const QFont font = BookFont(face);
    const QFontMetricsF metrics(font, &device_);
    const double x = left_;
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width_);
    keepAfterTitle_ = 0;
    Add({metrics.height() + Mm(1.5), true, true, [=](QPainter& painter, double top) {
           painter.setFont(font);
           painter.setPen(Qt::black);
           painter.drawText(QPointF(x, top + metrics.ascent()), shown);
         }});
    keepAfterTitle_ = kKeptAfterTitle;
  }

  static std::vector<QString> RowTexts(const core::BookValueRow& row) {
    return {TypesetText(ToQString(row.symbol)), TypesetText(ToQString(row.name)),
            TypesetText(ToQString(row.value)), TypesetText(ToQString(row.unit))};
  }

  // Values two to a row under a header, on the columns `edges` of one half.
  void ValueTable(const std::vector<core::BookValueRow>& rows, const QStringList& header,
                  const std::vector<double>& edges) {
    constexpr std::size_t kGroups = 2;
    const auto cells = [&](const std::vector<std::vector<QString>>& groups, bool shaded) {
      std::vector<Cell> row;
      for (std::size_t g = 0; g < kGroups; ++g) {
        const double from = static_cast<double>(g) / kGroups;
        for (std::size_t c = 0; c + 1 < edges.size(); ++c) {
          Cell cell{from + edges[c], from + edges[c + 1],
                    g < groups.size() ? groups[g][c] : QString()};
          cell.shaded = shaded || c == 0;
          cell.align = shaded ? Qt::AlignHCenter : c == 2 ? Qt::AlignRight : Qt::AlignLeft;
          row.push_back(cell);
        }
      }
      return row;
    };
    const std::vector<QString> head(header.begin(), header.end());
    Row(cells({head, head}, true), Face::Bold, 5.5, true);
    const std::size_t count = (rows.size() + kGroups - 1) / kGroups;
    for (std::size_t row = 0; row < count; ++row) {
      std::vector<std::vector<QString>> groups;
      for (std::size_t g = 0; g < kGroups && row * kGroups + g < rows.size(); ++g) {
        groups.push_back(RowTexts(rows[row * kGroups + g]));
      }
      // Neither its first two rows nor its last two stand alone on a page.
      Row(cells(groups, false), Face::Text, 5.5, row + 1 < count && (row < 1 || row + 3 >= count));
    }
  }

  const QPaintDevice& device_;
  double perMm_;
  double left_;
  double width_;
  double contentTop_;
  double contentBottom_;
  std::vector<Block> blocks_;
  int keepAfterTitle_ = 0;
};

QString Filled(const std::string& text) { return PrintableName(ToQString(text)); }

// The cover: the project, its number, the date, and who computed, checked
// and approved, each with room to sign and to date the signature.
void AddCover(BookLayout& layout, const core::ProjectInfo& project, const BookTitle& title) {
  constexpr double kLabel = 0.14;
  constexpr double kRowMm = 10;
  const auto label = [](double from, double to, const QString& text) {
    return Cell{from, to, text, Qt::AlignHCenter, Qt::black, true};
  };
  layout.Row({label(0, kLabel, QStringLiteral("工程名称")), {kLabel, 1, Filled(project.name)}},
             Face::Text, kRowMm);
  layout.Row({label(0, kLabel, QStringLiteral("工程编号")),
              {kLabel, 0.5 + kLabel / 2, Filled(project.number)},
              label(0.5 + kLabel / 2, 0.5 + 3 * kLabel / 2, QStringLiteral("日期")),
              {0.5 + 3 * kLabel / 2, 1, title.date.toString(Qt::ISODate)}},
             Face::Text, kRowMm);
  // 职责, 姓名, 签名, 日期.
  constexpr double kEdges[] = {0, kLabel, 0.40, 0.72, 1};
  layout.Row({label(kEdges[0], kEdges[1], QStringLiteral("职责")),
              label(kEdges[1], kEdges[2], QStringLiteral("姓名")),
              label(kEdges[2], kEdges[3], QStringLiteral("签名")),
              label(kEdges[3], kEdges[4], QStringLiteral("日期"))},
             Face::Bold, 6, true);
  for (const core::ProjectField& field : core::ProjectFields()) {
    if (field.member == &core::ProjectInfo::name || field.member == &core::ProjectInfo::number) {
      continue;
    }
    layout.Row({label(kEdges[0], kEdges[1], ToQString(field.label)),
                {kEdges[1], kEdges[2], Filled(project.*field.member)},
                {kEdges[2], kEdges[3], QString()},
                {kEdges[3], kEdges[4], QStringLiteral("年　　月　　日"), Qt::AlignRight}},
               Face::Text, kRowMm + 2, field.member != &core::ProjectInfo::approver);
  }
}

void AddConclusion(BookLayout& layout, const core::Conclusion& conclusion,
                   const BookContents& contents) {
  layout.Heading(QStringLiteral("一、结论"));
  const QString pass = QStringLiteral("满足");
  const QString fail = QStringLiteral("不满足");
  // Situation, check, value, requirement, verdict, clause.
  std::vector<std::vector<QString>> texts{{QStringLiteral("工况"), QStringLiteral("验算项目"),
                                           QStringLiteral("计算值"), QStringLiteral("要求"),
                                           QStringLiteral("结论"), QStringLiteral("依据")}};
  for (const core::ConclusionRow& r : conclusion.rows) {
    texts.push_back({ToQString(core::SituationName(r.situation)), TypesetText(ToQString(r.check)),
                     TypesetText(ToQString(r.value)), TypesetText(ToQString(r.requirement)),
                     r.verdict == core::Verdict::Pass ? pass : fail,
                     TypesetText(ToQString(r.clause))});
  }
  const std::vector<double> edges = layout.ColumnEdges(texts, Face::Text);
  for (std::size_t row = 0; row < texts.size(); ++row) {
    const bool header = row == 0;
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < texts[row].size(); ++i) {
      Cell cell{edges[i], edges[i + 1], texts[row][i]};
      cell.shaded = header;
      if (header || i == 0 || i == 4) {
        cell.align = Qt::AlignHCenter;
      }
      if (i == 4 && !header) {
        cell.colour = VerdictColour(texts[row][i] == pass);
      }
      cells.push_back(cell);
    }
    layout.Row(cells, header ? Face::Bold : Face::Text, 6, header);
  }
  layout.Space(2);
  layout.Line(TypesetText(ToQString(conclusion.overall)), Face::Bold,
              VerdictColour(conclusion.pass));
  QString basis =
      QStringLiteral("结论按 GB 50007-2011 规范复核（第四章）与整体稳定验算（第五章）作出");
  basis += contents.appendix ? QStringLiteral("；附录所列原程序算法的结果仅供对照。")
                             : QStringLiteral("。");
  layout.Line(basis, Face::Small);
}

void AddInputs(BookLayout& layout, const std::vector<core::BookValueTable>& inputs) {
  layout.Heading(QStringLiteral("二、输入数据"));
  layout.ValueTables(inputs);
}

void AddSection(BookLayout& layout, const core::CalculationBook& book) {
  layout.Heading(QStringLiteral("三、截面简图"));
  if (!book.drawing) {
    layout.Line(QStringLiteral("截面尺寸无法按比例绘图（宽度或高度不为正数，或数值无效）。"),
                Face::Text);
    return;
  }
  const QString forces =
      book.drawing->thrust ? QStringLiteral("，静力工况主动土压力 Ea 及其分力与力臂") : QString();
  layout.Figure(*book.drawing,
                QStringLiteral("图1 截面%1（比例 1:%2，尺寸单位 mm，标高单位 m）")
                    .arg(forces, QStringLiteral("%1")),
                kDrawingHeightMm);
  layout.ValueTables({book.elevations});
  layout.Line(QStringLiteral("标高与输入的相对标高 H（墙背处填土顶）同一基准。"), Face::Small);
}

// The notes of a check, one line each.
void AddNotes(BookLayout& layout, const std::vector<std::string>& notes) {
  for (const std::string& note : notes) {
    layout.Line(QStringLiteral("· ") + TypesetText(ToQString(note)), Face::Text);
  }
}

bool ShowsNoValue(const std::vector<core::BookValueTable>& tables) {
  return std::any_of(tables.begin(), tables.end(), [](const core::BookValueTable& table) {
    return std::any_of(table.rows.begin(), table.rows.end(),
                       [](const core::BookValueRow& row) { return row.value == core::kNoValue; });
  });
}

void AddStandardCheck(BookLayout& layout, const core::CalculationBook& book) {
  layout.Heading(QStringLiteral("四、规范复核（GB 50007-2011）"));
  if (book.standard.applicable) {
    layout.ValueTables(book.standardTables);
    if (ShowsNoValue(book.standardTables)) {
      layout.Line(QStringLiteral("表中“—”为不验算的量（另一种墙身材料的量或未作的验算），"
                                 "或无值的量。"),
                  Face::Small);
    }
    layout.Space(2);
    AddNotes(layout, book.standard.notes);
  } else {
    layout.Line(QStringLiteral("本算例未作规范复核：") + ToQString(book.standard.reason),
                Face::Text);
  }
  layout.SubHeading(QStringLiteral("计算过程"));
  layout.Working(book.standardText, true);
}

void AddOverallStability(BookLayout& layout, const core::CalculationBook& book) {
  layout.Heading(QStringLiteral("五、") + ToQString(core::kOverallStabilityTitle));
  if (book.overall.applicable) {
    if (book.slipDrawing) {
      layout.Figure(*book.slipDrawing,
                    QStringLiteral("图2 最危险滑弧（比例 1:%1；坐标单位 m，"
                                   "原点在墙趾前缘、墙踵底标高处；虚线为地震工况）"),
                    kSlipFigureHeightMm);
    }
    layout.ValueTables(book.overallTables);
    layout.Space(2);
    AddNotes(layout, book.overall.notes);
  } else {
    layout.Line(QStringLiteral("本算例未作整体稳定验算：") + ToQString(book.overall.reason),
                Face::Text);
  }
  layout.SubHeading(QStringLiteral("计算过程"));
  layout.Working(book.overallText, true);
}

// The legacy report as it is, its verdicts in black: they do not govern.
void AddAppendix(BookLayout& layout, const core::CalculationBook& book) {
  layout.PageBreak();
  layout.Heading(ToQString(core::kAppendixTitle));
  layout.Line(ToQString(core::kAppendixNote), Face::Text);
  layout.Space(2);
  layout.Report(book.reportText);
}

}  // namespace

int PaintCalculationBook(const core::CalculationBook& book, const BookTitle& title,
                         QPagedPaintDevice& device, const BookContents& contents) {
  BookLayout layout(device);
  AddCover(layout, book.project, title);
  AddConclusion(layout, book.conclusion, contents);
  AddInputs(layout, book.inputs);
  AddSection(layout, book);
  AddStandardCheck(layout, book);
  AddOverallStability(layout, book);
  if (contents.appendix) {
    AddAppendix(layout, book);
  }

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

QString UnusableBookFace() {
  // Characters of every kind the book prints: its Chinese, digits, Latin
  // letters, the report's punctuation and Greek symbols.
  static const QString kSample = QStringLiteral(
      "挡土墙计算书第页结论输入数据截面简图规范复核满足不0123456789"
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,:;()=+-*/<>αβγδμφψ");
  for (const Face face : {Face::Text, Face::Report}) {
    const QFont font = BookFont(face);
    // A name that resolves to no installed font gives an empty family.
    bool usable = !QFontInfo(font).family().isEmpty();
    const QFontMetricsF metrics(font);
    for (const char32_t character : kSample.toUcs4()) {
      usable = usable && metrics.inFontUcs4(character);
    }
    if (!usable) {
      return font.family();
    }
  }
  return {};
}

QByteArray CalculationBookPdf(const core::CalculationBook& book, const BookTitle& title,
                              const BookContents& contents) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(QStringLiteral("挡土墙计算书 ") + title.fileName);
    writer.setCreator(QStringLiteral("wallcheck %1").arg(QString::fromLatin1(core::kFullVersion)));
    if (PaintCalculationBook(book, title, writer, contents) == 0) {
      return {};
    }
  }
  return RepairPdfTextMap(buffer.data());
}

}  // namespace wallcheck::gui
