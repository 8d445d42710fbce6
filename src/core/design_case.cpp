#include "core/design_case.h"

#include <algorithm>
#include <array>

namespace wallcheck::core {
namespace {

// One row per field: its name, group and accessors of the member.
// clang-format off
#define WALLCHECK_FIELD(group, member, name)                      \
  DesignField{#name, FieldGroup::group,                           \
              [](DesignCase& d) -> double& { return d.member.name; }, \
              [](const DesignCase& d) { return d.member.name; }}
// clang-format on

constexpr std::array kFields = {
    WALLCHECK_FIELD(FillSoil, fillSoil, groundwaterLevel),
    WALLCHECK_FIELD(FillSoil, fillSoil, gamma),
    WALLCHECK_FIELD(FillSoil, fillSoil, c),
    WALLCHECK_FIELD(FillSoil, fillSoil, psi),
    WALLCHECK_FIELD(FillSoil, fillSoil, gammaDry),
    WALLCHECK_FIELD(FillSoil, fillSoil, porosity),
    WALLCHECK_FIELD(FillSoil, fillSoil, voidRatio),
    WALLCHECK_FIELD(WallSection, wallSection, B1),
    WALLCHECK_FIELD(WallSection, wallSection, B2),
    WALLCHECK_FIELD(WallSection, wallSection, B3),
    WALLCHECK_FIELD(WallSection, wallSection, B4),
    WALLCHECK_FIELD(WallSection, wallSection, H1),
    WALLCHECK_FIELD(WallSection, wallSection, H2),
    WALLCHECK_FIELD(WallSection, wallSection, H3),
    WALLCHECK_FIELD(WallSection, wallSection, H4),
    WALLCHECK_FIELD(WallSection, wallSection, H5),
    WALLCHECK_FIELD(WallSection, wallSection, beta),
    WALLCHECK_FIELD(WallSection, wallSection, elevation),
    WALLCHECK_FIELD(CalcParams, calcParams, deltaRatio),
    WALLCHECK_FIELD(CalcParams, calcParams, mu),
    WALLCHECK_FIELD(CalcParams, calcParams, Ksm),
    WALLCHECK_FIELD(CalcParams, calcParams, Ktm),
    WALLCHECK_FIELD(CalcParams, calcParams, eccentricityLimit),
    WALLCHECK_FIELD(CalcParams, calcParams, q),
    WALLCHECK_FIELD(CalcParams, calcParams, wallUnitWeight),
};

#undef WALLCHECK_FIELD

}  // namespace

std::string_view GroupName(FieldGroup group) {
  switch (group) {
    case FieldGroup::FillSoil:
      return "FillSoil";
    case FieldGroup::WallSection:
      return "WallSection";
    case FieldGroup::CalcParams:
      return "CalcParams";
  }
  return {};
}

std::span<const DesignField> DesignFields() { return kFields; }

const DesignField* FindDesignField(std::string_view name) {
  const auto* it = std::find_if(kFields.begin(), kFields.end(),
                                [name](const DesignField& f) { return f.name == name; });
  return it == kFields.end() ? nullptr : &*it;
}

}  // namespace wallcheck::core

namespace wallcheck::core {

bool SameDesignCase(const DesignCase& a, const DesignCase& b) {
  return std::all_of(kFields.begin(), kFields.end(), [&](const DesignField& field) {
    return SameBits(field.get(a), field.get(b));
  });
}

}  // namespace wallcheck::core
