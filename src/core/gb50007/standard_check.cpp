#include "core/gb50007/standard_check.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "core/body/wall_body_sections.h"
#include "core/check/verdict_table.h"
#include "core/gb50007/standard_formulas.h"
#include "core/model/number_field.h"
#include "core/text/format_number.h"
#include "core/text/report_lines.h"

namespace wallcheck::core {
namespace {

using namespace gb50007;

// The report's z and e are in mm and its pressures say kN/m2.
constexpr std::string_view kMetresFromMm = "m(计算书为mm,已换算)";
constexpr std::string_view kPressure = "kPa(=kN/m2)";
// Ea nets the tension zone off (Appendix L's closed form); only the point of
// action leaves it out.
constexpr std::string_view kTensionZoneNetted =
    " m为拉力区:Ea按附录L计入其抵消,作用点z按去掉拉力区后的压力分布求得\r\n";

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

constexpr StandardPartField<StandardBearing> kBearingFields[] = {
    {"fa",     "fa",  "修正后的地基承载力特征值", "kPa",   &StandardBearing::fa},
    {"faE",    "faE", "调整后的地基抗震承载力",   "kPa",   &StandardBearing::faE},
    {"b",      "b",   "基础宽度(取3~6m)",        "m",     &StandardBearing::b},
    {"d",      "d",   "基础埋置深度",             "m",     &StandardBearing::d},
    {"gammaM", "γm",  "基底以上土的重度",         "kN/m3", &StandardBearing::gammaM},
};

constexpr StandardBodySectionField kBodySections[] = {
    {"base",     "墙底截面", &StandardBody::base},
    {"toe_step", "台顶截面", &StandardBody::toeStep},
};

// The values of one material only, and those of a check made only where its
// condition holds.
bool ConcreteOnly(const WallBodyCheck& c) { return c.material == BodyMaterialKind::kPlainConcrete; }
bool MasonryOnly(const WallBodyCheck& c) { return c.material == BodyMaterialKind::kStoneMasonry; }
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

// What the earthquake's working shows beyond its part of the record.
struct SeismicWorking {
  double phi = 0;        // degrees, φ − θ
  double delta = 0;      // degrees, δ + θ
  double KaFormula = 0;  // Appendix L's value before the limit at 0
  double zG = 0;         // m, G's centroid above the heel
  FillLoad fill;
  PointOfAction action;
  double M = 0;  // kN·m/m about the toe
  BasePressure base;
};

// Everything the working shows beyond the result record.
struct Working {
  SectionGeometry geometry;
  FillWeight fill;
  double heel = 0;       // m, relative elevation of the heel
  double delta = 0;      // degrees
  double k = 0;          // sinα·cosβ / sin(α+β)
  double KaFormula = 0;  // Appendix L's value before the limit at 0
  PointOfAction action;
  double wallWeight = 0;  // kN/m
  double toeSoil = 0;     // kN/m, soil over the toe
  double M = 0;           // kN·m/m about the toe
  BasePressure base;

  FillLoad load;            // the fill as Appendix L takes it, layered or uniform
  double wetDepth = 0;      // m, fill below the water: x.fill's in mode 0, hw in mode 1
  bool waterApart = false;  // waterMode 1
  bool layered = false;     // mode 1 with the water between the fill's top and the heel
  WaterThrust water;        // mode 1; zeros when the water is at or below the heel

  SeismicWorking seismic;
  CorrectedBearing bearing;

  AppendixLTerms terms;  // of the static situation's back
  WallBodyMaterial material;
  BodySectionLoads bodyBase;
  BodySectionLoads bodyToeStep;
};

// Why the case is outside the method, judged on the input alone; empty when
// it is not.
std::string InputOutsideMethod(const DesignCase& d) {
  for (const DesignField& field : DesignFields()) {
    if (!std::isfinite(field.get(d))) {
      return Join({"输入值", field.name, "不是有限数"});
    }
  }
  for (const DesignField& field : DesignFields()) {
    if (!field.choices.empty() && FieldValueProblem(field, field.get(d))) {
      std::string allowed;
      for (const FieldChoice& choice : field.choices) {
        allowed += allowed.empty() ? "" : ", ";
        allowed += FieldText(choice.value) + " " + std::string(choice.label);
      }
      return Join(
          {"输入值", field.name, "=", FieldText(field.get(d)), "不是可选值(", allowed, ")"});
    }
  }
  const WallSection& w = d.wallSection;
  // B2 and B4 may lean either way and H1 may fall towards the toe; the
  // other dimensions are thicknesses.
  const std::pair<const char*, double> thicknesses[] = {{"B1", w.B1}, {"B3", w.B3}, {"H2", w.H2},
                                                        {"H3", w.H3}, {"H4", w.H4}, {"H5", w.H5}};
  for (const auto& [name, value] : thicknesses) {
    if (value < 0) {
      return Join({"尺寸", name, "=", FormatNumber(value), " mm为负"});
    }
  }
  if (!(w.B1 + w.B2 + w.B3 + w.B4 > 0)) {
    return "基础宽度b=B1+B2+B3+B4≤0";
  }
  if (!(w.H1 + w.H2 + w.H3 + w.H4 > 0)) {
    return "挡土高度h=H1+H2+H3+H4≤0";
  }
  if (OutlineCrossesItself(w)) {
    return "截面轮廓自相交";
  }
  if (d.fillSoil.c < 0) {
    return "粘聚力c为负";
  }
  if (d.calcParams.q < 0) {
    return "荷载q为负";
  }
  const StandardCheckParams& s = d.standardCheck;
  if (s.fak < 0) {
    return "地基承载力特征值fak为负";
  }
  if (s.fak > 0) {
    const std::pair<const char*, double> factors[] = {
        {"ηb", s.etaB}, {"ηd", s.etaD}, {"γb", s.foundationGamma}};
    for (const auto& [name, value] : factors) {
      if (value < 0) {
        return Join({"承载力修正参数", name, "为负"});
      }
    }
    if (s.seismicIntensity > 0 && !(s.zetaA > 0)) {
      return "地基抗震承载力调整系数ζa≤0";
    }
  }
  return {};
}

// The first of the working values that is not finite, when one is.
const char* NotFinite(const StandardCheck& r) {
  const std::pair<const char*, double> values[] = {
      {"Kq", r.Kq}, {"η", r.eta},   {"Ka", r.Ka},   {"Ea", r.Ea}, {"z", r.z},   {"G", r.G},
      {"x0", r.x0}, {"Eax", r.Eax}, {"Eaz", r.Eaz}, {"xf", r.xf}, {"zf", r.zf}, {"Gn", r.Gn},
      {"Gt", r.Gt}, {"Eat", r.Eat}, {"Ean", r.Ean}, {"N", r.N},   {"B", r.B}};
  for (const auto& [name, value] : values) {
    if (!std::isfinite(value)) {
      return name;
    }
  }
  if (std::isnan(r.Kt) || std::isnan(r.Ks)) {
    return std::isnan(r.Kt) ? "Kt" : "Ks";
  }
  if (r.water) {
    for (const StandardPartField<StandardWater>& field : kWaterFields) {
      if (!std::isfinite(*r.water.*field.member)) {
        return field.symbol.data();
      }
    }
  }
  return nullptr;
}

// The fill's weight as Appendix L takes it, and the water apart from the
// soil; returns the reason when the fill weighs nothing.
std::string FillWeights(const DesignCase& d, StandardCheck& r, Working& x) {
  const FillSoil& soil = d.fillSoil;
  const WallSection& w = d.wallSection;
  x.fill = FillUnitWeight(soil, w.elevation, r.h);
  x.heel = w.elevation - r.h;
  x.waterApart = d.standardCheck.waterMode == 1;
  if (!x.waterApart) {
    // Water and soil together: the height-weighted mean (水土合算).
    r.gamma = x.fill.gamma;
    if (!(r.gamma > 0)) {
      return Join({"填土重度γ=", ValueText(r.gamma), " kN/m3≤0"});
    }
    x.wetDepth = x.fill.wetDepth;
    x.load = FillLoad{r.gamma, soil.c, d.calcParams.q};
    return {};
  }
  StandardWater& water = r.water.emplace();
  water.tw = WaterDepthBelowFillTop(soil.groundwaterLevel, w.elevation);
  water.gammaBuoyant = BuoyantWeight(soil, kWaterUnitWeight);
  const double hw = water.tw < r.h ? r.h - water.tw : 0;
  if (water.tw > 0 && !(soil.gamma > 0)) {
    return Join({"填土重度γ=", ValueText(soil.gamma), " kN/m3≤0"});
  }
  if (hw > 0 && !(water.gammaBuoyant > 0)) {
    return Join({"水下填土浮重度γ'=", ValueText(water.gammaBuoyant), " kN/m3≤0"});
  }
  x.wetDepth = hw;
  x.layered = water.tw > 0 && water.tw < r.h;
  x.load = LayeredFill(soil.gamma, water.gammaBuoyant, water.tw, r.h, soil.c, d.calcParams.q);
  r.gamma = EffectiveWeight(x.load, r.h);
  x.water.hw = hw;  // the thrust itself once the base is known
  return {};
}

// z for the fill `fill` on the back `terms`: the closed forms without
// cohesion, else the integrated centroid.
PointOfAction PointOfActionOf(const AppendixLTerms& terms, const FillLoad& fill, double h,
                              bool layered) {
  PointOfAction action;
  if (fill.c == 0) {
    action.z = layered ? PointOfActionLayeredWithoutCohesion(fill, h, terms.k)
                       : PointOfActionWithoutCohesion(h, fill.gamma, fill.q, terms.k);
    action.anyPressure = true;
    return action;
  }
  return PointOfActionWithCohesion(terms, fill, h);
}

// The static check itself; returns the reason when the case is outside the
// method.
std::string Evaluate(const DesignCase& d, StandardCheck& r, Working& x) {
  std::string outside = InputOutsideMethod(d);
  if (!outside.empty()) {
    return outside;
  }
  const WallSection& w = d.wallSection;
  const FillSoil& soil = d.fillSoil;
  const CalcParams& p = d.calcParams;

  x.geometry = GeometryOf(w);
  const SectionGeometry& g = x.geometry;
  if (!(g.area > 0)) {
    return "截面面积≤0";
  }
  r.alpha = g.alpha;
  r.alpha0 = g.alpha0;
  r.h = g.h;

  if (std::string weightless = FillWeights(d, r, x); !weightless.empty()) {
    return weightless;
  }

  x.delta = p.deltaRatio * soil.psi;
  const double sum = r.alpha + w.beta;
  if (sum >= 180) {
    return Join({"α+β=", FormatNumber(sum), "度≥180度,填土面与墙背不成楔体"});
  }
  const double omega = sum - soil.psi - x.delta;
  if (!(omega > 0)) {
    return Join({"α+β-φ-δ=", FormatNumber(omega), "度≤0,附录L的公式不适用"});
  }
  const AppendixLTerms terms = AppendixLTermsOf(r.alpha, w.beta, soil.psi, x.delta);
  if (!RootRealOverBack(terms, x.load, r.h)) {
    return "附录L公式根号内为负(填土面坡角β过大)";
  }
  x.k = terms.k;
  x.terms = terms;

  // Earth pressure, 6.7.3-1 and Appendix L.
  r.psi_a = HeightFactor(r.h);
  r.Kq = SurfaceLoadFactor(terms, p.q, r.gamma, r.h);
  r.eta = CohesionTerm(soil.c, r.gamma, r.h);
  x.KaFormula = ActiveCoefficient(terms, r.Kq, r.eta);
  r.Ka = x.KaFormula < 0 ? 0 : x.KaFormula;
  r.Ea = r.psi_a * 0.5 * r.gamma * r.h * r.h * r.Ka;
  x.action = PointOfActionOf(terms, x.load, r.h, x.layered);
  r.z = x.action.z;

  // The wall and the soil over the toe, which moves with it: in mode 1 it
  // stands above the water, the front draining.
  x.wallWeight = p.wallUnitWeight * g.area;
  x.toeSoil = (x.waterApart ? soil.gamma : r.gamma) * (w.H3 / 1000) * (w.B1 / 1000);
  r.G = x.wallWeight + x.toeSoil;
  if (!(r.G > 0)) {
    return Join({"墙重G=", ValueText(r.G), " kN/m≤0"});
  }
  r.x0 = (x.wallWeight * g.xc + x.toeSoil * (w.B1 / 1000) / 2) / r.G;

  const Overturning o = OverturningOf(r.G, r.x0, r.Ea, r.alpha, x.delta, r.z, g.b, r.alpha0);
  r.Eax = o.Eax;
  r.Eaz = o.Eaz;
  r.xf = o.xf;
  r.zf = o.zf;

  const Sliding s = SlidingOf(r.G, r.Ea, r.alpha, r.alpha0, x.delta, p.mu);
  r.Gn = s.Gn;
  r.Gt = s.Gt;
  r.Eat = s.Eat;
  r.Ean = s.Ean;

  // The base, 5.2.2, on its own inclined width; the water's thrust and
  // uplift with it in mode 1.
  r.B = g.b / std::cos(Radians(r.alpha0));
  const WaterThrust* water = nullptr;
  if (r.water) {
    x.water = WaterThrustOf(x.water.hw, kWaterUnitWeight, r.alpha, r.alpha0, g.b, r.B);
    StandardWater& part = *r.water;
    part.hw = x.water.hw;
    part.Pw = x.water.Pw;
    part.Pwx = x.water.Pwx;
    part.Pwz = x.water.Pwz;
    part.xw = x.water.xw;
    part.zw = x.water.zw;
    part.Pwt = x.water.Pwt;
    part.Pwn = x.water.Pwn;
    part.U = x.water.U;
    part.xU = x.water.xU;
    water = &x.water;
  }
  const WallActions a = WallActionsOf(r.G, r.x0, o, s, water, 0, 0, r.alpha0, p.mu);
  r.Kt = a.Kt;
  r.Ks = a.Ks;
  r.N = a.N;
  x.M = a.M;
  if (const char* name = NotFinite(r); name != nullptr || !std::isfinite(x.M)) {
    return Join({"计算值", name != nullptr ? name : "M", "不是有限数(输入超出可计算的范围)"});
  }
  x.base = BasePressureOf(r.N, x.M, r.B);
  r.e = x.base.e;
  r.pk = x.base.pk;
  r.pkmax = x.base.pkmax;
  r.pkmin = x.base.pkmin;
  r.fa_required = RequiredBearing(r.pk, r.pkmax);

  r.overturningOk = r.Kt >= p.Ktm;
  r.slidingOk = r.Ks >= p.Ksm;
  r.eccentricityOk = !x.base.outside && std::abs(r.e) <= p.eccentricityLimit * r.B;
  return {};
}

// The earthquake's values beyond the static ones; returns the reason when the
// seismic angle method does not apply.
std::string EvaluateSeismic(const DesignCase& d, const StandardCheck& r, Working& x,
                            StandardSeismic& e) {
  const WallSection& w = d.wallSection;
  const FillSoil& soil = d.fillSoil;
  const CalcParams& p = d.calcParams;
  const StandardCheckParams& params = d.standardCheck;
  SeismicWorking& sx = x.seismic;

  const SeismicAngle angle = *SeismicAngleOf(params.seismicIntensity);
  e.theta = x.wetDepth > 0 ? angle.thetaWet : angle.thetaDry;
  e.Kh = angle.Kh;
  e.Cz = kSeismicCz;
  sx.phi = soil.psi - e.theta;
  sx.delta = x.delta + e.theta;
  if (const double rest = sx.phi - w.beta; !(rest > 0)) {
    return Join({"φ-θ-β=", FormatNumber(rest), "度≤0,地震角法不适用"});
  }
  if (const double omega = r.alpha + w.beta - sx.phi - sx.delta; !(omega > 0)) {
    return Join({"α+β-(φ-θ)-(δ+θ)=", FormatNumber(omega), "度≤0,附录L的公式不适用"});
  }
  const AppendixLTerms terms = AppendixLTermsOf(r.alpha, w.beta, sx.phi, sx.delta);
  if (x.layered) {
    sx.fill = x.load;
    sx.fill.gamma = SeismicWeight(x.load.gamma, e.theta);
    sx.fill.gammaBelow = SeismicWeight(x.load.gammaBelow, e.theta);
  } else {
    sx.fill = FillLoad{SeismicWeight(x.load.gamma, e.theta), soil.c, p.q};
  }
  if (!RootRealOverBack(terms, sx.fill, r.h)) {
    return "地震时附录L公式根号内为负";
  }
  e.gamma = EffectiveWeight(sx.fill, r.h);
  e.Kq = SurfaceLoadFactor(terms, p.q, e.gamma, r.h);
  e.eta = CohesionTerm(soil.c, e.gamma, r.h);
  sx.KaFormula = ActiveCoefficient(terms, e.Kq, e.eta);
  e.Ka = sx.KaFormula < 0 ? 0 : sx.KaFormula;
  e.Ea = r.psi_a * 0.5 * e.gamma * r.h * r.h * e.Ka;
  sx.action = PointOfActionOf(terms, sx.fill, r.h, x.layered);
  e.z = sx.action.z;

  // The wall's inertia at the centroid of the wall and the soil over the toe.
  const SectionGeometry& g = x.geometry;
  const double toeSoilHeight = (w.H1 + w.H2 + w.H3 / 2) / 1000;
  sx.zG = (x.wallWeight * g.zc + x.toeSoil * toeSoilHeight) / r.G;
  e.yG = sx.zG - w.H1 / 1000;
  e.Fi = WallInertia(e.Kh, r.G);

  const Overturning o = OverturningOf(r.G, r.x0, e.Ea, r.alpha, x.delta, e.z, g.b, r.alpha0);
  e.Eax = o.Eax;
  e.Eaz = o.Eaz;
  e.xf = o.xf;
  e.zf = o.zf;
  const Sliding s = SlidingOf(r.G, e.Ea, r.alpha, r.alpha0, x.delta, p.mu);
  e.Eat = s.Eat;
  e.Ean = s.Ean;
  const WallActions a =
      WallActionsOf(r.G, r.x0, o, s, r.water ? &x.water : nullptr, e.Fi, e.yG, r.alpha0, p.mu);
  e.Kt = a.Kt;
  e.Ks = a.Ks;
  e.N = a.N;
  sx.M = a.M;
  for (const StandardPartField<StandardSeismic>& field : kSeismicFields) {
    const double value = e.*field.member;
    if (std::isnan(value) || (std::isinf(value) && field.member != &StandardSeismic::Kt &&
                              field.member != &StandardSeismic::Ks)) {
      return Join({"地震工况计算值", field.symbol, "不是有限数(输入超出可计算的范围)"});
    }
  }
  if (!std::isfinite(sx.M)) {
    return "地震工况计算值M不是有限数(输入超出可计算的范围)";
  }
  sx.base = BasePressureOf(e.N, sx.M, r.B);
  e.e = sx.base.e;
  e.pk = sx.base.pk;
  e.pkmax = sx.base.pkmax;
  e.pkmin = sx.base.pkmin;
  e.liftedRatio = LiftedRatio(sx.base, r.B);
  e.faE_required = RequiredBearing(e.pk, e.pkmax);

  e.overturningOk = e.Kt >= params.KtmSeismic;
  e.slidingOk = e.Ks >= params.KsmSeismic;
  e.liftedOk = e.liftedRatio <= kLiftedRatioLimit;
  return {};
}

// 5.2.4 and 5.2.1, and GB 50011 4.2.3/4.2.4 in the earthquake.
void EvaluateBearing(const DesignCase& d, StandardCheck& r, Working& x) {
  const StandardCheckParams& params = d.standardCheck;
  const WallSection& w = d.wallSection;
  x.bearing = CorrectedBearingOf(params.fak, params.etaB, params.foundationGamma, x.geometry.b,
                                 params.etaD, d.fillSoil.gamma, (w.H2 + w.H3) / 1000);
  StandardBearing& b = r.bearing.emplace();
  b.fa = x.bearing.fa;
  b.faE = SeismicBearing(params.zetaA, b.fa);
  b.b = x.bearing.b;
  b.d = x.bearing.d;
  b.gammaM = d.fillSoil.gamma;
  r.bearingOk = r.pk <= b.fa && r.pkmax <= 1.2 * b.fa;
  if (r.seismic && r.seismic->applicable) {
    StandardSeismic& e = *r.seismic;
    e.bearingOk = e.pk <= b.faE && e.pkmax <= 1.2 * b.faE;
  }
}

// One section of the wall-body check from its forces.
StandardBodySection BodySectionOf(const BodySectionLoads& loads, const WallBodyMaterial& m) {
  StandardBodySection s;
  s.level = loads.level;
  if (!loads.cut) {
    s.skipped = loads.skipped;
    return s;
  }
  s.cut = true;
  const double N = loads.section.N;
  if (std::isfinite(N) && !(N > 0)) {
    // Both methods are for a compressed section; this one presses nothing.
    s.check.reason = Join({"截面法向力N=", FormatNumber(N), " kN/m≤0,截面不受压,无法验算"});
    return s;
  }
  s.check = CheckWallBody(loads.section, m);
  return s;
}

// The wall-body strength of the static situation at its two sections.
void EvaluateBody(const DesignCase& d, StandardCheck& r, Working& x) {
  x.material = WallBodyMaterialOf(d.standardCheck);
  x.bodyBase =
      BaseSectionLoads(d.wallSection, r.N, r.e, r.B, r.Eat, r.water ? &x.water : nullptr, r.Gt);
  const BackThrust back{x.terms, x.load, r.alpha, x.delta, r.psi_a, x.water.hw};
  x.bodyToeStep = ToeStepSectionLoads(d.wallSection, d.calcParams.wallUnitWeight, back);
  StandardBody& body = r.body.emplace();
  body.base = BodySectionOf(x.bodyBase, x.material);
  body.toeStep = BodySectionOf(x.bodyToeStep, x.material);
}

// The notes: one sentence for each thing the reader must know of this case.
void AddNotes(const DesignCase& d, StandardCheck& r, const Working& x) {
  if (!x.waterApart && x.fill.wetDepth > 0) {
    r.notes.push_back(Join({"地下水位", FormatNumber(d.fillSoil.groundwaterLevel), " m高于墙踵标高",
                            FormatNumber(x.heel), " m:水位以下", FormatNumber(x.fill.wetDepth),
                            " m的填土按饱和重度r`+9.8=", FormatNumber(x.fill.saturated),
                            " kN/m3计(水土合算),γ取沿h的加权平均,不计浮托力。"}));
  }
  if (x.waterApart && x.water.hw > 0) {
    r.notes.push_back(
        Join({"地下水位", FormatNumber(d.fillSoil.groundwaterLevel), " m高于墙踵标高",
              FormatNumber(x.heel), " m:水土分算,水位以下", FormatNumber(x.water.hw),
              " m的填土按浮重度γ'=", FormatNumber(r.water->gammaBuoyant),
              " kN/m3计,另计水压力Pw=", FormatNumber(x.water.Pw),
              " kN/m与基底浮托力U=", FormatNumber(x.water.U), " kN/m;墙前不计水(按排水考虑)。"}));
  }
  if (x.KaFormula < 0) {
    r.notes.push_back(Join(
        {"附录L给出Ka=", FormatNumber(x.KaFormula), "<0,取Ka=0:粘聚力使填土自立,无主动土压力。"}));
  }
  if (x.action.tensionDepth > 0 && r.Ea > 0) {
    r.notes.push_back(Join({"墙背上部", FormatNumber(x.action.tensionDepth),
                            " m为拉力区,作用点z按去掉拉力后的土压力分布求得。"}));
  }
  const bool wet = x.water.hw > 0;
  if (std::isinf(r.Kt)) {
    r.notes.push_back(wet ? "倾覆力矩Eax*zf+Pwx*zw+U*2B/3≤0,不使墙倾覆:Kt为无穷大,满足。"
                          : "Eax*zf≤0,土压力不使墙倾覆:Kt为无穷大,满足。");
  }
  if (std::isinf(r.Ks)) {
    r.notes.push_back(wet ? "Eat+Pwt-Gt≤0,无沿基底的滑动力:Ks为无穷大,满足。"
                          : "Eat-Gt≤0,无沿基底的滑动力:Ks为无穷大,满足。");
  }
  if (!(r.N > 0)) {
    r.notes.push_back("基底法向力N≤0,墙体不压在地基上:偏心不满足。");
  } else if (x.base.outside) {
    r.notes.push_back("合力作用点落在基底以外:偏心不满足,地基无法承担。");
  } else if (x.base.lifts) {
    r.notes.push_back(Join({"|e|>B/6,基底部分脱开:pkmin取0,pkmax=2N/(3a),a=B/2-|e|=",
                            FormatNumber(x.base.a), " m。"}));
  }
  if (r.seismic) {
    const StandardSeismic& e = *r.seismic;
    if (!e.applicable) {
      r.notes.push_back(Join({"地震工况不适用:", e.reason, ";复核不满足。"}));
    } else {
      r.notes.push_back(Join({"地震工况按地震角法:θ=", FormatNumber(e.theta), "度,Kh=",
                              FormatNumber(e.Kh), ",墙身惯性力Fi=Cz*Kh*G=", FormatNumber(e.Fi),
                              " kN/m", wet ? ";水按静水压力计,不计动水压力。" : "。"}));
      if (!(e.N > 0)) {
        r.notes.push_back("地震工况基底法向力N≤0,墙体不压在地基上:零应力区不满足。");
      }
    }
  }
}

const char* Verdict(bool ok) { return ok ? "满足" : "不满足"; }

// The headings of the working. With the static situation alone its four
// parts are the chapters 一 … 四, as they always were; with an earthquake or
// a bearing capacity every situation is a chapter and its parts are 1., 2., ….
class Headings {
 public:
  explicit Headings(bool bySituation) : bySituation_(bySituation) {}

  bool bySituation() const { return bySituation_; }

  void Chapter(WorkingLines& out, std::string_view title) {
    static constexpr std::string_view kNumerals[] = {"一", "二", "三", "四", "五",
                                                     "六", "七", "八", "九", "十"};
    out.Line(chapters_ == 0 ? "" : "\r\n", kNumerals[chapters_], ".", title, "\r\n");
    ++chapters_;
    parts_ = 0;
  }

  // A chapter without a numeral: the chapters after it keep the numbers they
  // have without it.
  void Unnumbered(WorkingLines& out, std::string_view title) {
    out.Line("\r\n", title, "\r\n");
    parts_ = 0;
  }

  // A part of a situation; a chapter of its own when the static situation is
  // the only one.
  void Part(WorkingLines& out, std::string_view title) {
    if (!bySituation_) {
      Chapter(out, title);
      return;
    }
    static constexpr std::string_view kNumbers[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    out.Line(parts_ == 0 ? "" : "\r\n", kNumbers[parts_], ".", title, "\r\n");
    ++parts_;
  }

 private:
  bool bySituation_;
  int chapters_ = 0;
  int parts_ = 0;
};

void WriteEarthPressure(const DesignCase& d, const StandardCheck& r, const Working& x,
                        Headings& headings, WorkingLines& out) {
  const WallSection& w = d.wallSection;
  const FillSoil& soil = d.fillSoil;
  const CalcParams& p = d.calcParams;
  headings.Part(out, "土压力(6.7.3,附录L):");
  out.Line("b=B1+B2+B3+B4=", N{x.geometry.b}, " m\r\n");
  out.Line("h=H1+H2+H3+H4=", N{r.h}, " m(填土与墙背交于墙顶下H5=", N{w.H5 / 1000}, " m)\r\n");
  out.Line("α=atan(Hs/B4)=", N{r.alpha}, " 度(墙背与水平面的夹角,填土一侧)\r\n");
  out.Line("α0=atan(H1/b)=", N{r.alpha0}, " 度(基底自墙踵向墙趾上倾)\r\n");
  out.Line("β=", N{w.beta}, " 度\r\n");
  if (x.waterApart && x.water.hw > 0) {
    const StandardWater& water = *r.water;
    out.Line("地下水位", N{soil.groundwaterLevel}, " m高于墙踵标高", N{x.heel},
             " m,水土分算(9.3.3):\r\n");
    out.Line("水位距填土顶tw=", N{water.tw}, " m,墙踵以上水头hw=h-tw=", N{water.hw}, " m\r\n");
    out.Line("水位以下填土按浮重度γ'=r`=rd-n/e*9.8=", N{water.gammaBuoyant}, " kN/m3\r\n");
    if (x.layered) {
      out.Line("γe=(γ*tw*(2h-tw)+γ'*hw*hw)/(h*h)=", N{r.gamma}, " kN/m3(γ=", N{soil.gamma},
               " kN/m3,按分层自重应力等效)\r\n");
    } else {
      out.Line("γ=γ'=", N{r.gamma}, " kN/m3(填土全在水位以下)\r\n");
    }
  } else if (x.fill.wetDepth > 0 && !x.waterApart) {
    out.Line("地下水位", N{soil.groundwaterLevel}, " m高于墙踵标高", N{x.heel}, " m:\r\n");
    out.Line("水位以下", N{x.fill.wetDepth}, " m填土按饱和重度计(水土合算),不计浮托力\r\n");
    out.Line("r`+9.8=rd-n/e*9.8+9.8=", N{x.fill.saturated}, " kN/m3\r\n");
    if (x.fill.wetDepth < r.h) {
      out.Line("γ=(", N{soil.gamma}, "*", N{r.h - x.fill.wetDepth}, "+", N{x.fill.saturated}, "*",
               N{x.fill.wetDepth}, ")/", N{r.h}, "=", N{r.gamma}, " kN/m3\r\n");
    } else {
      out.Line("γ=r`+9.8=", N{r.gamma}, " kN/m3(填土全在水位以下)\r\n");
    }
  } else {
    out.Line("γ=", N{r.gamma}, " kN/m3(地下水位不高于墙踵)\r\n");
  }
  out.Line("φ=", N{soil.psi}, " 度\r\n");
  out.Line("δ=", N{p.deltaRatio}, "*φ=", N{x.delta}, " 度\r\n");
  out.Line("c=", N{soil.c}, " kPa\r\n");
  out.Line("q=", N{p.q}, " kPa\r\n");
  out.Line("Kq=1+2q/(γh)*sinα*cosβ/sin(α+β)=", N{r.Kq}, "\r\n");
  out.Line("η=2c/(γh)=", N{r.eta}, "\r\n");
  if (x.KaFormula < 0) {
    out.Line("Ka(附录L)=", N{x.KaFormula}, "<0;取Ka=0(粘聚力使填土自立)\r\n");
  } else {
    out.Line("Ka(附录L)=", N{r.Ka}, "\r\n");
  }
  const char* band = r.h < 5 ? "(h<5m)" : (r.h <= 8 ? "(5m≤h≤8m)" : "(h>8m)");
  out.Line("ψa=", N{r.psi_a}, band, "\r\n");
  out.Line("Ea=ψa*γ*h*h*Ka/2=", N{r.Ea}, " kN/m\r\n");
  if (soil.c == 0 && x.layered) {
    out.Line("z=", N{r.z}, " m(距墙踵,分层土压力分布的形心)\r\n");
  } else if (soil.c == 0) {
    out.Line("k=sinα*cosβ/sin(α+β)=", N{x.k}, "\r\n");
    out.Line("z=h*(γh+3q*k)/(3*(γh+2q*k))=", N{r.z}, " m(距墙踵)\r\n");
  } else if (!x.action.anyPressure) {
    out.Line("墙背全为拉力区,z=", N{r.z}, " m(无主动土压力)\r\n");
  } else {
    if (x.action.tensionDepth > 0) {
      out.Line("墙背上部", N{x.action.tensionDepth}, kTensionZoneNetted);
    }
    out.Line("z=", N{r.z}, " m(距墙踵,", x.layered ? "分层" : "",
             "去掉拉力后土压力分布的形心)\r\n");
  }
  if (r.water) {
    const StandardWater& water = *r.water;
    if (water.hw > 0) {
      out.Line("水压力(静水压力,墙前不计水):\r\n");
      out.Line("Pw=γw*hw*hw/(2sinα)=", N{water.Pw}, " kN/m(垂直墙背,γw=9.8)\r\n");
      out.Line("Pwx=γw*hw*hw/2=", N{water.Pwx}, " kN/m,Pwz=Pwx*cotα=", N{water.Pwz}, " kN/m\r\n");
      out.Line("xw=b-hw/3*cotα=", N{water.xw}, " m,zw=hw/3-b*tanα0=", N{water.zw}, " m\r\n");
      out.Line("基底浮托力U=γw*hw*B/2=", N{water.U},
               " kN/m(墙踵水头hw,墙趾0),距墙趾2B/3=", N{water.xU}, " m\r\n");
    } else {
      out.Line("水土分算:地下水位不高于墙踵,无水压力与浮托力\r\n");
    }
  }
}

void WriteWeight(const DesignCase& d, const StandardCheck& r, const Working& x, WorkingLines& out) {
  const CalcParams& p = d.calcParams;
  out.Line("墙身面积A=", N{x.geometry.area}, " m2,形心距墙趾xc=", N{x.geometry.xc}, " m\r\n");
  out.Line("墙重Gw=", N{p.wallUnitWeight}, "*A=", N{x.wallWeight}, " kN/m\r\n");
  if (x.toeSoil != 0) {
    out.Line("墙趾上覆土重V=γ*H3*B1=", N{x.toeSoil}, " kN/m(作用于B1/2)\r\n");
    out.Line("G=Gw+V=", N{r.G}, " kN/m\r\n");
    out.Line("x0=(Gw*xc+V*B1/2)/G=", N{r.x0}, " m\r\n");
  } else {
    out.Line("G=Gw=", N{r.G}, " kN/m\r\n");
    out.Line("x0=xc=", N{r.x0}, " m\r\n");
  }
}

void WriteOverturning(const DesignCase& d, const StandardCheck& r, const Working& x,
                      Headings& headings, WorkingLines& out) {
  const CalcParams& p = d.calcParams;
  headings.Part(out, "抗倾覆稳定性验算(6.7.5-2):");
  WriteWeight(d, r, x, out);
  out.Line("Eax=Ea*sin(α-δ)=", N{r.Eax}, " kN/m\r\n");
  out.Line("Eaz=Ea*cos(α-δ)=", N{r.Eaz}, " kN/m\r\n");
  out.Line("xf=b-z*cotα=", N{r.xf}, " m\r\n");
  out.Line("zf=z-b*tanα0=", N{r.zf}, " m\r\n");
  const bool wet = x.water.hw > 0;
  const std::string_view formula =
      wet ? "Kt=(G*x0+Eaz*xf+Pwz*xw)/(Eax*zf+Pwx*zw+U*2B/3)=" : "Kt=(G*x0+Eaz*xf)/(Eax*zf)=";
  if (std::isinf(r.Kt)) {
    out.Line(formula, wet ? "—(倾覆力矩≤0)\r\n" : "—(Eax*zf≤0,无倾覆力矩)\r\n");
  } else {
    out.Line(formula, N{r.Kt}, "\r\n");
  }
  out.Line(r.overturningOk ? "Kt>=" : "Kt<", N{p.Ktm}, ",抗倾覆稳定性", Verdict(r.overturningOk),
           ".\r\n");
}

void WriteSliding(const DesignCase& d, const StandardCheck& r, const Working& x, Headings& headings,
                  WorkingLines& out) {
  const CalcParams& p = d.calcParams;
  headings.Part(out, "抗滑移稳定性验算(6.7.5-1):");
  out.Line("Gn=G*cosα0=", N{r.Gn}, " kN/m\r\n");
  out.Line("Gt=G*sinα0=", N{r.Gt}, " kN/m\r\n");
  out.Line("Eat=Ea*sin(α-α0-δ)=", N{r.Eat}, " kN/m\r\n");
  out.Line("Ean=Ea*cos(α-α0-δ)=", N{r.Ean}, " kN/m\r\n");
  const bool wet = x.water.hw > 0;
  if (wet) {
    out.Line("Pwt=Pw*sin(α-α0)=", N{x.water.Pwt}, " kN/m,Pwn=Pw*cos(α-α0)=", N{x.water.Pwn},
             " kN/m\r\n");
  }
  const std::string_view formula =
      wet ? "Ks=(Gn+Ean+Pwn-U)*μ/(Eat+Pwt-Gt)=" : "Ks=(Gn+Ean)*μ/(Eat-Gt)=";
  if (std::isinf(r.Ks)) {
    out.Line(formula, wet ? "—(Eat+Pwt-Gt≤0,无滑动力)\r\n" : "—(Eat-Gt≤0,无滑动力)\r\n");
  } else {
    out.Line(formula, N{r.Ks}, "(μ=", N{p.mu}, ")\r\n");
  }
  out.Line(r.slidingOk ? "Ks>=" : "Ks<", N{p.Ksm}, ",抗滑移稳定性", Verdict(r.slidingOk), ".\r\n");
}

// pk, pkmax and pkmin of 5.2.2 for a base that presses on the ground.
void WritePressures(const BasePressure& base, double pk, double pkmax, double pkmin,
                    WorkingLines& out) {
  out.Line("pk=N/B=", N{pk}, " kPa\r\n");
  if (!base.lifts) {
    out.Line("pkmax=pk*(1+6|e|/B)=", N{pkmax}, " kPa\r\n");
    out.Line("pkmin=pk*(1-6|e|/B)=", N{pkmin}, " kPa\r\n");
  } else {
    out.Line("|e|>B/6,基底部分脱开:\r\n");
    out.Line("a=B/2-|e|=", N{base.a}, " m\r\n");
    if (base.outside) {
      out.Line("a≤0,pkmax=—\r\n");
    } else {
      out.Line("pkmax=2N/(3a)=", N{pkmax}, " kPa\r\n");
    }
    out.Line("pkmin=", N{pkmin}, " kPa(取0)\r\n");
  }
}

void WriteBase(const DesignCase& d, const StandardCheck& r, const Working& x, Headings& headings,
               WorkingLines& out) {
  const CalcParams& p = d.calcParams;
  headings.Part(out, "基底偏心距与压力(5.2.1,5.2.2):");
  if (x.water.hw > 0) {
    out.Line("N=Gn+Ean+Pwn-U=", N{r.N}, " kN/m\r\n");
    out.Line("M=G*x0+Eaz*xf+Pwz*xw-Eax*zf-Pwx*zw-U*2B/3=", N{x.M}, " kN*m/m(对墙趾)\r\n");
  } else {
    out.Line("N=Gn+Ean=", N{r.N}, " kN/m\r\n");
    out.Line("M=G*x0+Eaz*xf-Eax*zf=", N{x.M}, " kN*m/m(对墙趾)\r\n");
  }
  out.Line("B=b/cosα0=", N{r.B}, " m\r\n");
  if (!(r.N > 0)) {
    out.Line("N≤0,墙体不压在地基上,不满足偏心要求。\r\n");
    out.Line("要求地基承载力fa≥—(地基无法承担)\r\n");
    return;
  }
  out.Line("e=B/2-M/N=", N{r.e}, " m(正值偏向墙趾)\r\n");
  out.Line("|e|/B=", N{std::abs(r.e) / r.B});
  if (x.base.outside) {
    out.Line(",合力作用点在基底以外,不满足偏心要求。\r\n");
  } else if (r.eccentricityOk) {
    out.Line("<=", N{p.eccentricityLimit}, ",满足偏心要求。\r\n");
  } else {
    out.Line(">", N{p.eccentricityLimit}, ",不满足偏心要求。\r\n");
  }
  WritePressures(x.base, r.pk, r.pkmax, r.pkmin, out);
  if (std::isfinite(r.fa_required)) {
    out.Line("要求地基承载力fa≥max(pk,pkmax/1.2)=", N{r.fa_required}, " kPa\r\n");
  } else {
    out.Line("要求地基承载力fa≥—(地基无法承担)\r\n");
  }
}

// The check of one section after the lines that found its forces: the
// wall-body check's own working, or why the section cannot be checked.
void WriteBodyCheck(const StandardBodySection& section, const BodySectionLoads& loads,
                    const WallBodyMaterial& material, WorkingLines& out, std::string* text) {
  if (std::isfinite(loads.section.N) && !(loads.section.N > 0)) {
    out.Line("不适用:", std::string_view(section.check.reason), "\r\n");
    return;
  }
  CheckWallBody(loads.section, material, text);
}

void WriteBodyBase(const StandardBody& body, const Working& x, WorkingLines& out,
                   std::string* text) {
  const BodySectionLoads& s = x.bodyBase;
  out.Line("(1)墙底截面(基底面,N与e取基底验算的值):\r\n");
  out.Line("h=B=", N{s.section.h}, " m,H=Hs-H1/2=", N{s.section.H}, " m(墙顶至基底中点)\r\n");
  out.Line(x.water.hw > 0 ? "V=T=Eat+Pwt-Gt=" : "V=T=Eat-Gt=", N{s.section.V}, " kN/m(沿基底)\r\n");
  WriteBodyCheck(body.base, s, x.material, out, text);
}

void WriteBodyToeStep(const DesignCase& d, const StandardCheck& r, const Working& x,
                      WorkingLines& out, std::string* text) {
  const BodySectionLoads& s = x.bodyToeStep;
  out.Line("(2)台顶截面(过墙趾台阶顶面的水平面,自墙面至墙背):\r\n");
  if (!s.cut) {
    out.Line(std::string_view(s.skipped), ",截面不贯通墙身,不验算.\r\n");
    return;
  }
  out.Line("截面高于墙踵H1+H2=", N{s.level}, " m\r\n");
  out.Line("h=B2+B3+B4-B4*(H1+H2)/Hs=", N{s.section.h}, " m,H=H3+H4+H5=", N{s.section.H}, " m\r\n");
  out.Line("截面以上墙身面积Au=", N{s.area}, " m2,形心距截面前端xu=", N{s.xWeight}, " m\r\n");
  out.Line("Wu=", N{d.calcParams.wallUnitWeight}, "*Au=", N{s.weight},
           " kN/m(墙趾上覆土压在台阶上,不计)\r\n");
  out.Line("y=H3+H4=", N{s.retained}, " m(截面以上挡土高度)\r\n");
  if (s.thrustFormula < 0) {
    out.Line("E=ψa*E(y)=", N{s.thrustFormula}, "<0;取E=0(粘聚力使填土自立)\r\n");
  } else {
    out.Line("E=ψa*E(y)=", N{s.thrust}, " kN/m(附录L,墙背上部y高度内的土压力,ψa=", N{r.psi_a},
             "取全墙值)\r\n");
  }
  if (s.thrust > 0) {
    if (s.action.tensionDepth > 0) {
      out.Line("墙背上部", N{s.action.tensionDepth},
               " m为拉力区:E按附录L计入其抵消,作用点zy按去掉拉力区后的压力分布求得\r\n");
    }
    out.Line("zy=", N{s.action.z}, " m(距截面,土压力分布的形心)\r\n");
    out.Line("Ex=E*sin(α-δ)=", N{s.earth.Eax}, " kN/m,Ez=E*cos(α-δ)=", N{s.earth.Eaz}, " kN/m\r\n");
    out.Line("xf=h-zy*cotα=", N{s.earth.xf}, " m\r\n");
  }
  const bool wet = s.water.hw > 0;
  if (wet) {
    out.Line("截面以上水头hw'=hw-(H1+H2)=", N{s.water.hw}, " m(截面以内不计浮托力)\r\n");
    out.Line("Pwx=γw*hw'*hw'/2=", N{s.water.Pwx}, " kN/m,Pwz=Pwx*cotα=", N{s.water.Pwz},
             " kN/m\r\n");
    out.Line("xw=h-hw'/3*cotα=", N{s.water.xw}, " m,zw=hw'/3=", N{s.water.zw}, " m\r\n");
  }
  out.Line(wet ? "N=Wu+Ez+Pwz=" : "N=Wu+Ez=", N{s.section.N}, " kN/m\r\n");
  out.Line(wet ? "V=Ex+Pwx=" : "V=Ex=", N{s.section.V}, " kN/m\r\n");
  out.Line(wet ? "M=Wu*xu+Ez*xf+Pwz*xw-Ex*zy-Pwx*zw=" : "M=Wu*xu+Ez*xf-Ex*zy=", N{s.M},
           " kN*m/m(对截面前端)\r\n");
  if (s.section.N > 0) {
    out.Line("e=h/2-M/N=", N{s.section.e}, " m(正值偏向墙前)\r\n");
  }
  WriteBodyCheck(r.body->toeStep, s, x.material, out, text);
}

// The wall-body strength: a chapter without a numeral after the static
// situation, so that the numbers of the chapters around it stay as they were.
void WriteBody(const DesignCase& d, const StandardCheck& r, const Working& x, Headings& headings,
               WorkingLines& out, std::string* text) {
  if (text == nullptr) {
    return;  // the sections' working is written by checking them again
  }
  const StandardBody& body = *r.body;
  // With the static situation alone the working names no situation.
  headings.Unnumbered(
      out, headings.bySituation() ? "墙身截面强度(静力工况,每延米):" : "墙身截面强度(每延米):");
  out.Line("γ0=", N{x.material.gamma0}, ",γL=", N{x.material.loadFactor},
           "(基本组合取标准组合的γL倍),设计值Nd=γ0*γL*N,Vd=γ0*γL*V\r\n");
  WriteBodyBase(body, x, out, text);
  WriteBodyToeStep(d, r, x, out, text);
}

// The intensity as the code names it: "8度(0.20g)".
std::string_view IntensityText(double intensity) {
  for (const FieldChoice& choice : kSeismicIntensities) {
    if (choice.value == intensity) {
      return choice.label;
    }
  }
  return {};
}

void WriteSeismic(const DesignCase& d, const StandardCheck& r, const Working& x, Headings& headings,
                  WorkingLines& out) {
  const StandardCheckParams& params = d.standardCheck;
  const StandardSeismic& e = *r.seismic;
  const SeismicWorking& sx = x.seismic;
  headings.Chapter(out, "地震工况(地震角法,JTJ 004-89 3.1.5/3.1.6):");
  out.Line("设防烈度", IntensityText(params.seismicIntensity), "\r\n");
  if (!e.applicable) {
    out.Line("不适用:", std::string_view(e.reason), "\r\n");
    return;
  }
  const bool wet = x.water.hw > 0;
  headings.Part(out, "地震角与墙身地震惯性力:");
  out.Line("θ=", N{e.theta}, " 度(", x.wetDepth > 0 ? "水位高于墙踵,取水下值" : "水上",
           "),Kh=", N{e.Kh}, "\r\n");
  out.Line("zG=(Gw*zc+V*(H1+H2+H3/2))/G=", N{sx.zG}, " m(距墙踵,zc=", N{x.geometry.zc}, " m)\r\n");
  out.Line("yG=zG-H1=", N{e.yG}, " m(G的形心距墙趾高度)\r\n");
  out.Line("Fi=Cz*Kh*G=", N{e.Cz}, "*", N{e.Kh}, "*", N{r.G}, "=", N{e.Fi},
           " kN/m(水平,指向墙趾)\r\n");

  headings.Part(out, "地震土压力(附录L,φ-θ,δ+θ,重度除以cosθ):");
  out.Line("φ-θ=", N{sx.phi}, " 度,δ+θ=", N{sx.delta}, " 度\r\n");
  if (x.layered) {
    out.Line("γ/cosθ=", N{sx.fill.gamma}, " kN/m3,γ'/cosθ=", N{sx.fill.gammaBelow}, " kN/m3\r\n");
    out.Line("γe=", N{e.gamma}, " kN/m3(分层等效)\r\n");
  } else {
    out.Line("γ/cosθ=", N{e.gamma}, " kN/m3\r\n");
  }
  out.Line("Kq=", N{e.Kq}, ",η=", N{e.eta}, "\r\n");
  if (sx.KaFormula < 0) {
    out.Line("Ka(附录L)=", N{sx.KaFormula}, "<0;取Ka=0\r\n");
  } else {
    out.Line("Ka(附录L)=", N{e.Ka}, "\r\n");
  }
  out.Line("Ea=ψa*(γ/cosθ)*h*h*Ka/2=", N{e.Ea}, " kN/m(方向仍与墙背法线成δ)\r\n");
  if (!sx.action.anyPressure) {
    out.Line("墙背全为拉力区,z=", N{e.z}, " m(无主动土压力)\r\n");
  } else {
    if (sx.action.tensionDepth > 0) {
      out.Line("墙背上部", N{sx.action.tensionDepth}, kTensionZoneNetted);
    }
    out.Line("z=", N{e.z}, " m(距墙踵)\r\n");
  }

  headings.Part(out, "抗倾覆稳定性验算:");
  out.Line("Eax=Ea*sin(α-δ)=", N{e.Eax}, " kN/m,Eaz=Ea*cos(α-δ)=", N{e.Eaz}, " kN/m\r\n");
  out.Line("xf=b-z*cotα=", N{e.xf}, " m,zf=z-b*tanα0=", N{e.zf}, " m\r\n");
  const std::string_view kt = wet ? "Kt=(G*x0+Eaz*xf+Pwz*xw)/(Eax*zf+Pwx*zw+U*2B/3+Fi*yG)="
                                  : "Kt=(G*x0+Eaz*xf)/(Eax*zf+Fi*yG)=";
  if (std::isinf(e.Kt)) {
    out.Line(kt, "—(倾覆力矩≤0)\r\n");
  } else {
    out.Line(kt, N{e.Kt}, "\r\n");
  }
  out.Line(e.overturningOk ? "Kt>=" : "Kt<", N{params.KtmSeismic}, "(Ktm,E),抗倾覆稳定性",
           Verdict(e.overturningOk), ".\r\n");

  headings.Part(out, "抗滑移稳定性验算:");
  out.Line("Eat=Ea*sin(α-α0-δ)=", N{e.Eat}, " kN/m,Ean=Ea*cos(α-α0-δ)=", N{e.Ean}, " kN/m\r\n");
  const std::string_view ks = wet ? "Ks=(Gn+Ean+Pwn-U+Fi*sinα0)*μ/(Eat+Pwt-Gt+Fi*cosα0)="
                                  : "Ks=(Gn+Ean+Fi*sinα0)*μ/(Eat-Gt+Fi*cosα0)=";
  if (std::isinf(e.Ks)) {
    out.Line(ks, "—(无滑动力)\r\n");
  } else {
    out.Line(ks, N{e.Ks}, "\r\n");
  }
  out.Line(e.slidingOk ? "Ks>=" : "Ks<", N{params.KsmSeismic}, "(Ksm,E),抗滑移稳定性",
           Verdict(e.slidingOk), ".\r\n");
  out.Line("(Ktm,E与Ksm,E由设计者按工程所依规范取用)\r\n");

  headings.Part(out, "基底压力与零应力区(GB 50011 4.2.4):");
  out.Line(wet ? "N=Gn+Ean+Pwn-U+Fi*sinα0=" : "N=Gn+Ean+Fi*sinα0=", N{e.N}, " kN/m\r\n");
  out.Line(wet ? "M=G*x0+Eaz*xf+Pwz*xw-Eax*zf-Pwx*zw-U*2B/3-Fi*yG=" : "M=G*x0+Eaz*xf-Eax*zf-Fi*yG=",
           N{sx.M}, " kN*m/m(对墙趾)\r\n");
  if (!(e.N > 0)) {
    out.Line("N≤0,墙体不压在地基上,零应力区不满足。\r\n");
    return;
  }
  out.Line("e=B/2-M/N=", N{e.e}, " m(正值偏向墙趾)\r\n");
  WritePressures(sx.base, e.pk, e.pkmax, e.pkmin, out);
  if (sx.base.lifts) {
    out.Line("零应力区=1-3a/B=", N{e.liftedRatio * 100}, "%");
  } else {
    out.Line("|e|≤B/6,零应力区=0%");
  }
  out.Line(e.liftedOk ? "<=15%," : ">15%,", "零应力区", Verdict(e.liftedOk), ".\r\n");
  if (!r.bearing) {
    if (std::isfinite(e.faE_required)) {
      out.Line("要求地基抗震承载力faE≥max(pk,pkmax/1.2)=", N{e.faE_required}, " kPa\r\n");
    } else {
      out.Line("要求地基抗震承载力faE≥—(地基无法承担)\r\n");
    }
  }
  if (wet) {
    out.Line("(水按静水压力计,不计动水压力)\r\n");
  }
}

void WriteBearingLine(std::string_view fa, double pk, double pkmax, double capacity, bool ok,
                      WorkingLines& out) {
  out.Line("pk=", N{pk}, pk <= capacity ? "<=" : ">", fa, "=", N{capacity}, " kPa,pkmax=", N{pkmax},
           pkmax <= 1.2 * capacity ? "<=" : ">", "1.2", fa, "=", N{1.2 * capacity}, " kPa,",
           Verdict(ok), ".\r\n");
}

void WriteBearing(const DesignCase& d, const StandardCheck& r, const Working& x, Headings& headings,
                  WorkingLines& out) {
  const StandardCheckParams& params = d.standardCheck;
  const StandardBearing& b = *r.bearing;
  headings.Chapter(out, "地基承载力(5.2.4,5.2.1;GB 50011 4.2.3,4.2.4):");
  out.Line("fak=", N{params.fak}, " kPa,ηb=", N{params.etaB}, ",ηd=", N{params.etaD}, "\r\n");
  out.Line("b=", N{x.geometry.b}, " m,取", N{b.b}, " m(3m≤b≤6m)\r\n");
  out.Line("d=H2+H3=", N{b.d}, " m(基底在墙前地面以下的深度)\r\n");
  out.Line("γb=", N{params.foundationGamma}, " kN/m3(基底以下土),γm=γ=", N{b.gammaM}, " kN/m3\r\n");
  out.Line("fa=fak+ηb*γb*(b-3)+ηd*γm*(d-0.5)=", N{b.fa}, " kPa",
           b.d < 0.5 ? "(d<0.5m,深度项取0)" : "", "\r\n");
  out.Line("静力工况:");
  if (!(r.N > 0)) {
    out.Line("N≤0,不满足.\r\n");
  } else {
    WriteBearingLine("fa", r.pk, r.pkmax, b.fa, r.bearingOk, out);
  }
  if (r.seismic) {
    const StandardSeismic& e = *r.seismic;
    out.Line("faE=ζa*fa=", N{params.zetaA}, "*", N{b.fa}, "=", N{b.faE},
             " kPa(GB 50011 4.2.3)\r\n");
    out.Line("地震工况:");
    if (!e.applicable) {
      out.Line("不适用,不满足.\r\n");
    } else if (!(e.N > 0)) {
      out.Line("N≤0,不满足.\r\n");
    } else {
      WriteBearingLine("faE", e.pk, e.pkmax, b.faE, e.bearingOk, out);
    }
  }
}

// The labels of one part's verdicts in one situation, 、-separated: every
// row of the table, or only those that fail, a wall-body verdict with its
// section, a section that cannot be checked as a whole.
std::string VerdictLabels(std::span<const VerdictState> states, Situation situation,
                          std::initializer_list<VerdictPart> parts, bool failingOnly) {
  std::string labels;
  const std::span<const VerdictRule> rules = VerdictRules();
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const VerdictRule& rule = rules[i];
    if (rule.situation != situation ||
        std::find(parts.begin(), parts.end(), rule.part) == parts.end() ||
        (failingOnly && !Fails(states[i]))) {
      continue;
    }
    labels += labels.empty() ? "" : "、";
    labels += rule.section;
    if (rule.part == VerdictPart::kApplicability) {
      labels += "(无法验算)";
      continue;
    }
    labels += rule.label;
    labels += states[i] == VerdictState::kNotProven ? "(无法验证)" : "";
  }
  return labels;
}

// Whether a part's verdicts in one situation all pass (none asked passes
// nothing).
bool PartPasses(std::span<const VerdictState> states, Situation situation, VerdictPart part) {
  const std::span<const VerdictRule> rules = VerdictRules();
  bool asked = false;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (rules[i].situation == situation && rules[i].part == part) {
      if (Fails(states[i])) {
        return false;
      }
      asked = asked || states[i] == VerdictState::kPass;
    }
  }
  return asked;
}

void WriteConclusion(const StandardCheck& r, const Headings& headings, WorkingLines& out) {
  const std::vector<VerdictState> states = VerdictStates({r, nullptr});
  constexpr Situation kStatic = Situation::kStatic;
  const auto kStability = {VerdictPart::kStability};
  const auto kBody = {VerdictPart::kApplicability, VerdictPart::kBody};
  const std::string failing = VerdictLabels(states, kStatic, kStability, true);
  const std::string body = VerdictLabels(states, kStatic, kBody, true);
  const bool pass = AllVerdictsPass(states);
  if (!headings.bySituation()) {
    if (pass) {
      out.Line("\r\n复核结论:", std::string_view(VerdictLabels(states, kStatic, kStability, false)),
               "、墙身截面强度均满足。\r\n");
      return;
    }
    std::string both = failing;
    both += failing.empty() || body.empty() ? "" : "、";
    both += body;
    out.Line("\r\n复核结论:", std::string_view(both), "不满足。\r\n");
    return;
  }
  out.Line("\r\n复核结论:\r\n");
  if (failing.empty()) {
    out.Line("静力工况:", std::string_view(VerdictLabels(states, kStatic, kStability, false)),
             "均满足。\r\n");
  } else {
    out.Line("静力工况:", std::string_view(failing), "不满足。\r\n");
  }
  if (body.empty()) {
    out.Line("墙身截面强度:均满足。\r\n");
  } else {
    out.Line("墙身截面强度:", std::string_view(body), "不满足。\r\n");
  }
  constexpr Situation kQuake = Situation::kSeismic;
  if (r.seismic) {
    const std::string seismicFailing = VerdictLabels(states, kQuake, kStability, true);
    if (!r.seismic->applicable) {
      out.Line("地震工况:不适用,不满足。\r\n");
    } else if (seismicFailing.empty()) {
      out.Line("地震工况:", std::string_view(VerdictLabels(states, kQuake, kStability, false)),
               "均满足。\r\n");
    } else {
      out.Line("地震工况:", std::string_view(seismicFailing), "不满足。\r\n");
    }
  }
  if (r.bearing) {
    out.Line("地基承载力:静力工况", Verdict(PartPasses(states, kStatic, VerdictPart::kBearing)));
    if (r.seismic) {
      out.Line(",地震工况", Verdict(PartPasses(states, kQuake, VerdictPart::kBearing)));
    }
    out.Line("。\r\n");
  }
  out.Line(pass ? "各项均满足。\r\n" : "复核不满足。\r\n");
}

void WriteDifferences(const StandardCheck& r, Headings& headings, WorkingLines& out) {
  headings.Chapter(out, "与计算书方法的不同:");
  out.Line("1.角度按π/180换算;计算书按3.14/180.\r\n");
  out.Line(
      "2.α为墙背与水平面的夹角atan(Hs/B4);计算书的α是基底线与墙背倾角之差,"
      "Eat中又减一次α0.\r\n");
  out.Line("3.Ea与ψa都按挡土高度h;计算书的Ea取全高h+H5.\r\n");
  out.Line("4.Ea作用于土压力分布的形心z;计算书取墙身形心的高度.\r\n");
  if (r.water) {
    out.Line(
        "5.水土分算:水位以下填土按浮重度r`,另计水压力与基底浮托力;计算书在全高的平均重度上再加"
        "9.8,不计水压力.\r\n");
  } else {
    out.Line("5.水位以下填土按饱和重度r`+9.8,水位以上按γ;计算书在全高的平均重度上再加9.8.\r\n");
  }
  out.Line("6.墙趾上覆土按γ计入G,抗倾覆与抗滑移都计;计算书抗滑移不计.\r\n");
  out.Line("7.偏心距对斜基底的中点,计入Eax的力矩;计算书对x0,不计Eax.\r\n");
  out.Line("8.基底压力pk*(1±6|e|/B),即W=B*B/6;计算书W=b/6,负的Pkmin照样打印.\r\n");
  out.Line("9.基底部分脱开时pkmin取0,pkmax=2N/(3a).\r\n");
  // The optional differences are numbered on from the fixed nine.
  int next = 10;
  const auto numbered = [&out, &next](std::string_view text) {
    out.Line(std::string_view(std::to_string(next++)), ".", text, "\r\n");
  };
  if (r.seismic) {
    numbered("验算地震工况(地震角法);计算书不验算.");
  }
  if (r.bearing) {
    numbered("由fak按5.2.4修正得fa并验算;计算书只给出要求的fa.");
  }
}

}  // namespace

bool StandardBodySection::Passes() const { return !cut || check.AllPass(); }

bool StandardBody::AllPass() const { return base.Passes() && toeStep.Passes(); }

std::span<const StandardValueField> StandardValueFields() { return kFields; }

std::span<const StandardPartField<StandardWater>> StandardWaterFields() { return kWaterFields; }

std::span<const StandardPartField<StandardSeismic>> StandardSeismicFields() {
  return kSeismicFields;
}

std::span<const StandardPartField<StandardBearing>> StandardBearingFields() {
  return kBearingFields;
}

std::span<const StandardBodySectionField> StandardBodySections() { return kBodySections; }

std::span<const StandardPartField<WallBodyCheck>> StandardBodyFields() { return kBodyFields; }

std::vector<std::string> StandardBodyNotes(const StandardBody& body,
                                           const WallBodyMaterial& material) {
  std::vector<std::string> notes;
  notes.emplace_back(
      "墙底截面取基底面:h=B,N、e与切向力T=Eat+Pwt-Gt取静力工况基底验算的值,"
      "H取墙顶至基底中点的高度Hs-H1/2。");
  if (body.toeStep.cut) {
    notes.emplace_back(
        "台顶截面取过墙趾台阶顶面(高于墙踵H1+H2)的水平面,自墙面至墙背:作用其上的有截面以上的墙身"
        "自重、墙背上部的土压力(附录L的E(y),ψa取全墙值,负值取0)与水土分算时截面以上水头的水压力;"
        "墙趾上覆土压在台阶上,不计。");
  } else {
    notes.push_back(Join({"台顶截面:", body.toeStep.skipped, ",截面不贯通墙身,不验算。"}));
  }
  std::vector<std::string> own[std::size(kBodySections)];
  for (std::size_t i = 0; i < std::size(kBodySections); ++i) {
    const StandardBodySection& section = body.*kBodySections[i].member;
    if (section.cut && !section.check.applicable) {
      notes.push_back(Join({kBodySections[i].label, "无法验算:", section.check.reason, "。"}));
    }
    own[i] = WallBodyNotes(section.check, material);
  }
  // A note both sections give is said once, the others with their section.
  const auto shared = [&](const std::string& note) {
    for (const std::vector<std::string>& list : own) {
      if (std::find(list.begin(), list.end(), note) == list.end()) {
        return false;
      }
    }
    return true;
  };
  for (const std::string& note : own[0]) {
    notes.push_back(shared(note) ? note : Join({kBodySections[0].label, ":", note}));
  }
  for (std::size_t i = 1; i < std::size(kBodySections); ++i) {
    for (const std::string& note : own[i]) {
      if (!shared(note)) {
        notes.push_back(Join({kBodySections[i].label, ":", note}));
      }
    }
  }
  return notes;
}

StandardCheck CheckStandard(const DesignCase& designCase, std::string* text) {
  StandardCheck result;
  Working working;
  WorkingLines out(text);
  out.Line("[规范复核 GB 50007-2011]\r\n");
  std::string reason = Evaluate(designCase, result, working);
  if (!reason.empty()) {
    // Nothing computed before the reason was found is kept.
    result = StandardCheck{};
    result.reason = std::move(reason);
    out.Line("不适用:", std::string_view(result.reason), "\r\n");
    return result;
  }
  result.applicable = true;
  const StandardCheckParams& params = designCase.standardCheck;
  if (params.seismicIntensity > 0) {
    StandardSeismic& seismic = result.seismic.emplace();
    std::string why = EvaluateSeismic(designCase, result, working, seismic);
    if (!why.empty()) {
      seismic = StandardSeismic{};
      seismic.reason = std::move(why);
    } else {
      seismic.applicable = true;
    }
  }
  if (params.fak > 0) {
    EvaluateBearing(designCase, result, working);
  }
  EvaluateBody(designCase, result, working);
  AddNotes(designCase, result, working);
  Headings headings(result.seismic.has_value() || result.bearing.has_value());
  if (headings.bySituation()) {
    headings.Chapter(out, "静力工况:");
  }
  WriteEarthPressure(designCase, result, working, headings, out);
  WriteOverturning(designCase, result, working, headings, out);
  WriteSliding(designCase, result, working, headings, out);
  WriteBase(designCase, result, working, headings, out);
  WriteBody(designCase, result, working, headings, out, text);
  if (result.seismic) {
    WriteSeismic(designCase, result, working, headings, out);
  }
  if (result.bearing) {
    WriteBearing(designCase, result, working, headings, out);
  }
  WriteConclusion(result, headings, out);
  WriteDifferences(result, headings, out);
  return result;
}

}  // namespace wallcheck::core
