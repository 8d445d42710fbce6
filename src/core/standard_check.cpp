#include "core/standard_check.h"

namespace wallcheck {
namespace {

constexpr StandardValueField kFields[] = {
    {"alpha", &StandardCheck::alpha},
    {"alpha0", &StandardCheck::alpha0},
    {"h", &StandardCheck::h},
    {"gamma", &StandardCheck::gamma},
    {"psi_a", &StandardCheck::psi_a},
    {"Kq", &StandardCheck::Kq},
    {"eta", &StandardCheck::eta},
    {"Ka", &StandardCheck::Ka},
    {"Ea", &StandardCheck::Ea},
    {"z", &StandardCheck::z},
    {"G", &StandardCheck::G},
    {"x0", &StandardCheck::x0},
    {"Eax", &StandardCheck::Eax},
    {"Eaz", &StandardCheck::Eaz},
    {"xf", &StandardCheck::xf},
    {"zf", &StandardCheck::zf},
    {"Kt", &StandardCheck::Kt},
    {"Gn", &StandardCheck::Gn},
    {"Gt", &StandardCheck::Gt},
    {"Eat", &StandardCheck::Eat},
    {"Ean", &StandardCheck::Ean},
    {"Ks", &StandardCheck::Ks},
    {"N", &StandardCheck::N},
    {"B", &StandardCheck::B},
    {"e", &StandardCheck::e},
    {"pk", &StandardCheck::pk},
    {"pkmax", &StandardCheck::pkmax},
    {"pkmin", &StandardCheck::pkmin},
    {"fa_required", &StandardCheck::fa_required},
};

}  // namespace

std::span<const StandardValueField> StandardValueFields() { return kFields; }

// Placeholder until the check is built: nothing is applicable.
StandardCheck CheckStandard(const DesignCase& /*designCase*/, std::string* text) {
  StandardCheck check;
  check.reason = "not built yet";
  if (text != nullptr) {
    *text += "规范复核: not built yet\r\n";
  }
  return check;
}

}  // namespace wallcheck
