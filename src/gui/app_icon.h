#pragma once

#include <QIcon>

namespace wallcheck {

// The program's icon (a gravity wall with its fill), from the compiled-in SVG.
QIcon ApplicationIcon();

}  // namespace wallcheck
