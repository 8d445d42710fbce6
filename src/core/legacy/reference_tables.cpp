/*
 * Keeps two look-up tables as constant text and hands one out by its number. Each table holds a
 * view of its row array, not a copy, and everything has static storage, so a returned pointer
 * stays valid for the whole run.
 */
#include "core/legacy/reference_tables.h"

#include <array>

namespace wallcheck::core {
namespace {

// "－" is the full-width hyphen-minus, with a blank on either side.
constexpr std::array kWallFrictionRows = {
    ReferenceRow{"墙背平滑,排水不良", "(0 － 0.33)Ψk"},
    ReferenceRow{"墙背粗糙,排水良好", "(0.33 － 0.50)Ψk"},
    ReferenceRow{"墙背很粗糙,排水良好", "(0.50 － 0.67)Ψk"},
    ReferenceRow{"墙背与填土间不可能滑动", "(0.67 － 1.00)Ψk"},
};

constexpr std::array kBaseFrictionRows = {
    ReferenceRow{"可塑粘性土", "0.25 － 0.30"},
    ReferenceRow{"硬塑粘性土", "0.30 － 0.35"},
    ReferenceRow{"坚硬粘性土", "0.35 － 0.45"},
    ReferenceRow{"粉土", "0.30 － 0.40"},
    ReferenceRow{"中砂、粗砂、砾砂", "0.40 － 0.50"},
    ReferenceRow{"碎石土", "0.40 － 0.60"},
    ReferenceRow{"软质岩", "0.40 － 0.60"},
    ReferenceRow{"表面粗糙的硬质岩", "0.65 － 0.75"},
};

constexpr ReferenceTable kWallFriction{"土对挡土墙墙背的摩擦角δ", "挡土墙情况", "摩擦角δ",
                                       kWallFrictionRows};
constexpr ReferenceTable kBaseFriction{"土对挡土墙墙底的摩擦系数μ", "土的类别", "摩擦系数μ",
                                       kBaseFrictionRows};

}  // namespace

const ReferenceTable* FindReferenceTable(int selector) {
  // The literals match kWallFrictionTable and kBaseFrictionTable and have to change with them.
  switch (selector) {
    case 0:
      return &kWallFriction;
    case 1:
      return &kBaseFriction;
    // Negative numbers land here too, so a caller has to test for nullptr before reading the
    // table.
    default:
      return nullptr;
  }
}

}  // namespace wallcheck::core
