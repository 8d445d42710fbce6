#pragma once

#include <QProxyStyle>

namespace wallcheck::gui {

// The program's style: the platform's own, except that the arrow of a menu
// bar's or tool bar's overflow button is read when it is first drawn. A menu
// bar builds that button, hidden, as it is made, and the button shows only
// when the menus do not fit; yet reading its picture at once is the
// process's first image read, which makes Qt look through every image-format
// plugin installed: a few per cent of the start-up.
class ApplicationStyle : public QProxyStyle {
  Q_OBJECT

 public:
  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                     const QWidget* widget) const override;
};

}  // namespace wallcheck::gui
