#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// How the calculation book sets the texts the check writes in plain
// characters, and where it may break a line of them.
namespace wallcheck::gui {

// A text of the check as a book prints it: ">=" "≥", "<=" "≤", "*" "×"
// between two digits and "·" elsewhere ("kN*m/m" "kN·m/m"), the units
// "m2" "m²" and "m3" "m³" (kN/m3, a value's m2), a prime "′" for the
// apostrophe after a letter or digit (γ′, A′c, 0.45y0′), and "°" for a
// number's " 度". Applying it twice changes nothing more. Not for the
// engineer's own texts (the project's names) nor the report of the
// appendix, whose bytes are the legacy program's.
QString TypesetText(const QString& text);

// Where a line may end before text[i]:
//   kNever  inside a number, a word or a formula; between a number and its
//           unit ("96.653 kPa", "8.000度"); after an opening and before a
//           closing bracket or a punctuation mark ("，pkmax" never starts a
//           line); after a relation ("Kt =" never ends one); inside a
//           citation ("GB 50007-2011 6.7.5-2")
//   kWeak       at the blank before a relation: "Nd ≤ φ·fcc·A′c | = 3010.482 kN/m"
//   kIdeograph  around a Chinese character, inside a term ("偏|心距")
//   kNormal     at any other blank and after a separator ("，" "," "；" "、")
enum class LineBreak {
  kNever,
  kWeak,
  kIdeograph,
  kNormal,
};
LineBreak LineBreakBefore(const QString& text, qsizetype i);

// The text in lines no wider than `width` by `measure`: each line as long as
// fits, ending where LineBreakBefore() allows: at a normal break that fills
// half the line or more, else at the last normal or Chinese break, else at a
// weak one, and inside a piece that cannot break only where the piece is
// wider than a whole line. Blanks where a line ends are dropped; the lines
// after the first start with `indent`.
QStringList BreakLines(const QString& text, const std::function<double(const QString&)>& measure,
                       double width, const QString& indent = {});

// The pieces of a text between the places a line may end: the narrowest a
// column can be without breaking inside one of them is the widest piece.
// With `words`, only the normal places at a blank or after a separator
// count, so that a Chinese term ("抗倾覆稳定性") and a relation
// ("pkmax ≤ 1.2fa = 231.203 kPa") stay one piece.
QStringList UnbreakablePieces(const QString& text, bool words = false);

}  // namespace wallcheck::gui
