#include "gui/book/book_typesetting.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace wallcheck::gui {
namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000); }

// The character at i, both halves of a pair read as one.
char32_t CodeAt(const QString& text, qsizetype i) {
  const QChar c = text.at(i);
  if (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()) {
    return QChar::surrogateToUcs4(text.at(i - 1), c);
  }
  if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
    return QChar::surrogateToUcs4(c, text.at(i + 1));
  }
  return c.unicode();
}

// Chinese characters and their punctuation, full-width forms included:
// a line may end around any of them.
bool IsChinese(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsIn(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// Never the first character of a line.
bool IsClosing(char32_t c) { return IsIn(c, U"，。、；：！？）》」』】〕〉,.;:!?)]}%′″°”’"); }
// Never the last.
bool IsOpening(char32_t c) { return IsIn(c, U"（《「『【〔〈([{“‘"); }
bool IsRelation(char32_t c) { return IsIn(c, U"=≤≥<>≈≠"); }
bool IsSeparator(char32_t c) { return IsIn(c, U"，；：、。！？"); }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsLatin(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// The end of a number: a digit, or the "∞" and "—" of a value that is none.
bool EndsNumber(char32_t c) { return IsDigit(c) || c == U'∞' || c == U'—'; }
// The start of a unit after a number and a blank: "kPa", "m", "°", "%".
bool StartsUnit(char32_t c) { return IsLatin(c) || IsIn(c, U"°%μ"); }

// Whether `text` ends with a code's number and edition, "50007-2011": its
// clause follows it on the same line.
bool IsCodeNumber(const QString& text) {
  static const QRegularExpression kCode(QStringLiteral("(^|\\s)[0-9]{4,5}-[0-9]{2,4}$"));
  return text.contains(kCode);
}

}  // namespace

QString TypesetText(const QString& text) {
  struct Rule {
    QRegularExpression pattern;
    QString replacement;
  };
  static const std::array<Rule, 8> kRules{{
      {QRegularExpression(QStringLiteral(">=")), QStringLiteral("≥")},
      {QRegularExpression(QStringLiteral("<=")), QStringLiteral("≤")},
      {QRegularExpression(QStringLiteral("(?<=[0-9])\\*(?=[0-9])")), QStringLiteral("×")},
      {QRegularExpression(QStringLiteral("\\*")), QStringLiteral("·")},
      {QRegularExpression(QStringLiteral("(^|(?<=[0-9\\s/]))m2(?![0-9A-Za-z])")),
       QStringLiteral("m²")},
      {QRegularExpression(QStringLiteral("(^|(?<=[0-9\\s/]))m3(?![0-9A-Za-z])")),
       QStringLiteral("m³")},
      {QRegularExpression(QStringLiteral("(?<=[\\p{L}\\p{N}])'")), QStringLiteral("′")},
      {QRegularExpression(QStringLiteral("(?<=[0-9]) 度|^度$")), QStringLiteral("°")},
  }};
  QString set = text;
  for (const Rule& rule : kRules) {
    set.replace(rule.pattern, rule.replacement);
  }
  return set;
}

LineBreak LineBreakBefore(const QString& text, qsizetype i) {
  if (i <= 0 || i >= text.size() || IsBlank(text.at(i)) || text.at(i).isLowSurrogate()) {
    return LineBreak::kNever;
  }
  const char32_t after = CodeAt(text, i);
  if (IsBlank(text.at(i - 1))) {
    // A line ends at a run of blanks: what stands either side decides.
    qsizetype last = i - 1;
    while (last >= 0 && IsBlank(text.at(last))) {
      --last;
    }
    if (last < 0) {
      return LineBreak::kNever;
    }
    const char32_t before = CodeAt(text, last);
    if (IsRelation(before) || IsOpening(before) || IsClosing(after)) {
      return LineBreak::kNever;
    }
    if (IsRelation(after)) {
      return LineBreak::kWeak;
    }
    if ((EndsNumber(before) && StartsUnit(after)) || (IsLatin(before) && IsDigit(after)) ||
        (IsDigit(after) && IsCodeNumber(text.left(last + 1)))) {
      return LineBreak::kNever;
    }
    return LineBreak::kNormal;
  }
  const char32_t before = CodeAt(text, i - 1);
  if (IsClosing(after) || IsOpening(before)) {
    return LineBreak::kNever;
  }
  if (IsSeparator(before) || (IsIn(before, U",;:") && !IsDigit(after))) {
    return LineBreak::kNormal;
  }
  if (IsDigit(before) && IsChinese(after)) {
    return LineBreak::kNever;  // "8.000度": the unit in Chinese
  }
  return IsChinese(before) || IsChinese(after) ? LineBreak::kIdeograph : LineBreak::kNever;
}

QStringList BreakLines(const QString& text, const std::function<double(const QString&)>& measure,
                       double width, const QString& indent) {
  QStringList lines;
  const qsizetype size = text.size();
  qsizetype start = 0;
  const auto piece = [&](qsizetype from, qsizetype to) {
    while (to > from && IsBlank(text.at(to - 1))) {
      --to;
    }
    return (lines.isEmpty() ? QString() : indent) + text.mid(from, to - from);
  };
  while (start < size) {
    if (measure(piece(start, size)) <= width) {
      lines << piece(start, size);
      break;
    }
    // The last place of each kind that fits, and how full it leaves the line.
    std::array<qsizetype, 4> last{-1, -1, -1, -1};
    double normalFill = 0;
    for (qsizetype i = start + 1; i < size; ++i) {
      const LineBreak kind = LineBreakBefore(text, i);
      if (kind == LineBreak::kNever) {
        continue;
      }
      const double used = measure(piece(start, i));
      if (used > width) {
        break;  // a longer line is wider still
      }
      last[static_cast<std::size_t>(kind)] = i;
      if (kind == LineBreak::kNormal) {
        normalFill = used / width;
      }
    }
    const auto at = [&](LineBreak kind) { return last[static_cast<std::size_t>(kind)]; };
    qsizetype cut = normalFill >= 0.5 ? at(LineBreak::kNormal)
                                      : std::max(at(LineBreak::kNormal), at(LineBreak::kIdeograph));
    if (cut <= start) {
      cut = at(LineBreak::kWeak);
    }
    if (cut <= start) {
      // A piece wider than the line: as much of it as fits, a character at least.
      cut = start + 1;
      while (cut < size && measure(piece(start, cut + 1)) <= width) {
        ++cut;
      }
      if (cut < size && text.at(cut).isLowSurrogate()) {
        cut += cut - 1 > start ? -1 : 1;
      }
    }
    lines << piece(start, cut);
    start = cut;
    while (start < size && IsBlank(text.at(start))) {
      ++start;
    }
  }
  if (lines.isEmpty()) {
    lines << QString();
  }
  return lines;
}

QStringList UnbreakablePieces(const QString& text, bool words) {
  QStringList pieces;
  qsizetype start = 0;
  const auto between = [&](qsizetype i) {
    return !words || IsBlank(text.at(i - 1)) || IsSeparator(CodeAt(text, i - 1)) ||
           IsIn(CodeAt(text, i - 1), U",;");
  };
  const LineBreak least = words ? LineBreak::kNormal : LineBreak::kWeak;
  for (qsizetype i = 1; i <= text.size(); ++i) {
    if (i == text.size() || (LineBreakBefore(text, i) >= least && between(i))) {
      const QString piece = text.mid(start, i - start).trimmed();
      if (!piece.isEmpty()) {
        pieces << piece;
      }
      start = i;
    }
  }
  return pieces;
}

}  // namespace wallcheck::gui
