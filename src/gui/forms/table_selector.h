#pragma once

#include "core/legacy/reference_tables.h"

namespace wallcheck::gui {

// Which reference table the viewer shows: set by the parameter form's "查询"
// buttons just before they open it, kept for the rest of the session.
struct TableSelector {
  int table = core::kWallFrictionTable;
};

}  // namespace wallcheck::gui
