#include "gui/explorer/explorer_fields.h"

#include <QComboBox>

#include "core/model/design_case.h"
#include "core/text/format_number.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {
FieldCaption CaptionOf(const core::DesignField& field) {
  return {ToQString(field.Caption()), ToQString(field.unit)};
}

QString CaptionWithUnit(const core::DesignField& field) {
  const FieldCaption caption = CaptionOf(field);
  return caption.unit.isEmpty() ? caption.label
                                : QStringLiteral("%1 (%2)").arg(caption.label, caption.unit);
}

QString ValueWithUnit(const core::DesignField& field, double value) {
  QString text = QStringLiteral("%1 = %2").arg(ToQString(field.ShortName()), ShortNumber(value));
  if (!field.unit.empty()) {
    text += QLatin1Char(' ') + ToQString(field.unit);
  }
  return text;
}

QString ShortNumber(double value) { return ToQString(core::ShortValueText(value)); }

void FillFieldChoices(QComboBox* box) {
  box->clear();
  bool first = true;
  core::FieldGroup group = core::FieldGroup::FillSoil;
  for (const core::DesignField& field : core::DesignFields()) {
    if (field.explore.kind == core::ExploreRule::Kind::kNotExplored) {
      continue;  // a choice of a few values, not a range to explore
    }
    if (!first && field.group != group) {
      box->insertSeparator(box->count());
    }
    first = false;
    group = field.group;
    box->addItem(CaptionWithUnit(field),
                 QString::fromLatin1(field.name.data(), static_cast<qsizetype>(field.name.size())));
  }
}

const core::DesignField* ChosenField(const QComboBox* box) {
  const QByteArray name = box->currentData().toString().toLatin1();
  return core::FindDesignField(
      std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
}

bool ChooseField(QComboBox* box, std::string_view fieldName) {
  const int index = box->findData(
      QString::fromLatin1(fieldName.data(), static_cast<qsizetype>(fieldName.size())));
  if (index < 0) {
    return false;
  }
  box->setCurrentIndex(index);
  return true;
}

}  // namespace wallcheck::gui
