#pragma once

namespace wallcheck::gui {

// The name of the executable, which is also the caption of the program's
// message boxes (the main window's and the input forms').
inline constexpr char kApplicationName[] = "wallcheck";

}  // namespace wallcheck::gui
