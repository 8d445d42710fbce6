#pragma once

#include <QIcon>

namespace wallcheck::gui {

// The program's icon (a gravity wall with its fill), from the compiled-in SVG.
QIcon ApplicationIcon();

}  // namespace wallcheck::gui
