/*
 * Builds the run-time description of the design record from one macro list and answers questions
 * about its fields. The list is included repeatedly, each time under other macro definitions:
 * first for the rows of each group, then for the row spans, the group list and the two name
 * switches. kFields joins the rows into one array, which DesignFields exposes and which the lookup
 * and the comparison walk. A field added to the list therefore reaches all of these without a
 * change here.
 */
#include "core/model/design_case.h"

#include <algorithm>
#include <array>

#include "core/model/number_field.h"

namespace wallcheck::core {
namespace {

// Each group of the table becomes a namespace of its own holding its rows;
// within it, Of() reaches the group in a design case.
#define DESIGN_GROUP(Type, member, Name, title)                     \
  namespace Name##Rows {                                            \
    constexpr FieldGroup kGroup = FieldGroup::Name;                 \
    inline Type& Of(DesignCase& d) { return d.member; }             \
    inline const Type& Of(const DesignCase& d) { return d.member; } \
    constexpr DesignField kRows[] = {
// #name makes the text name the member's own identifier, so renaming a member also changes the
// name used in design files. The lambdas capture nothing, which lets them become the plain
// function pointers ref and get.
#define DESIGN_FIELD(name, value, symbol, label, unit, step, explore, choices) \
  DesignField{#name,                                                           \
              kGroup,                                                          \
              value,                                                           \
              symbol,                                                          \
              label,                                                           \
              unit,                                                            \
              step,                                                            \
              explore,                                                         \
              choices,                                                         \
              [](DesignCase& d) -> double& { return Of(d).name; },             \
              [](const DesignCase& d) { return Of(d).name; }},
#define DESIGN_GROUP_END() \
  }                        \
  ;                        \
  }
#include "core/model/design_fields.def"

constexpr std::span<const DesignField> kGroupRows[] = {
#define DESIGN_GROUP(Type, member, Name, title) Name##Rows::kRows,
#define DESIGN_FIELD(...)
#define DESIGN_GROUP_END()
#include "core/model/design_fields.def"
};

// Evaluated at compile time, because the array below needs its size as a constant.
constexpr std::size_t CountFields() {
  std::size_t count = 0;
  for (const std::span<const DesignField> rows : kGroupRows) {
    count += rows.size();
  }
  return count;
}

// Every group's rows, one after another.
constexpr std::array<DesignField, CountFields()> kFields = [] {
  std::array<DesignField, CountFields()> all{};
  auto next = all.begin();
  // std::copy returns the position after the last row written, which is where the next group
  // starts.
  for (const std::span<const DesignField> rows : kGroupRows) {
    next = std::copy(rows.begin(), rows.end(), next);
  }
  return all;
}();

constexpr FieldGroup kGroups[] = {
#define DESIGN_GROUP(Type, member, Name, title) FieldGroup::Name,
#define DESIGN_FIELD(...)
#define DESIGN_GROUP_END()
#include "core/model/design_fields.def"
};

}  // namespace

std::string_view GroupName(FieldGroup group) {
  switch (group) {
#define DESIGN_GROUP(Type, member, Name, title) \
  case FieldGroup::Name:                        \
    return #Name;
#define DESIGN_FIELD(...)
#define DESIGN_GROUP_END()
#include "core/model/design_fields.def"
  }
  // Reached only when group holds a value that is no enumerator; the name is then empty.
  return {};
}

std::string_view GroupTitle(FieldGroup group) {
  switch (group) {
#define DESIGN_GROUP(Type, member, Name, title) \
  case FieldGroup::Name:                        \
    return title;
#define DESIGN_FIELD(...)
#define DESIGN_GROUP_END()
#include "core/model/design_fields.def"
  }
  return {};
}

std::span<const FieldGroup> FieldGroups() { return kGroups; }

std::span<const DesignField> DesignFields() { return kFields; }

const DesignField* FindDesignField(std::string_view name) {
  const auto* it = std::find_if(kFields.begin(), kFields.end(),
                                [name](const DesignField& f) { return f.name == name; });
  return it == kFields.end() ? nullptr : &*it;
}

std::string DesignField::Caption() const {
  return symbol.empty() ? std::string(label) : std::string(symbol) + " " + std::string(label);
}

// Choices match by exact equality: among the seismic intensities 7.5 is taken but 7.4 is not. A -0
// matches the choice 0, and a NaN matches none, though a field without choices takes it.
bool FieldTakes(const DesignField& field, double value) {
  return field.choices.empty() ||
         std::any_of(field.choices.begin(), field.choices.end(),
                     [value](const FieldChoice& choice) { return choice.value == value; });
}

std::string ChoicesText(const DesignField& field) {
  std::string allowed;
  for (const FieldChoice& choice : field.choices) {
    allowed += allowed.empty() ? "" : ", ";
    allowed += FieldText(choice.value);
    allowed += " (";
    allowed += choice.label;
    allowed += ")";
  }
  return allowed;
}

std::optional<std::string> FieldValueProblem(const DesignField& field, double value) {
  if (FieldTakes(field, value)) {
    return std::nullopt;
  }
  return std::string(field.name) + " takes only " + ChoicesText(field);
}

// The project texts and the ground are not in kFields, so they are compared apart; a further
// member of that kind has to be added here.
bool SameDesignCase(const DesignCase& a, const DesignCase& b) {
  return a.project == b.project && SameGround(a.ground, b.ground) &&
         std::all_of(kFields.begin(), kFields.end(), [&](const DesignField& field) {
           // With == a case holding a NaN would differ from itself, and a change from 0 to -0
           // would go unseen.
           return SameBits(field.get(a), field.get(b));
         });
}

}  // namespace wallcheck::core
