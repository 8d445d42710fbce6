#pragma once

#include <QByteArray>
#include <functional>

namespace wallcheck::gui {

// Qt's PDF writer tells readers which character each glyph stands for (the
// font's ToUnicode map) by the first code point, in code order, that the
// font draws with that glyph. The Noto CJK faces draw the Kangxi radicals and
// the CJK radicals supplement with the glyphs of the ideographs (⼟ U+2F1F
// is 土 U+571F, ⻚ U+2EDA is 页 U+9875), and the blank with the glyph of the
// tab: text copied or searched in the PDF would read radicals and tabs.
//
// Rewrites the ToUnicode maps of a PDF laid out as QPdfWriter writes it, each
// entry through `drawn` (the character actually drawn for a code point the
// map names), and the cross-reference table to match. Returns the PDF
// unchanged when it is not laid out so or names nothing to change.
QByteArray RepairPdfTextMap(const QByteArray& pdf, const std::function<char16_t(char16_t)>& drawn);

// The same through DrawnCharacter.
QByteArray RepairPdfTextMap(const QByteArray& pdf);

// The character drawn for a code point of a ToUnicode map: for a radical, the
// ideograph the book's faces draw with the same glyph; a blank for a control
// character (nothing drawn is one); otherwise the code point itself.
char16_t DrawnCharacter(char16_t mapped);

}  // namespace wallcheck::gui
