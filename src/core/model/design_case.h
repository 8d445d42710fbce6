#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/model/ground.h"
#include "core/model/project_info.h"

namespace wallcheck::core {

// Angles in degrees become radians through this factor, formed from 3.14 and
// not from pi (0.017444444444444446, not 0.017453292519943295). Every printed
// angle-dependent result of the report depends on it.
inline constexpr double DEG2RAD = 3.14 / 180;

// The unit weight of water, kN/m3, that both the report and the standard
// check take.
inline constexpr double kWaterUnitWeight = 9.8;

// A value a field may take, when it takes only some, with what it means.
struct FieldChoice {
  double value;
  std::string_view label;  // "水土分算"
};

// Any value is taken (every field of the report's three forms).
inline constexpr std::span<const FieldChoice> kAnyValue{};

// The range the explorer opens a field with.
struct ExploreRule {
  enum class Kind : std::uint8_t {
    kAroundValue,  // the value ± `fraction` of itself
    kBetween,      // low … high
    kNotExplored,  // a choice of a few values, not a range
  };
  Kind kind = Kind::kNotExplored;
  double fraction = 0;
  double low = 0;
  double high = 0;
};

constexpr ExploreRule AroundValue(double fraction) {
  return {ExploreRule::Kind::kAroundValue, fraction, 0, 0};
}
constexpr ExploreRule Between(double low, double high) {
  return {ExploreRule::Kind::kBetween, 0, low, high};
}
inline constexpr ExploreRule NotExplored{};

// How the standard check takes the groundwater in the fill (waterMode).
inline constexpr FieldChoice kWaterModes[] = {
    {0, "水土合算"},  // the fill below the water saturated, no water pressure of its own
    {1, "水土分算"},  // the fill buoyant, the water's pressure and uplift apart
};

// The seismic intensity of the site (seismicIntensity) with its design ground
// acceleration; the half degrees are the intermediate accelerations of
// GB 50011-2010 table 3.2.2.
inline constexpr FieldChoice kSeismicIntensities[] = {
    {0, "不计地震"},  {7, "7度 0.10g"},   {7.5, "7度 0.15g"},
    {8, "8度 0.20g"}, {8.5, "8度 0.30g"}, {9, "9度 0.40g"},
};

// The wall's material for the wall-body strength check (wallMaterial).
inline constexpr FieldChoice kWallMaterials[] = {
    {0, "素混凝土"},  // plain concrete, GB 50010-2010 Appendix D
    {1, "毛石砌体"},  // stone masonry, GB 50003-2011
};

// The mortar's factor α of GB 50003-2011 Appendix D.0.1 (mortarAlpha): by the
// mortar's strength class.
inline constexpr FieldChoice kMortarAlphas[] = {
    {0.0015, "砂浆≥M5"},
    {0.002, "砂浆M2.5"},
    {0.009, "砂浆强度0"},
};

// The groups of the record, each a struct of doubles at their defaults, in the
// order and with the values of core/design_fields.def.
#define DESIGN_GROUP(Type, member, Name, title) struct Type {
#define DESIGN_FIELD(name, value, ...) double name = value;
#define DESIGN_GROUP_END() \
  }                        \
  ;
#include "core/model/design_fields.def"

// The input values of one design case, starting at the built-in defaults,
// and the calculation book's cover that its design file carries with them.
struct DesignCase {
#define DESIGN_GROUP(Type, member, Name, title) Type member{};
#define DESIGN_FIELD(...)
#define DESIGN_GROUP_END()
#include "core/model/design_fields.def"
  ProjectInfo project{};  // text only: no field of the table, read by no calculation
  // The ground behind the wall beyond β and q: no field of the table either;
  // empty, every calculation is the one for the plane at β.
  Ground ground{};
};

// A group by its name in design files: FieldGroup::StandardCheck holds the
// struct StandardCheckParams.
enum class FieldGroup : std::uint8_t {
#define DESIGN_GROUP(Type, member, Name, title) Name,
#define DESIGN_FIELD(...)
#define DESIGN_GROUP_END()
#include "core/model/design_fields.def"
};

// The group's name in design files and messages: "FillSoil".
std::string_view GroupName(FieldGroup group);

// The group's Chinese title, as its form, its button and the book name it:
// "土层资料".
std::string_view GroupTitle(FieldGroup group);

// Every group, in record order.
std::span<const FieldGroup> FieldGroups();

// One field of the record, as core/design_fields.def describes it.
struct DesignField {
  std::string_view name;  // "B3": in design files, on the command line, in json
  FieldGroup group;
  double defaultValue;
  std::string_view symbol;  // "B3", "γ", or "" where the forms use words
  std::string_view label;   // "墙顶宽"
  std::string_view unit;    // "mm", or "" for a pure number
  double step;              // the finest step worth showing
  ExploreRule explore;
  std::span<const FieldChoice> choices;  // empty: any value
  double& (*ref)(DesignCase&);
  double (*get)(const DesignCase&);

  // The symbol, or the label where there is none: "B3", "地下水标高".
  std::string_view ShortName() const { return symbol.empty() ? label : symbol; }
  // The symbol and the label: "B3 墙顶宽", or the label alone.
  std::string Caption() const;
};

// All fields, in record order.
std::span<const DesignField> DesignFields();

// nullptr when no field carries this exact name.
const DesignField* FindDesignField(std::string_view name);

// Whether a field takes this value: any value, or one of its choices.
bool FieldTakes(const DesignField& field, double value);

// A field's choices with their meaning: "0 (水土合算), 1 (水土分算)".
std::string ChoicesText(const DesignField& field);

// Why a field cannot take this value (one of a few choices, and not this one),
// naming the values it takes with their meaning ("waterMode takes only
// 0 (水土合算), 1 (水土分算)"); nullopt when it can. Any finite or non-finite
// double is otherwise taken here: what a calculation makes of it is its own
// affair.
std::optional<std::string> FieldValueProblem(const DesignField& field, double value);

// The same value to the bit: -0 differs from 0, a NaN equals the same NaN.
inline bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Every field the same to the bit, the same project texts and the same
// ground to the bit. What a design file holds is what it holds to the bit.
bool SameDesignCase(const DesignCase& a, const DesignCase& b);

}  // namespace wallcheck::core
