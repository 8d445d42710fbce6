#pragma once

#include <span>
#include <string_view>

namespace wallcheck::core {

// The two tables, by the number that selects them.
enum TableId : int {
  kWallFrictionTable = 0,  // friction angle δ between fill and wall back
  kBaseFrictionTable = 1,  // friction coefficient μ between soil and wall base
};

struct ReferenceRow {
  std::string_view situation;  // column 0
  std::string_view value;      // column 1
};

struct ReferenceTable {
  std::string_view title;
  std::string_view header0;
  std::string_view header1;
  std::span<const ReferenceRow> rows;
};

// The look-up table for a table selector: 0 the wall-back friction angle δ,
// 1 the base friction coefficient μ; nullptr for any other selector.
const ReferenceTable* FindReferenceTable(int selector);

}  // namespace wallcheck::core
