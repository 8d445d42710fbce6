#pragma once

// The faces and the layout grid of the program's windows. Header only, so that
// every Qt library of the program (the main window and the input forms) shares
// one definition without linking to another.

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cmath>

namespace wallcheck::gui {

// "宋体" and "黑体" are named after the Simplified Chinese faces installed with
// fonts-noto-cjk. Naming the SC face outright matters: Qt's own fallback for
// Han characters follows the locale and picks Japanese glyph forms under a C
// or English locale. The Windows face stands in where Noto is missing.
//
// Each font names one family, the installed one of the two. Given a list,
// Qt asks fontconfig for the face's whole fallback chain when the font is
// first used, one FcFontSort per face and script: a tenth of the program's
// start-up. With one family that waits for a character the face lacks,
// which in the Noto CJK faces the program's texts never reach.
// The list is read once: QFontDatabase::hasFamily would run fontconfig's
// substitution rules at each call.
inline QString InstalledFamily(const QString& noto, const QString& windows) {
  static const QStringList installed = QFontDatabase::families();
  return installed.contains(noto) || !installed.contains(windows) ? noto : windows;
}

inline QFont SongtiFont(qreal pointSize = 9) {
  QFont font;
  static const QString family =
      InstalledFamily(QStringLiteral("Noto Serif CJK SC"), QStringLiteral("SimSun"));
  font.setFamily(family);
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(pointSize);
  return font;
}

inline QFont HeitiFont(qreal pointSize = 10) {
  QFont font;
  static const QString family =
      InstalledFamily(QStringLiteral("Noto Sans CJK SC"), QStringLiteral("SimHei"));
  font.setFamily(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(pointSize);
  return font;
}

// The report's face: Latin letters and digits half the width of a Chinese
// character and all of one width, as in 宋体, so that the soil block's values
// stand under their header columns. Its text is set glyph by glyph, without
// HarfBuzz: a fixed face has nothing to shape, and the columns want each
// glyph's own advance.
inline QFont ReportFont(qreal pointSize = 9) {
  QFont font;
  static const QString family =
      InstalledFamily(QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("NSimSun"));
  font.setFamily(family);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setPointSizeF(pointSize);
  return font;
}

// The pixels of the dialog units of a window font, in which the layouts are
// written: one horizontal unit is a quarter of the font's average character
// width, one vertical unit an eighth of its height, rounded as the Windows
// dialog manager does (MulDiv). Positions are inside the client area.
//
// Both figures are taken as the layouts' own faces have them. 宋体 and 黑体
// have half-width Latin letters and a cell exactly one em tall, so their
// average character width is half the em and their height the em. The Noto
// CJK faces set Latin proportionally, a third wider on average, and add some
// 45% of ascent and descent to the em: measured as they are, they would
// stretch every layout in both directions against the Chinese captions it
// was sized for. The em keeps the layouts' proportions and, at 96 dpi, the
// pixel sizes they were drawn at.
class DialogMetrics {
 public:
  explicit DialogMetrics(const QFont& font) : baseY_(QFontInfo(font).pixelSize()) {
    baseX_ = (baseY_ + 1) / 2;
  }

  int X(int units) const { return Scale(units, baseX_, 4); }
  int Y(int units) const { return Scale(units, baseY_, 8); }
  QPoint Point(int x, int y) const { return {X(x), Y(y)}; }
  QSize Size(int w, int h) const { return {X(w), Y(h)}; }
  QRect Rect(int x, int y, int w, int h) const { return {Point(x, y), Size(w, h)}; }

  // The average character width and the height in pixels: four horizontal
  // and eight vertical units.
  int baseX() const { return baseX_; }
  int baseY() const { return baseY_; }

 private:
  static int Scale(int units, int base, int divisor) {
    return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
  }

  int baseX_;
  int baseY_;
};

}  // namespace wallcheck::gui
