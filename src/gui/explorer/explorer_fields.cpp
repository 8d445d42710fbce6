#include "gui/explorer/explorer_fields.h"

#include <QComboBox>
#include <cmath>

#include "core/design_case.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {
namespace {

struct CaptionRow {
  std::string_view name;
  const char* label;
  const char* unit;
};

// Symbols as the input forms and the report write them.
constexpr CaptionRow kCaptions[] = {
    {"groundwaterLevel", "地下水标高", "m"},
    {"gamma", "γ 重度", "kN/m3"},
    {"c", "c 粘聚力", "kPa"},
    {"psi", "ψ 内摩擦角", "度"},
    {"gammaDry", "γd 干重度", "kN/m3"},
    {"porosity", "n 孔隙率", "%"},
    {"voidRatio", "e 孔隙比", ""},
    {"B1", "B1 墙趾宽", "mm"},
    {"B2", "B2 前坡宽", "mm"},
    {"B3", "B3 墙顶宽", "mm"},
    {"B4", "B4 后坡宽", "mm"},
    {"H1", "H1 基底高差", "mm"},
    {"H2", "H2 墙趾高", "mm"},
    {"H3", "H3 趾上覆土", "mm"},
    {"H4", "H4 墙身高", "mm"},
    {"H5", "H5 墙顶超高", "mm"},
    {"beta", "β 填土坡角", "度"},
    {"elevation", "H 相对标高", "m"},
    {"deltaRatio", "δ/ψk 摩擦角比", ""},
    {"mu", "μ 基底摩擦系数", ""},
    {"Ksm", "Ksm 抗滑移限值", ""},
    {"Ktm", "Ktm 抗倾覆限值", ""},
    {"eccentricityLimit", "e/b 偏心限值", ""},
    {"q", "q 地面荷载", "kN/m2"},
    {"wallUnitWeight", "墙体容重", "kN/m3"},
};

}  // namespace

FieldCaption CaptionOf(std::string_view fieldName) {
  for (const CaptionRow& row : kCaptions) {
    if (row.name == fieldName) {
      return {QString::fromUtf8(row.label), QString::fromUtf8(row.unit)};
    }
  }
  return {ToQString(fieldName), {}};
}

QString CaptionWithUnit(const core::DesignField& field) {
  const FieldCaption caption = CaptionOf(field.name);
  return caption.unit.isEmpty() ? caption.label
                                : QStringLiteral("%1 (%2)").arg(caption.label, caption.unit);
}

QString ValueWithUnit(const core::DesignField& field, double value) {
  const FieldCaption caption = CaptionOf(field.name);
  const QString symbol = caption.label.section(QLatin1Char(' '), 0, 0);
  QString text = QStringLiteral("%1 = %2").arg(symbol, ShortNumber(value));
  if (!caption.unit.isEmpty()) {
    text += QLatin1Char(' ') + caption.unit;
  }
  return text;
}

QString ShortNumber(double value) {
  if (std::isnan(value)) {
    return QStringLiteral("—");
  }
  if (std::isinf(value)) {
    return value > 0 ? QStringLiteral("∞") : QStringLiteral("−∞");
  }
  if (value == 0) {
    return QStringLiteral("0");  // not "-0"
  }
  return QString::number(value, 'g', 6);
}

void FillFieldChoices(QComboBox* box) {
  box->clear();
  bool first = true;
  core::FieldGroup group = core::FieldGroup::FillSoil;
  for (const core::DesignField& field : core::DesignFields()) {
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
