#pragma once

#include <QString>
#include <string_view>

class QComboBox;

namespace wallcheck::core {
struct DesignField;
}  // namespace wallcheck::core

namespace wallcheck::gui {

// How the explorer names a design-case field: its symbol with a few words of
// Chinese, and its unit as the forms print it (empty for a pure number).
struct FieldCaption {
  QString label;  // "B3 墙顶宽"
  QString unit;   // "mm"
};

FieldCaption CaptionOf(const core::DesignField& field);

// "B3 墙顶宽 (mm)", or the label alone when the field has no unit.
QString CaptionWithUnit(const core::DesignField& field);

// "B3 = 1834.21 mm": a value as the explorer's messages and readouts show it.
QString ValueWithUnit(const core::DesignField& field, double value);

// A number for an axis or a readout: core::ShortValueText.
QString ShortNumber(double value);

// Fills a combo box with the explorable fields in record order, a separator between
// the groups, each item carrying the field's name as its data.
void FillFieldChoices(QComboBox* box);

// The field an item of such a box names; nullptr when none is chosen.
const core::DesignField* ChosenField(const QComboBox* box);

// Chooses the item of the named field; false when the box has none.
bool ChooseField(QComboBox* box, std::string_view fieldName);

}  // namespace wallcheck::gui
