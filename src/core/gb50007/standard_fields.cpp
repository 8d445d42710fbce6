/*
 * Constant tables tie each result value's key, symbol, Chinese label and unit to a pointer to
 * member, so that callers can walk a result generically instead of naming its fields. The
 * accessors at the end hand the tables out as spans. The rest deals with the wall body: it decides
 * whether a section or the whole body passes, and it writes the notes that explain how the
 * sections were taken. The notes depend on the order of the section table, since the first section
 * there is the one that states the notes common to all sections.
 */
#include <algorithm>
#include <iterator>

#include "core/gb50007/standard_check.h"
#include "core/text/report_lines.h"

namespace wallcheck::core {
namespace {

// The report's z and e are in mm and its pressures say kN/m2.
constexpr std::string_view kMetresFromMm = "m(计算书为mm,已换算)";
// Rows with this text carry the factor 1, because 1 kPa equals 1 kN/m2. Rows with kMetresFromMm
// carry 0.001 instead, which turns 1500 mm into 1.5 m. Change text and factor together.
constexpr std::string_view kPressure = "kPa(=kN/m2)";

// clang-format off
constexpr StandardValueField kFields[] = {
    {"alpha",       "α",     "墙背倾角",         "°",     &StandardCheck::alpha,       {"α", &CalcValues::alpha, 1, "度"}},
    {"alpha0",      "α0",    "基底倾角",         "°",     &StandardCheck::alpha0},
    {"h",           "h",     "挡土高度",         "m",     &StandardCheck::h},
    {"gamma",       "γ",     "填土重度",         "kN/m3", &StandardCheck::gamma},
    {"psi_a",       "ψa",    "主动土压力增大系数", "",    &StandardCheck::psi_a},
    {"Kq",          "Kq",    "地面荷载系数",     "",      &StandardCheck::Kq},
    {"eta",         "η",     "粘聚力系数",       "",      &StandardCheck::eta},
    {"Ka",          "Ka",    "主动土压力系数",   "",      &StandardCheck::Ka,          {"Ka", &CalcValues::Ka, 1, ""}},
    {"Ea",          "Ea",    "主动土压力",       "kN/m",  &StandardCheck::Ea,          {"Ea", &CalcValues::Ea, 1, "kN/m"}},
    {"z",           "z",     "Ea作用点高度",     "m",     &StandardCheck::z,           {"z", &CalcValues::z, 0.001, kMetresFromMm}},
    {"planeAngle",  "θcr",   "破裂面倾角",       "度",    &StandardCheck::planeAngle},
    {"G",           "G",     "墙重及趾上覆土重", "kN/m",  &StandardCheck::G},
    {"x0",          "x0",    "G对墙趾的力臂",    "m",     &StandardCheck::x0},
    {"Eax",         "Eax",   "Ea水平分力",       "kN/m",  &StandardCheck::Eax,         {"Eax", &CalcValues::Eax, 1, "kN/m"}},
    {"Eaz",         "Eaz",   "Ea竖向分力",       "kN/m",  &StandardCheck::Eaz,         {"Eaz", &CalcValues::Eaz, 1, "kN/m"}},
    {"xf",          "xf",    "Eaz的力臂",        "m",     &StandardCheck::xf},
    {"zf",          "zf",    "Eax的力臂",        "m",     &StandardCheck::zf},
    {"Kt",          "Kt",    "抗倾覆安全系数",   "",      &StandardCheck::Kt,          {"Kt", &CalcValues::Kt, 1, ""}},
    {"Gn",          "Gn",    "G垂直基底分力",    "kN/m",  &StandardCheck::Gn},
    {"Gt",          "Gt",    "G平行基底分力",    "kN/m",  &StandardCheck::Gt},
    {"Eat",         "Eat",   "Ea平行基底分力",   "kN/m",  &StandardCheck::Eat},
    {"Ean",         "Ean",   "Ea垂直基底分力",   "kN/m",  &StandardCheck::Ean},
    {"Ks",          "Ks",    "抗滑移安全系数",   "",      &StandardCheck::Ks,          {"Ks", &CalcValues::Ks, 1, ""}},
    {"N",           "N",     "基底法向力",       "kN/m",  &StandardCheck::N},
    {"B",           "B",     "斜基底宽度",       "m",     &StandardCheck::B},
    {"e",           "e",     "基底合力偏心距",   "m",     &StandardCheck::e,           {"e", &CalcValues::e, 0.001, kMetresFromMm}},
    {"pk",          "pk",    "基底平均压力",     "kPa",   &StandardCheck::pk},
    {"pkmax",       "pkmax", "基底最大压力",     "kPa",   &StandardCheck::pkmax,       {"Pkmax", &CalcValues::Pkmax, 1, kPressure}},
    {"pkmin",       "pkmin", "基底最小压力",     "kPa",   &StandardCheck::pkmin,       {"Pkmin", &CalcValues::Pkmin, 1, kPressure}},
    {"fa_required", "fa",    "要求地基承载力",   "kPa",   &StandardCheck::fa_required, {"要求fa", &CalcValues::fa, 1, kPressure}},
};

// Pw is resolved twice here: into Pwx and Pwz, horizontal and vertical, and into Pwt and Pwn,
// along and across the tilted base. The two pairs are alternatives for the same force and must not
// be added up.
constexpr StandardPartField<StandardWater> kWaterFields[] = {
    {"tw",           "tw",  "水位距填土顶深度", "m",     &StandardWater::tw},
    {"gammaBuoyant", "γ'",  "水下填土浮重度",   "kN/m3", &StandardWater::gammaBuoyant},
    {"hw",           "hw",  "墙踵以上水头",     "m",     &StandardWater::hw},
    {"Pw",           "Pw",  "水压力",           "kN/m",  &StandardWater::Pw},
    {"Pwx",          "Pwx", "水压力水平分力",   "kN/m",  &StandardWater::Pwx},
    {"Pwz",          "Pwz", "水压力竖向分力",   "kN/m",  &StandardWater::Pwz},
    {"xw",           "xw",  "Pwz的力臂",        "m",     &StandardWater::xw},
    {"zw",           "zw",  "Pwx的力臂",        "m",     &StandardWater::zw},
    {"Pwt",          "Pwt", "Pw平行基底分力",   "kN/m",  &StandardWater::Pwt},
    {"Pwn",          "Pwn", "Pw垂直基底分力",   "kN/m",  &StandardWater::Pwn},
    {"U",            "U",   "基底浮托力",       "kN/m",  &StandardWater::U},
    {"xU",           "xU",  "U距墙趾",          "m",     &StandardWater::xU},
};

// Many keys, such as Ka, Ea, Kt and e, also occur in kFields, so a key identifies a value only
// together with its table. liftedRatio is a fraction without a unit, not a percentage:
// gb50007::LiftedRatio gives, for B = 3 m and e = 0.8 m, a = 1.5 - 0.8 = 0.7 and 1 - 3·0.7/3 =
// 0.3.
constexpr StandardPartField<StandardSeismic> kSeismicFields[] = {
    {"theta",        "θ",     "地震角",           "°",     &StandardSeismic::theta},
    {"Kh",           "Kh",    "水平地震系数",     "",      &StandardSeismic::Kh},
    {"Cz",           "Cz",    "综合影响系数",     "",      &StandardSeismic::Cz},
    {"Fi",           "Fi",    "墙身地震惯性力",   "kN/m",  &StandardSeismic::Fi},
    {"yG",           "yG",    "G的形心距墙趾高度", "m",    &StandardSeismic::yG},
    {"gamma",        "γ/cosθ", "地震时填土重度",  "kN/m3", &StandardSeismic::gamma},
    {"Kq",           "Kq",    "地面荷载系数",     "",      &StandardSeismic::Kq},
    {"eta",          "η",     "粘聚力系数",       "",      &StandardSeismic::eta},
    {"Ka",           "Ka",    "地震主动土压力系数", "",    &StandardSeismic::Ka},
    {"Ea",           "Ea",    "地震主动土压力",   "kN/m",  &StandardSeismic::Ea},
    {"z",            "z",     "Ea作用点高度",     "m",     &StandardSeismic::z},
    {"planeAngle",   "θcr",   "破裂面倾角",       "度",    &StandardSeismic::planeAngle},
    {"Eax",          "Eax",   "Ea水平分力",       "kN/m",  &StandardSeismic::Eax},
    {"Eaz",          "Eaz",   "Ea竖向分力",       "kN/m",  &StandardSeismic::Eaz},
    {"xf",           "xf",    "Eaz的力臂",        "m",     &StandardSeismic::xf},
    {"zf",           "zf",    "Eax的力臂",        "m",     &StandardSeismic::zf},
    {"Kt",           "Kt",    "抗倾覆安全系数",   "",      &StandardSeismic::Kt},
    {"Eat",          "Eat",   "Ea平行基底分力",   "kN/m",  &StandardSeismic::Eat},
    {"Ean",          "Ean",   "Ea垂直基底分力",   "kN/m",  &StandardSeismic::Ean},
    {"Ks",           "Ks",    "抗滑移安全系数",   "",      &StandardSeismic::Ks},
    {"N",            "N",     "基底法向力",       "kN/m",  &StandardSeismic::N},
    {"e",            "e",     "基底合力偏心距",   "m",     &StandardSeismic::e},
    {"liftedRatio",  "零应力区", "基底零应力区比例", "",   &StandardSeismic::liftedRatio},
    {"pk",           "pk",    "基底平均压力",     "kPa",   &StandardSeismic::pk},
    {"pkmax",        "pkmax", "基底最大压力",     "kPa",   &StandardSeismic::pkmax},
    {"pkmin",        "pkmin", "基底最小压力",     "kPa",   &StandardSeismic::pkmin},
    {"faE_required", "faE",   "要求抗震承载力",   "kPa",   &StandardSeismic::faE_required},
};

// The width b is the one used in the correction, not necessarily that of the wall.
// gb50007::CorrectedBearingOf clamps it to 3 to 6 m, so a base 2.4 m wide gives b = 3 and its
// width term, which multiplies b - 3, vanishes. The depth d is kept whole; the 0.5 m is taken off
// only inside the formula.
constexpr StandardPartField<StandardBearing> kBearingFields[] = {
    {"fa",     "fa",  "修正后的地基承载力特征值", "kPa",   &StandardBearing::fa},
    {"faE",    "faE", "调整后的地基抗震承载力",   "kPa",   &StandardBearing::faE},
    {"b",      "b",   "基础宽度(取3~6m)",        "m",     &StandardBearing::b},
    {"d",      "d",   "基础埋置深度",             "m",     &StandardBearing::d},
    {"gammaM", "γm",  "基底以上土的重度",         "kN/m3", &StandardBearing::gammaM},
    {"gammaB", "γb",  "基底以下土的重度",         "kN/m3", &StandardBearing::gammaB},
};

// The order matters: StandardBodyNotes() treats entry 0 as the section that states the shared
// notes. It also sizes its lists from this table, but StandardBody::AllPass() names its members
// itself, so a new section has to be added in both places.
constexpr StandardBodySectionField kBodySections[] = {
    {"base",     "墙底截面", &StandardBody::base},
    {"toe_step", "台顶截面", &StandardBody::toeStep},
};

// The values of one material only, and those of a check made only where its
// condition holds.
bool ConcreteOnly(const WallBodyCheck& c) { return c.material == BodyMaterialKind::kPlainConcrete; }
bool MasonryOnly(const WallBodyCheck& c) { return c.material == BodyMaterialKind::kStoneMasonry; }
// Tests the outcome and not the material, so for a concrete section the crack_threshold row can
// apply while the crack_resistance row does not.
bool CrackChecked(const WallBodyCheck& c) { return c.crack != BodyVerdict::kNotChecked; }

// The names and the order of WallBodyValueFields().
constexpr StandardPartField<WallBodyCheck> kBodyFields[] = {
    {"h",                      "h",       "截面厚度",             "m",    &WallBodyCheck::h},
    {"H",                      "H",       "墙顶至截面中心的高度", "m",    &WallBodyCheck::H},
    {"N",                      "N",       "截面法向力",           "kN/m", &WallBodyCheck::N},
    {"V",                      "V",       "截面切向力",           "kN/m", &WallBodyCheck::V},
    {"e",                      "e",       "合力偏心距(偏向墙前为正)", "m", &WallBodyCheck::e},
    {"Nd",                     "Nd",      "法向力设计值",         "kN/m", &WallBodyCheck::Nd},
    {"Vd",                     "Vd",      "切向力设计值",         "kN/m", &WallBodyCheck::Vd},
    {"e_limit",                "[e]",     "偏心距限值",           "m",    &WallBodyCheck::eLimit},
    {"slenderness",            "l0/h,β",  "长细比或高厚比",       "",     &WallBodyCheck::slenderness},
    {"phi",                    "φ",       "稳定系数或影响系数",   "",     &WallBodyCheck::phi},
    {"compression_resistance", "Nu",      "受压承载力",           "kN/m", &WallBodyCheck::compressionResistance},
    {"crack_threshold",        "0.45y0'", "抗裂验算界限",         "m",    &WallBodyCheck::crackThreshold, ConcreteOnly},
    {"crack_resistance",       "Ncr",     "抗裂承载力",           "kN/m", &WallBodyCheck::crackResistance, CrackChecked},
    {"shear_resistance",       "Vu",      "受剪承载力",           "kN/m", &WallBodyCheck::shearResistance, MasonryOnly},
    {"Ac",                     "A'c",     "混凝土受压区面积",     "m2",   &WallBodyCheck::Ac, ConcreteOnly},
    {"fcc",                    "fcc",     "素混凝土抗压强度设计值", "MPa", &WallBodyCheck::fcc, ConcreteOnly},
    {"fct",                    "fct",     "素混凝土抗拉强度设计值", "MPa", &WallBodyCheck::fct, ConcreteOnly},
    {"gamma_plastic",          "γ",       "截面抵抗矩塑性影响系数", "",   &WallBodyCheck::gammaPlastic, ConcreteOnly},
    {"A",                      "A",       "砌体截面面积",         "m2",   &WallBodyCheck::A, MasonryOnly},
    {"gamma_a",                "γa",      "砌体强度调整系数",     "",     &WallBodyCheck::gammaA, MasonryOnly},
    {"fd",                     "f'",      "调整后的抗压强度",     "MPa",  &WallBodyCheck::fd, MasonryOnly},
    {"fvd",                    "fv'",     "调整后的抗剪强度",     "MPa",  &WallBodyCheck::fvd, MasonryOnly},
    {"phi0",                   "φ0",      "轴心受压稳定系数",     "",     &WallBodyCheck::phi0, MasonryOnly},
    {"sigma0",                 "σ0",      "平均压应力",           "MPa",  &WallBodyCheck::sigma0, MasonryOnly},
    {"mu",                     "μ",       "剪压复合受力影响系数", "",     &WallBodyCheck::mu, MasonryOnly},
};

// clang-format on

}  // namespace

// A section that was not cut counts as passed and its check is not read. A true result therefore
// does not prove that a check was made; look at cut for that.
bool StandardBodySection::Passes() const { return !cut || check.AllPass(); }

// When the toe step was not cut, the base section alone decides the result.
bool StandardBody::AllPass() const { return base.Passes() && toeStep.Passes(); }

// The tables have static storage, so this span and those below stay valid for the whole run and
// own nothing.
std::span<const StandardValueField> StandardValueFields() { return kFields; }

std::span<const StandardPartField<StandardWater>> StandardWaterFields() { return kWaterFields; }

std::span<const StandardPartField<StandardSeismic>> StandardSeismicFields() {
  return kSeismicFields;
}

std::span<const StandardPartField<StandardBearing>> StandardBearingFields() {
  return kBearingFields;
}

std::span<const StandardBodySectionField> StandardBodySections() { return kBodySections; }

// Returns the conditional rows as well. The caller has to test a row's condition against the
// WallBodyCheck at hand before using its value.
std::span<const StandardPartField<WallBodyCheck>> StandardBodyFields() { return kBodyFields; }

std::vector<std::string> StandardBodyNotes(const StandardBody& body,
                                           const WallBodyMaterial& material) {
  std::vector<std::string> notes;
  // The base is tilted, with the heel at height 0 and the toe at H1, so its midpoint lies at H1/2:
  // Hs = 5 m and H1 = 0.4 m give H = 4.8 m. Gt is subtracted because the weight's part along the
  // base acts against the thrust. This is fixed text, so a change in how the section's forces are
  // taken must be repeated here by hand.
  notes.emplace_back(
      "墙底截面取基底面:h=B,N、e与切向力T=Eat+Pwt-Gt取静力工况基底验算的值,"
      "H取墙顶至基底中点的高度Hs-H1/2。");
  if (body.toeStep.cut) {
    notes.emplace_back(
        "台顶截面取过墙趾台阶顶面(高于墙踵H1+H2)的水平面,自墙面至墙背:作用其上的有截面以上的墙身"
        "自重、墙背上部的土压力(附录L的E(y),ψa取全墙值,负值取0)与水土分算时截面以上水头的水压力;"
        "墙趾上覆土压在台阶上,不计。");
  } else {
    // The reason is set between a colon and a comma, so it has to be a clause without its own
    // closing punctuation.
    notes.push_back(Join({"台顶截面:", body.toeStep.skipped, ",截面不贯通墙身,不验算。"}));
  }
  // One list per section, at the same index as in kBodySections. All of them must be filled before
  // the first call of shared(), which searches every list.
  std::vector<std::string> own[std::size(kBodySections)];
  for (std::size_t i = 0; i < std::size(kBodySections); ++i) {
    const StandardBodySection& section = body.*kBodySections[i].member;
    // A section that was not cut is left out here, as the note above has already given its reason.
    if (section.cut && !section.check.applicable) {
      notes.push_back(Join({kBodySections[i].label, "无法验算:", section.check.reason, "。"}));
    }
    // This runs for an uncut section too, so its list also counts in shared(). If that list is
    // empty, no note is shared and each note of the base gets its label.
    own[i] = WallBodyNotes(section.check, material);
  }
  // A note both sections give is said once, the others with their section.
  const auto shared = [&](const std::string& note) {
    for (const std::vector<std::string>& list : own) {
      // Notes are compared as whole strings. The same sentence with a different number in it is
      // not shared and appears once per section, each time with its label.
      if (std::find(list.begin(), list.end(), note) == list.end()) {
        return false;
      }
    }
    return true;
  };
  // With notes P and Q for the base and P and R for the toe step, the result is P without a label,
  // then Q labelled as the base's and R as the toe step's.
  for (const std::string& note : own[0]) {
    notes.push_back(shared(note) ? note : Join({kBodySections[0].label, ":", note}));
  }
  for (std::size_t i = 1; i < std::size(kBodySections); ++i) {
    for (const std::string& note : own[i]) {
      // A shared note is by definition also in own[0], so the loop above has already written it.
      if (!shared(note)) {
        notes.push_back(Join({kBodySections[i].label, ":", note}));
      }
    }
  }
  return notes;
}

}  // namespace wallcheck::core
