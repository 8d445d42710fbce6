#pragma once

#include <QFont>
#include <QSize>

namespace wallcheck {

// The face of the input forms and the table viewer: 黑体 at 10 points. Where
// SimHei is missing, Noto Sans CJK SC stands in, named first among the
// fallbacks so that Han characters take their Simplified forms whatever the
// locale says.
QFont FormFont();

// Dialog units of a font, as the dialog layouts are measured: a horizontal
// unit is a quarter of the average letter width, a vertical unit an eighth of
// the line height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int X(int units) const;
  int Y(int units) const;
  QSize Size(int width, int height) const { return {X(width), Y(height)}; }

 private:
  int baseX_;
  int baseY_;
};

}  // namespace wallcheck
