#include "core/standard_check.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/format_number.h"
#include "core/report_lines.h"
#include "core/standard_formulas.h"

namespace wallcheck::core {
namespace {

using namespace gb50007;

// The report's z and e are in mm and its pressures say kN/m2.
constexpr std::string_view kMetresFromMm = "m(计算书为mm,已换算)";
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

constexpr StandardVerdictField kVerdicts[] = {
    {"overturning",  "抗倾覆稳定性", "抗倾覆 Kt ≥ Ktm",     &StandardCheck::overturningOk,  &CalcValues::overturningOk},
    {"sliding",      "抗滑移稳定性", "抗滑移 Ks ≥ Ksm",     &StandardCheck::slidingOk,      &CalcValues::slidingOk},
    {"eccentricity", "偏心距",       "偏心距 |e| ≤ 限值·B", &StandardCheck::eccentricityOk, &CalcValues::eccentricityOk},
};
// clang-format on

// The working's lines: numbers as the report prints them, "—" where a value
// is not finite.
using WorkingLines = BasicReportLines<NonFinite::kAsDash>;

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
};

std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) {
    text += piece;
  }
  return text;
}

// Why the case is outside the method, judged on the input alone; empty when
// it is not.
std::string InputOutsideMethod(const DesignCase& d) {
  for (const DesignField& field : DesignFields()) {
    if (!std::isfinite(field.get(d))) {
      return Join({"输入值", field.name, "不是有限数"});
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
  return nullptr;
}

// The check itself; returns the reason when the case is outside the method.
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

  x.fill = FillUnitWeight(soil, w.elevation, g.h);
  x.heel = w.elevation - g.h;
  r.gamma = x.fill.gamma;
  if (!(r.gamma > 0)) {
    return Join({"填土重度γ=", ValueText(r.gamma), " kN/m3≤0"});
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
  const FillLoad fill{r.gamma, soil.c, p.q};
  if (!RootRealOverBack(terms, fill, r.h)) {
    return "附录L公式根号内为负(填土面坡角β过大)";
  }
  x.k = terms.k;

  // Earth pressure, 6.7.3-1 and Appendix L.
  r.psi_a = HeightFactor(r.h);
  r.Kq = SurfaceLoadFactor(terms, p.q, r.gamma, r.h);
  r.eta = CohesionTerm(soil.c, r.gamma, r.h);
  x.KaFormula = ActiveCoefficient(terms, r.Kq, r.eta);
  r.Ka = x.KaFormula < 0 ? 0 : x.KaFormula;
  r.Ea = r.psi_a * 0.5 * r.gamma * r.h * r.h * r.Ka;
  if (soil.c == 0) {
    r.z = PointOfActionWithoutCohesion(r.h, r.gamma, p.q, terms.k);
    x.action.anyPressure = true;
  } else {
    x.action = PointOfActionWithCohesion(terms, fill, r.h);
    r.z = x.action.z;
  }

  // The wall and the soil over the toe, which moves with it.
  x.wallWeight = p.wallUnitWeight * g.area;
  x.toeSoil = r.gamma * (w.H3 / 1000) * (w.B1 / 1000);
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
  r.Kt = o.Kt;

  const Sliding s = SlidingOf(r.G, r.Ea, r.alpha, r.alpha0, x.delta, p.mu);
  r.Gn = s.Gn;
  r.Gt = s.Gt;
  r.Eat = s.Eat;
  r.Ean = s.Ean;
  r.Ks = s.Ks;

  // The base, 5.2.2, on its own inclined width.
  r.N = r.Gn + r.Ean;
  r.B = g.b / std::cos(Radians(r.alpha0));
  x.M = r.G * r.x0 + r.Eaz * r.xf - r.Eax * r.zf;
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

// The notes: one sentence for each thing the reader must know of this case.
void AddNotes(const DesignCase& d, StandardCheck& r, const Working& x) {
  if (x.fill.wetDepth > 0) {
    r.notes.push_back(Join({"地下水位", FormatNumber(d.fillSoil.groundwaterLevel), " m高于墙踵标高",
                            FormatNumber(x.heel), " m:水位以下", FormatNumber(x.fill.wetDepth),
                            " m的填土按饱和重度r`+9.8=", FormatNumber(x.fill.saturated),
                            " kN/m3计(水土合算),γ取沿h的加权平均,不计浮托力。"}));
  }
  if (x.KaFormula < 0) {
    r.notes.push_back(Join(
        {"附录L给出Ka=", FormatNumber(x.KaFormula), "<0,取Ka=0:粘聚力使填土自立,无主动土压力。"}));
  }
  if (x.action.tensionDepth > 0 && r.Ea > 0) {
    r.notes.push_back(Join({"墙背上部", FormatNumber(x.action.tensionDepth),
                            " m为拉力区,作用点z按去掉拉力后的土压力分布求得。"}));
  }
  if (std::isinf(r.Kt)) {
    r.notes.push_back("Eax*zf≤0,土压力不使墙倾覆:Kt为无穷大,满足。");
  }
  if (std::isinf(r.Ks)) {
    r.notes.push_back("Eat-Gt≤0,无沿基底的滑动力:Ks为无穷大,满足。");
  }
  if (!(r.N > 0)) {
    r.notes.push_back("基底法向力N≤0,墙体不压在地基上:偏心不满足。");
  } else if (x.base.outside) {
    r.notes.push_back("合力作用点落在基底以外:偏心不满足,地基无法承担。");
  } else if (x.base.lifts) {
    r.notes.push_back(Join({"|e|>B/6,基底部分脱开:pkmin取0,pkmax=2N/(3a),a=B/2-|e|=",
                            FormatNumber(x.base.a), " m。"}));
  }
}

const char* Verdict(bool ok) { return ok ? "满足" : "不满足"; }

void WriteEarthPressure(const DesignCase& d, const StandardCheck& r, const Working& x,
                        WorkingLines& out) {
  const WallSection& w = d.wallSection;
  const FillSoil& soil = d.fillSoil;
  const CalcParams& p = d.calcParams;
  out.Line("一.土压力(6.7.3,附录L):\r\n");
  out.Line("b=B1+B2+B3+B4=", N{x.geometry.b}, " m\r\n");
  out.Line("h=H1+H2+H3+H4=", N{r.h}, " m(填土与墙背交于墙顶下H5=", N{w.H5 / 1000}, " m)\r\n");
  out.Line("α=atan(Hs/B4)=", N{r.alpha}, " 度(墙背与水平面的夹角,填土一侧)\r\n");
  out.Line("α0=atan(H1/b)=", N{r.alpha0}, " 度(基底自墙踵向墙趾上倾)\r\n");
  out.Line("β=", N{w.beta}, " 度\r\n");
  if (x.fill.wetDepth > 0) {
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
  if (soil.c == 0) {
    out.Line("k=sinα*cosβ/sin(α+β)=", N{x.k}, "\r\n");
    out.Line("z=h*(γh+3q*k)/(3*(γh+2q*k))=", N{r.z}, " m(距墙踵)\r\n");
  } else if (!x.action.anyPressure) {
    out.Line("墙背全为拉力区,z=", N{r.z}, " m(无主动土压力)\r\n");
  } else {
    if (x.action.tensionDepth > 0) {
      out.Line("墙背上部", N{x.action.tensionDepth}, " m为拉力区,不计\r\n");
    }
    out.Line("z=", N{r.z}, " m(距墙踵,去掉拉力后土压力分布的形心)\r\n");
  }
}

void WriteOverturning(const DesignCase& d, const StandardCheck& r, const Working& x,
                      WorkingLines& out) {
  const CalcParams& p = d.calcParams;
  out.Line("\r\n二.抗倾覆稳定性验算(6.7.5-2):\r\n");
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
  out.Line("Eax=Ea*sin(α-δ)=", N{r.Eax}, " kN/m\r\n");
  out.Line("Eaz=Ea*cos(α-δ)=", N{r.Eaz}, " kN/m\r\n");
  out.Line("xf=b-z*cotα=", N{r.xf}, " m\r\n");
  out.Line("zf=z-b*tanα0=", N{r.zf}, " m\r\n");
  if (std::isinf(r.Kt)) {
    out.Line("Kt=(G*x0+Eaz*xf)/(Eax*zf)=—(Eax*zf≤0,无倾覆力矩)\r\n");
  } else {
    out.Line("Kt=(G*x0+Eaz*xf)/(Eax*zf)=", N{r.Kt}, "\r\n");
  }
  out.Line(r.overturningOk ? "Kt>=" : "Kt<", N{p.Ktm}, ",抗倾覆稳定性", Verdict(r.overturningOk),
           ".\r\n");
}

void WriteSliding(const DesignCase& d, const StandardCheck& r, WorkingLines& out) {
  const CalcParams& p = d.calcParams;
  out.Line("\r\n三.抗滑移稳定性验算(6.7.5-1):\r\n");
  out.Line("Gn=G*cosα0=", N{r.Gn}, " kN/m\r\n");
  out.Line("Gt=G*sinα0=", N{r.Gt}, " kN/m\r\n");
  out.Line("Eat=Ea*sin(α-α0-δ)=", N{r.Eat}, " kN/m\r\n");
  out.Line("Ean=Ea*cos(α-α0-δ)=", N{r.Ean}, " kN/m\r\n");
  if (std::isinf(r.Ks)) {
    out.Line("Ks=(Gn+Ean)*μ/(Eat-Gt)=—(Eat-Gt≤0,无滑动力)\r\n");
  } else {
    out.Line("Ks=(Gn+Ean)*μ/(Eat-Gt)=", N{r.Ks}, "(μ=", N{p.mu}, ")\r\n");
  }
  out.Line(r.slidingOk ? "Ks>=" : "Ks<", N{p.Ksm}, ",抗滑移稳定性", Verdict(r.slidingOk), ".\r\n");
}

void WriteBase(const DesignCase& d, const StandardCheck& r, const Working& x, WorkingLines& out) {
  const CalcParams& p = d.calcParams;
  out.Line("\r\n四.基底偏心距与压力(5.2.1,5.2.2):\r\n");
  out.Line("N=Gn+Ean=", N{r.N}, " kN/m\r\n");
  out.Line("M=G*x0+Eaz*xf-Eax*zf=", N{x.M}, " kN*m/m(对墙趾)\r\n");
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
  out.Line("pk=N/B=", N{r.pk}, " kPa\r\n");
  if (!x.base.lifts) {
    out.Line("pkmax=pk*(1+6|e|/B)=", N{r.pkmax}, " kPa\r\n");
    out.Line("pkmin=pk*(1-6|e|/B)=", N{r.pkmin}, " kPa\r\n");
  } else {
    out.Line("|e|>B/6,基底部分脱开:\r\n");
    out.Line("a=B/2-|e|=", N{x.base.a}, " m\r\n");
    if (x.base.outside) {
      out.Line("a≤0,pkmax=—\r\n");
    } else {
      out.Line("pkmax=2N/(3a)=", N{r.pkmax}, " kPa\r\n");
    }
    out.Line("pkmin=", N{r.pkmin}, " kPa(取0)\r\n");
  }
  if (std::isfinite(r.fa_required)) {
    out.Line("要求地基承载力fa≥max(pk,pkmax/1.2)=", N{r.fa_required}, " kPa\r\n");
  } else {
    out.Line("要求地基承载力fa≥—(地基无法承担)\r\n");
  }
}

void WriteConclusion(const StandardCheck& r, WorkingLines& out) {
  if (r.AllPass()) {
    out.Line("\r\n复核结论:抗倾覆稳定性、抗滑移稳定性、偏心距均满足。\r\n");
    return;
  }
  std::string failing;
  for (const StandardVerdictField& verdict : kVerdicts) {
    if (!(r.*verdict.member)) {
      failing += failing.empty() ? "" : "、";
      failing += verdict.label;
    }
  }
  out.Line("\r\n复核结论:", std::string_view(failing), "不满足。\r\n");
}

void WriteDifferences(WorkingLines& out) {
  out.Line("\r\n五.与计算书方法的不同:\r\n");
  out.Line("1.角度按π/180换算;计算书按3.14/180.\r\n");
  out.Line(
      "2.α为墙背与水平面的夹角atan(Hs/B4);计算书的α是基底线与墙背倾角之差,"
      "Eat中又减一次α0.\r\n");
  out.Line("3.Ea与ψa都按挡土高度h;计算书的Ea取全高h+H5.\r\n");
  out.Line("4.Ea作用于土压力分布的形心z;计算书取墙身形心的高度.\r\n");
  out.Line("5.水位以下填土按饱和重度r`+9.8,水位以上按γ;计算书在全高的平均重度上再加9.8.\r\n");
  out.Line("6.墙趾上覆土按γ计入G,抗倾覆与抗滑移都计;计算书抗滑移不计.\r\n");
  out.Line("7.偏心距对斜基底的中点,计入Eax的力矩;计算书对x0,不计Eax.\r\n");
  out.Line("8.基底压力pk*(1±6|e|/B),即W=B*B/6;计算书W=b/6,负的Pkmin照样打印.\r\n");
  out.Line("9.基底部分脱开时pkmin取0,pkmax=2N/(3a).\r\n");
}

}  // namespace

std::span<const StandardValueField> StandardValueFields() { return kFields; }

std::span<const StandardVerdictField> StandardVerdictFields() { return kVerdicts; }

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
  AddNotes(designCase, result, working);
  WriteEarthPressure(designCase, result, working, out);
  WriteOverturning(designCase, result, working, out);
  WriteSliding(designCase, result, out);
  WriteBase(designCase, result, working, out);
  WriteConclusion(result, out);
  WriteDifferences(out);
  return result;
}

}  // namespace wallcheck::core
