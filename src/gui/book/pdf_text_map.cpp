#include "gui/book/pdf_text_map.h"

#include <QFontInfo>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <algorithm>
#include <optional>
#include <vector>

#include "gui/dialog_metrics.h"

namespace wallcheck::gui {
namespace {

// The radicals that CJK faces draw as ideographs: the CJK radicals supplement
// and the Kangxi radicals.
constexpr char16_t kFirstRadical = 0x2E80;
constexpr char16_t kLastRadical = 0x2FDF;
constexpr char16_t kFirstIdeograph = 0x4E00;
constexpr char16_t kLastIdeograph = 0x9FFF;

QString Range(char16_t first, char16_t last) {
  QString text;
  text.reserve(last - first + 1);
  for (char32_t code = first; code <= last; ++code) {
    text.append(QChar(static_cast<char16_t>(code)));
  }
  return text;
}

// radical → ideograph, wherever one of the book's faces draws the two with
// one glyph.
QHash<char16_t, char16_t> RadicalIdeographs() {
  QHash<char16_t, char16_t> result;
  const QString radicals = Range(kFirstRadical, kLastRadical);
  const QString ideographs = Range(kFirstIdeograph, kLastIdeograph);
  for (const QFont& font : {HeitiFont(), ReportFont()}) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) {
      continue;
    }
    const QList<quint32> radicalGlyphs = raw.glyphIndexesForString(radicals);
    const QList<quint32> ideographGlyphs = raw.glyphIndexesForString(ideographs);
    QHash<quint32, char16_t> byGlyph;
    for (qsizetype i = 0; i < radicalGlyphs.size(); ++i) {
      if (radicalGlyphs[i] != 0) {
        byGlyph.insert(radicalGlyphs[i], 0);
      }
    }
    for (qsizetype i = 0; i < ideographGlyphs.size(); ++i) {
      const auto found = byGlyph.find(ideographGlyphs[i]);
      if (found != byGlyph.end() && found.value() == 0) {
        found.value() = static_cast<char16_t>(kFirstIdeograph + i);
      }
    }
    for (qsizetype i = 0; i < radicalGlyphs.size(); ++i) {
      const char16_t ideograph = byGlyph.value(radicalGlyphs[i], 0);
      const auto radical = static_cast<char16_t>(kFirstRadical + i);
      if (ideograph != 0 && !result.contains(radical)) {
        result.insert(radical, ideograph);
      }
    }
  }
  return result;
}

std::optional<qint64> Digits(const QByteArray& pdf, qsizetype& at) {
  const qsizetype start = at;
  qint64 value = 0;
  while (at < pdf.size() && pdf[at] >= '0' && pdf[at] <= '9' && at - start < 12) {
    value = value * 10 + (pdf[at] - '0');
    ++at;
  }
  if (at == start) {
    return std::nullopt;
  }
  return value;
}

bool Expect(const QByteArray& pdf, qsizetype& at, QByteArrayView text) {
  if (pdf.mid(at, text.size()) != text) {
    return false;
  }
  at += text.size();
  return true;
}

struct Xref {
  qsizetype at = 0;  // of "xref"
  std::vector<qint64> offsets;
  std::vector<bool> used;
};

// The one cross-reference section QPdfWriter ends its file with:
// "xref\n0 N\n" and N entries of 20 bytes.
std::optional<Xref> ReadXref(const QByteArray& pdf) {
  const qsizetype start = pdf.lastIndexOf("startxref");
  if (start < 0) {
    return std::nullopt;
  }
  qsizetype at = start + 9;
  while (at < pdf.size() && (pdf[at] == '\n' || pdf[at] == '\r' || pdf[at] == ' ')) {
    ++at;
  }
  const auto xrefAt = Digits(pdf, at);
  if (!xrefAt || *xrefAt >= start) {
    return std::nullopt;
  }
  Xref xref;
  xref.at = static_cast<qsizetype>(*xrefAt);
  at = xref.at;
  if (!Expect(pdf, at, "xref\n0 ")) {
    return std::nullopt;
  }
  const auto count = Digits(pdf, at);
  if (!count || !Expect(pdf, at, "\n") || at + *count * 20 > start) {
    return std::nullopt;
  }
  for (qint64 i = 0; i < *count; ++i, at += 20) {
    qsizetype field = at;
    const auto offset = Digits(pdf, field);
    if (!offset || field != at + 10 || (pdf[at + 17] != 'n' && pdf[at + 17] != 'f')) {
      return std::nullopt;
    }
    xref.offsets.push_back(*offset);
    xref.used.push_back(pdf[at + 17] == 'n');
  }
  return xref;
}

std::optional<char16_t> Hex4(QByteArrayView hex) {
  if (hex.size() != 4) {
    return std::nullopt;
  }
  char16_t value = 0;
  for (const char digit : hex) {
    const int nibble = QChar::fromLatin1(digit).isDigit() ? digit - '0'
                       : digit >= 'A' && digit <= 'F'     ? digit - 'A' + 10
                       : digit >= 'a' && digit <= 'f'     ? digit - 'a' + 10
                                                          : -1;
    if (nibble < 0) {
      return std::nullopt;
    }
    value = static_cast<char16_t>(value * 16 + nibble);
  }
  return value;
}

QByteArray ToHex4(uint value) {
  return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// The "<…>" tokens of a line, their insides.
QList<QByteArrayView> HexTokens(QByteArrayView line) {
  QList<QByteArrayView> tokens;
  qsizetype at = 0;
  while ((at = line.indexOf('<', at)) >= 0) {
    const qsizetype end = line.indexOf('>', at);
    if (end < 0) {
      break;
    }
    tokens << line.sliced(at + 1, end - at - 1);
    at = end + 1;
  }
  return tokens;
}

// A ToUnicode CMap in entries of one code each.
struct CMap {
  QByteArray head;                                         // up to the first section
  QByteArray tail;                                         // from "endcmap"
  std::vector<std::pair<QByteArray, QByteArray>> entries;  // source code, destination
};

// A ToUnicode CMap as QPdfWriter writes it (bfrange sections of arrays and
// runs, bfchar sections); nullopt when it is laid out otherwise.
std::optional<CMap> ReadCMap(const QByteArray& cmap) {
  const QList<QByteArray> lines = cmap.split('\n');
  QByteArray head;
  QByteArray tail;
  std::vector<std::pair<QByteArray, QByteArray>> entries;  // source code, destination
  enum class Part { Head, Range, Char, Between, Tail } part = Part::Head;
  for (const QByteArray& line : lines) {
    const bool opensRange = line.endsWith(" beginbfrange");
    const bool opensChar = line.endsWith(" beginbfchar");
    if (part == Part::Tail) {
      tail += line + '\n';
    } else if (opensRange || opensChar) {
      part = opensRange ? Part::Range : Part::Char;
    } else if (line == "endbfrange" || line == "endbfchar") {
      part = Part::Between;
    } else if (line == "endcmap") {
      part = Part::Tail;
      tail += line + '\n';
    } else if (part == Part::Head) {
      head += line + '\n';
    } else if (part == Part::Char) {
      const QList<QByteArrayView> tokens = HexTokens(line);
      if (tokens.size() != 2) {
        return std::nullopt;
      }
      entries.emplace_back(tokens[0].toByteArray(), tokens[1].toByteArray());
    } else if (part == Part::Range) {
      const QList<QByteArrayView> tokens = HexTokens(line);
      const auto first = tokens.size() >= 3 ? Hex4(tokens[0]) : std::nullopt;
      const auto last = tokens.size() >= 3 ? Hex4(tokens[1]) : std::nullopt;
      if (!first || !last || *last < *first) {
        return std::nullopt;
      }
      const qsizetype count = *last - *first + 1;
      const bool array = line.contains('[');
      if (array && tokens.size() != count + 2) {
        return std::nullopt;
      }
      const auto start = Hex4(tokens[2]);
      if (!array && (tokens.size() != 3 || (count > 1 && !start))) {
        return std::nullopt;
      }
      for (qsizetype i = 0; i < count; ++i) {
        const QByteArray source = ToHex4(*first + static_cast<uint>(i));
        const QByteArray destination = array        ? tokens[i + 2].toByteArray()
                                       : count == 1 ? tokens[2].toByteArray()
                                                    : ToHex4(*start + static_cast<uint>(i));
        entries.emplace_back(source, destination);
      }
    } else if (!line.trimmed().isEmpty()) {
      return std::nullopt;
    }
  }
  if (part != Part::Tail) {
    return std::nullopt;
  }
  return CMap{std::move(head), std::move(tail), std::move(entries)};
}

// The CMap written again as bfchar sections with every 4-digit destination
// through `drawn`; nullopt when it is laid out otherwise.
std::optional<QByteArray> RemapCMap(const QByteArray& cmap,
                                    const std::function<char16_t(char16_t)>& drawn) {
  std::optional<CMap> read = ReadCMap(cmap);
  if (!read) {
    return std::nullopt;
  }
  auto& [head, tail, entries] = *read;
  bool changed = false;
  for (auto& [source, destination] : entries) {
    if (const auto code = Hex4(destination)) {
      const char16_t mapped = drawn(*code);
      if (mapped != *code) {
        destination = ToHex4(mapped);
        changed = true;
      }
    }
  }
  if (!changed) {
    return cmap;
  }
  // At most 100 entries to a section, as the CMap format has it.
  QByteArray result = head;
  for (std::size_t first = 0; first < entries.size(); first += 100) {
    const std::size_t last = std::min(first + 100, entries.size());
    result += QByteArray::number(static_cast<qulonglong>(last - first)) + " beginbfchar\n";
    for (std::size_t i = first; i < last; ++i) {
      result += '<' + entries[i].first + "> <" + entries[i].second + ">\n";
    }
    result += "endbfchar\n";
  }
  // The tail keeps the split's empty last piece out.
  result += tail.chopped(1);
  return result;
}

struct Replacement {
  qsizetype from = 0;  // the object's first byte
  qsizetype to = 0;    // past its "endobj\n"
  QByteArray text;
};

// The data of the stream object `id` at `offset`, laid out as QPdfWriter
// writes an uncompressed one, and where the object ends.
struct Stream {
  QByteArray data;
  qsizetype end = 0;  // past "endobj\n"
};

std::optional<Stream> ReadStream(const QByteArray& pdf, int id, qint64 offset) {
  qsizetype at = static_cast<qsizetype>(offset);
  if (!Expect(pdf, at, QByteArray::number(id) + " 0 obj\n<< /Length ")) {
    return std::nullopt;
  }
  const auto length = Digits(pdf, at);
  if (!length || !Expect(pdf, at, " >>\nstream\n") || at + *length > pdf.size()) {
    return std::nullopt;
  }
  Stream stream{pdf.mid(at, static_cast<qsizetype>(*length)), 0};
  at += static_cast<qsizetype>(*length);
  if (!Expect(pdf, at, "\nendstream\nendobj\n")) {
    return std::nullopt;
  }
  stream.end = at;
  return stream;
}

std::optional<Replacement> RemapObject(const QByteArray& pdf, int id, qint64 offset,
                                       const std::function<char16_t(char16_t)>& drawn) {
  const std::optional<Stream> stream = ReadStream(pdf, id, offset);
  if (!stream) {
    return std::nullopt;
  }
  const auto remapped = RemapCMap(stream->data, drawn);
  if (!remapped) {
    return std::nullopt;
  }
  const qsizetype at = stream->end;
  Replacement replacement{static_cast<qsizetype>(offset), at, {}};
  replacement.text = QByteArray::number(id) + " 0 obj\n<< /Length " +
                     QByteArray::number(remapped->size()) + " >>\nstream\n" + *remapped +
                     "\nendstream\nendobj\n";
  return replacement;
}

// The Type0 font dictionary that holds the "/ToUnicode" key at `at`: its
// face's name without a subset tag, and its descendant CIDFont.
struct Type0Font {
  QByteArray baseFont;
  int descendant = 0;
};

std::optional<Type0Font> Type0Around(const QByteArray& pdf, qsizetype at) {
  const qsizetype start = pdf.lastIndexOf("<<", at);
  if (start < 0) {
    return std::nullopt;
  }
  const QByteArray dictionary = pdf.mid(start, at - start);
  qsizetype name = dictionary.indexOf("/BaseFont /");
  qsizetype descendant = dictionary.indexOf("/DescendantFonts [");
  if (name < 0 || descendant < 0) {
    return std::nullopt;
  }
  name += 11;
  const qsizetype nameEnd = dictionary.indexOf('\n', name);
  Type0Font font;
  font.baseFont = dictionary.mid(name, nameEnd < 0 ? -1 : nameEnd - name).trimmed();
  if (const qsizetype plus = font.baseFont.indexOf('+'); plus == 6) {
    font.baseFont.remove(0, 7);  // "ABCDEF+": a subset's tag
  }
  descendant += 18;
  const auto id = Digits(dictionary, descendant);
  if (!id || *id <= 0 || *id > 1'000'000'000) {
    return std::nullopt;
  }
  font.descendant = static_cast<int>(*id);
  return font;
}

// The width of each CID in a CIDFont's /W array (the text between its
// brackets): "c [w1 w2 …]" and "c_first c_last w" items.
std::optional<std::vector<std::pair<uint, QByteArray>>> ReadWidths(QByteArrayView items) {
  QList<QByteArray> tokens;
  QByteArray token;
  for (const char ch : items) {
    if (ch == '[' || ch == ']' || ch == ' ' || ch == '\n' || ch == '\r') {
      if (!token.isEmpty()) {
        tokens << token;
        token.clear();
      }
      if (ch == '[' || ch == ']') {
        tokens << QByteArray(1, ch);
      }
    } else {
      token += ch;
    }
  }
  if (!token.isEmpty()) {
    tokens << token;
  }
  std::vector<std::pair<uint, QByteArray>> widths;
  bool ok = false;
  for (qsizetype i = 0; i < tokens.size();) {
    const uint first = tokens[i].toUInt(&ok);
    if (!ok || i + 1 >= tokens.size()) {
      return std::nullopt;
    }
    if (tokens[i + 1] == "[") {
      i += 2;
      for (uint cid = first; i < tokens.size() && tokens[i] != "]"; ++i, ++cid) {
        widths.emplace_back(cid, tokens[i]);
      }
      if (i >= tokens.size()) {
        return std::nullopt;
      }
      ++i;
      continue;
    }
    const uint last = tokens[i + 1].toUInt(&ok);
    if (!ok || i + 2 >= tokens.size() || last < first || last - first > 0xFFFF) {
      return std::nullopt;
    }
    for (uint cid = first; cid <= last; ++cid) {
      widths.emplace_back(cid, tokens[i + 2]);
    }
    i += 3;
  }
  return widths;
}

// The CIDFont object `id` at `offset` with every glyph that stands for a
// character other than ASCII given the width of two ASCII glyphs, when all
// of its ASCII glyphs have one width (a face set on columns, whose other
// glyphs are drawn at the start of their two columns); nullopt when there is
// nothing to change or the object is laid out otherwise.
std::optional<Replacement> WidenObject(const QByteArray& pdf, int id, qint64 offset,
                                       const CMap& cmap,
                                       const std::function<char16_t(char16_t)>& drawn) {
  const auto from = static_cast<qsizetype>(offset);
  const qsizetype end = pdf.indexOf("endobj\n", from);
  if (end < 0 || !pdf.mid(from).startsWith(QByteArray::number(id) + " 0 obj\n<<")) {
    return std::nullopt;
  }
  const QByteArray object = pdf.mid(from, end + 7 - from);
  const qsizetype open = object.indexOf("/W [");
  if (open < 0) {
    return std::nullopt;
  }
  qsizetype close = open + 4;
  for (int depth = 1; close < object.size() && depth > 0; ++close) {
    depth += object[close] == '[' ? 1 : object[close] == ']' ? -1 : 0;
  }
  auto widths = ReadWidths(QByteArrayView(object).sliced(open + 4, close - 1 - (open + 4)));
  if (!widths) {
    return std::nullopt;
  }
  QHash<uint, bool> ascii;  // CID → stands for an ASCII character
  for (const auto& [source, destination] : cmap.entries) {
    const auto cid = Hex4(source);
    const auto code = Hex4(destination);
    // CID 0 is the face's .notdef, which stands for nothing drawn.
    if (cid && *cid != 0 && !(code && *code == 0)) {
      ascii.insert(*cid, code && drawn(*code) < 0x80);
    }
  }
  QByteArray column;
  for (const auto& [cid, width] : *widths) {
    if (ascii.value(cid, false)) {
      if (!column.isEmpty() && width != column) {
        return std::nullopt;  // a proportional face
      }
      column = width;
    }
  }
  bool ok = false;
  const double columnWidth = column.toDouble(&ok);
  if (!ok || !(columnWidth > 0)) {
    return std::nullopt;
  }
  const QByteArray twoColumns = QByteArray::number(2 * columnWidth);
  bool changed = false;
  for (auto& [cid, width] : *widths) {
    if (ascii.contains(cid) && !ascii.value(cid) && width != twoColumns) {
      width = twoColumns;
      changed = true;
    }
  }
  if (!changed) {
    return std::nullopt;
  }
  QByteArray items;
  for (std::size_t i = 0; i < widths->size(); ++i) {
    const uint cid = (*widths)[i].first;
    if (i == 0 || cid != (*widths)[i - 1].first + 1) {
      items += (i == 0 ? "" : "]\n") + QByteArray::number(cid) + " [";
    } else {
      items += ' ';
    }
    items += (*widths)[i].second;
  }
  items += "]\n";
  QByteArray text = object;
  text.replace(open + 4, close - 1 - (open + 4), items);
  return Replacement{from, end + 7, text};
}

}  // namespace

char16_t DrawnCharacter(char16_t mapped) {
  if (mapped >= 0x01 && mapped < 0x20) {
    return u' ';
  }
  if (mapped < kFirstRadical || mapped > kLastRadical) {
    return mapped;
  }
  static const QHash<char16_t, char16_t> ideographs = RadicalIdeographs();
  return ideographs.value(mapped, mapped);
}

bool IsReportFace(QByteArrayView baseFont) {
  static const QByteArray report = [] {
    QByteArray family = QFontInfo(ReportFont()).family().toLatin1().toLower();
    family.replace(' ', "");
    return family;
  }();
  return !report.isEmpty() && baseFont.toByteArray().toLower().startsWith(report);
}

QByteArray RepairPdfTextMap(const QByteArray& pdf) {
  return RepairPdfTextMap(pdf, DrawnCharacter, IsReportFace);
}

QByteArray RepairPdfTextMap(const QByteArray& pdf, const std::function<char16_t(char16_t)>& drawn,
                            const std::function<bool(QByteArrayView)>& onColumns) {
  const std::optional<Xref> xref = ReadXref(pdf);
  if (!xref) {
    return pdf;
  }
  std::vector<Replacement> replacements;
  for (qsizetype at = 0; (at = pdf.indexOf("/ToUnicode ", at)) >= 0 && at < xref->at;) {
    const qsizetype key = at;
    at += 11;
    const auto id = Digits(pdf, at);
    if (!id || *id <= 0 || *id >= static_cast<qint64>(xref->offsets.size()) ||
        !xref->used[static_cast<std::size_t>(*id)]) {
      return pdf;
    }
    const qint64 offset = xref->offsets[static_cast<std::size_t>(*id)];
    const auto replacement = RemapObject(pdf, static_cast<int>(*id), offset, drawn);
    if (!replacement) {
      return pdf;
    }
    if (replacement->text != pdf.mid(replacement->from, replacement->to - replacement->from)) {
      replacements.push_back(*replacement);
    }
    const auto font = Type0Around(pdf, key);
    if (!onColumns || !font || !onColumns(font->baseFont) ||
        font->descendant >= static_cast<qint64>(xref->offsets.size()) ||
        !xref->used[static_cast<std::size_t>(font->descendant)]) {
      continue;
    }
    const auto stream = ReadStream(pdf, static_cast<int>(*id), offset);
    const auto cmap = stream ? ReadCMap(stream->data) : std::nullopt;
    if (cmap) {
      if (auto widened = WidenObject(pdf, font->descendant,
                                     xref->offsets[static_cast<std::size_t>(font->descendant)],
                                     *cmap, drawn)) {
        replacements.push_back(std::move(*widened));
      }
    }
  }
  if (replacements.empty()) {
    return pdf;
  }
  std::sort(replacements.begin(), replacements.end(),
            [](const Replacement& a, const Replacement& b) { return a.from < b.from; });
  // Where a byte of the old file stands in the new one; nothing may point
  // into a replaced object but its start.
  const auto moved = [&](qint64 offset) -> std::optional<qint64> {
    qint64 shift = 0;
    for (const Replacement& r : replacements) {
      if (offset > r.from && offset < r.to) {
        return std::nullopt;
      }
      if (offset >= r.to) {
        shift += r.text.size() - (r.to - r.from);
      }
    }
    return offset + shift;
  };

  QByteArray result;
  result.reserve(pdf.size() + 4096);
  qsizetype copied = 0;
  for (const Replacement& r : replacements) {
    if (r.from < copied || r.to > xref->at) {
      return pdf;
    }
    result += pdf.mid(copied, r.from - copied);
    result += r.text;
    copied = r.to;
  }
  result += pdf.mid(copied, xref->at - copied);
  const qsizetype newXrefAt = result.size();
  result += "xref\n0 " + QByteArray::number(static_cast<qulonglong>(xref->offsets.size())) + "\n";
  for (std::size_t i = 0; i < xref->offsets.size(); ++i) {
    if (!xref->used[i]) {
      result += "0000000000 65535 f \n";
      continue;
    }
    const auto offset = moved(xref->offsets[i]);
    if (!offset) {
      return pdf;
    }
    result += QByteArray::number(*offset).rightJustified(10, '0') + " 00000 n \n";
  }
  const qsizetype trailer =
      xref->at + static_cast<qsizetype>(xref->offsets.size() * 20) +
      QByteArrayView("xref\n0 \n").size() +
      QByteArray::number(static_cast<qulonglong>(xref->offsets.size())).size();
  const qsizetype startxref = pdf.lastIndexOf("startxref");
  result += pdf.mid(trailer, startxref - trailer);
  result += "startxref\n" + QByteArray::number(newXrefAt) + "\n%%EOF\n";
  return result;
}

}  // namespace wallcheck::gui
