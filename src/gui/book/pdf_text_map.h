#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

namespace wallcheck::gui {

// Qt's PDF writer tells readers which character each glyph stands for (the
// font's ToUnicode map) by the first code point, in code order, that the
// font draws with that glyph. The Noto CJK faces draw the Kangxi radicals and
// the CJK radicals supplement with the glyphs of the ideographs (⼟ U+2F1F
// is 土 U+571F, ⻚ U+2EDA is 页 U+9875), and the blank with the glyph of the
// tab: text copied or searched in the PDF would read radicals and tabs.
//
// And a reader puts a blank wherever one glyph ends short of where the next
// begins: the report's lines stand on 宋体's columns, where a character
// other than ASCII takes two, and the face draws Greek and some signs
// narrower, at the start of their two columns ("sin(α-δ)" would read
// "sin(α -δ )"). The widths a PDF gives its glyphs place no glyph (QPdfWriter
// positions each one), they only tell a reader where a glyph ends: in a face
// on columns every glyph for a character other than ASCII is given the width
// of two ASCII glyphs, so that the text copies as drawn.
//
// Rewrites the ToUnicode maps of a PDF laid out as QPdfWriter writes it, each
// entry through `drawn` (the character actually drawn for a code point the
// map names); in each font whose face `onColumns` names (its /BaseFont, the
// subset tag removed) and whose ASCII glyphs share one width, the widths as
// above; and the cross-reference table to match. Returns the PDF unchanged
// when it is not laid out so or names nothing to change.
QByteArray RepairPdfTextMap(const QByteArray& pdf, const std::function<char16_t(char16_t)>& drawn,
                            const std::function<bool(QByteArrayView)>& onColumns = {});

// The same through DrawnCharacter, with the report's face (ReportFont) on
// columns.
QByteArray RepairPdfTextMap(const QByteArray& pdf);

// Whether a PDF font's /BaseFont is the report's face (ReportFont()).
bool IsReportFace(QByteArrayView baseFont);

// The character drawn for a code point of a ToUnicode map: for a radical, the
// ideograph the book's faces draw with the same glyph; a blank for a control
// character (nothing drawn is one); otherwise the code point itself.
char16_t DrawnCharacter(char16_t mapped);

}  // namespace wallcheck::gui
