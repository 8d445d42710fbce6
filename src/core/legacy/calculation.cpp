#include "core/legacy/calculation.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "core/legacy/earth_pressure.h"
#include "core/legacy/section_properties.h"
#include "core/model/wall_state.h"
#include "core/text/format_number.h"
#include "core/text/report_lines.h"

// Every printed digit is that of IEEE double arithmetic in the written order:
// a platform that evaluates in excess precision (x87) would print others.
static_assert(std::numeric_limits<double>::is_iec559, "IEEE 754 doubles are required");
static_assert(FLT_EVAL_METHOD == 0, "doubles must be evaluated without excess precision");

namespace wallcheck::core {
namespace {

// Radians to degrees, as the report has always done it: ×180 then ÷3.1415926.
// Not the inverse of DEG2RAD; every printed angle depends on both.
double ToDegrees(double radians) { return radians * 180 / 3.1415926; }

constexpr CalcValueField kValueFields[] = {
    {"x0", &CalcValues::x0},       {"S", &CalcValues::S},           {"b", &CalcValues::b},
    {"h", &CalcValues::h},         {"r", &CalcValues::r},           {"eta", &CalcValues::eta},
    {"alpha", &CalcValues::alpha}, {"beta", &CalcValues::beta},     {"Kq", &CalcValues::Kq},
    {"delta", &CalcValues::delta}, {"Ka", &CalcValues::Ka},         {"psic", &CalcValues::psic},
    {"Ea", &CalcValues::Ea},       {"alpha0", &CalcValues::alpha0}, {"G1", &CalcValues::G1},
    {"G2", &CalcValues::G2},       {"Eax", &CalcValues::Eax},       {"Eaz", &CalcValues::Eaz},
    {"Gx0", &CalcValues::Gx0},     {"z", &CalcValues::z},           {"xf", &CalcValues::xf},
    {"zf", &CalcValues::zf},       {"Kt", &CalcValues::Kt},         {"Eat", &CalcValues::Eat},
    {"Ean", &CalcValues::Ean},     {"Gn", &CalcValues::Gn},         {"Gt", &CalcValues::Gt},
    {"Ks", &CalcValues::Ks},       {"e", &CalcValues::e},           {"W", &CalcValues::W},
    {"Gk", &CalcValues::Gk},       {"Mk", &CalcValues::Mk},         {"Pkmax", &CalcValues::Pkmax},
    {"Pkmin", &CalcValues::Pkmin}, {"Pk", &CalcValues::Pk},         {"fa", &CalcValues::fa},
};

}  // namespace

std::span<const CalcValueField> CalcValueFields() { return kValueFields; }

void SectionPropertiesStep(const DesignCase& input, CalcValues& v, std::string* text) {
  const WallSection& w = input.wallSection;
  ReportLines report(text);
  v.x0 = CentroidX(w.B1, w.B2, w.B3, w.B4, w.H1, w.H2, w.H3, w.H4, w.H5);
  v.S = SectionArea(w.B1, w.B2, w.B3, w.B4, w.H1, w.H2, w.H3, w.H4, w.H5);
  report.Line("挡土墙截面S=", N{v.S / 1000000}, " m2\r\n");
  report.Line("挡土墙形心x0=", N{v.x0 / 1000}, " m\r\n");
  v.b = w.B1 + w.B2 + w.B3 + w.B4;
  v.h = w.H1 + w.H2 + w.H3 + w.H4;
}

void EarthPressureStep(const DesignCase& input, CalcValues& v, std::string* text) {
  const FillSoil& soil = input.fillSoil;
  const WallSection& w = input.wallSection;
  const CalcParams& p = input.calcParams;
  ReportLines report(text);

  // Unit weight of the fill: buoyant when the groundwater stands at or above
  // the point where the fill meets the wall, else the average over the height
  // h weighted by the thicknesses above and below the water. Water's own 9.8
  // is added afterwards; the report prints the value before that.
  const double rb = soil.gammaDry - soil.porosity / 100 / soil.voidRatio * kWaterUnitWeight;
  if (soil.groundwaterLevel < w.elevation) {
    double t1 = (w.elevation - soil.groundwaterLevel) * 1000;
    if (!(t1 < v.h)) {
      t1 = v.h;
    }
    const double t2 = v.h - t1;
    const double ra = (soil.gamma * t1 + rb * t2) / (t1 + t2);
    report.Line("r`(加权平均重度)=", N{ra}, "\r\n");
    report.Line("水的压力值：rw=9.8 kN/m3\r\n");
    v.r = ra + kWaterUnitWeight;
  } else {
    report.Line("土的浮重度：r`=rd-n/e*9.8=", N{rb}, " kN/m3\r\n");
    report.Line("水的压力值：rw=9.8 kN/m3\r\n");
    v.r = rb + kWaterUnitWeight;
  }

  v.eta = CalcEta(soil.c, v.r, v.h / 1000);
  report.Line("η=2*c/r/h=", N{v.eta}, " \r\n");

  // The back's inclination from the base line to the heel less the back
  // face's lean over the full height.
  const double a1 = ToDegrees(std::atan(v.b / w.H1));
  const double a2 = ToDegrees(std::atan(w.B4 / (v.h + w.H5)));
  v.alpha = a1 - a2;
  v.beta = w.beta;
  report.Line("α=", N{v.alpha}, "度\r\nβ=", N{v.beta}, "度\r\n");

  v.Kq = CalcKq(v.alpha, v.beta, p.q, v.r, v.h / 1000);
  report.Line("Kq(被动土压力系数)=", N{v.Kq}, "\r\n");

  v.delta = p.deltaRatio * soil.psi;
  report.Line("δ=", N{p.deltaRatio}, "*ψ=", N{p.deltaRatio}, "*", N{soil.psi}, "=", N{v.delta},
              " 度\r\n");

  // A negative or undefined coefficient means the cohesion holds the fill
  // alone: no active pressure.
  v.Ka = CalcKa(v.alpha, v.beta, soil.psi, v.delta, v.Kq, v.eta);
  if (v.Ka >= 0) {
    report.Line("Ka(主动土压力系数)=", N{v.Ka}, "\r\n");
  } else {
    report.Line("Ka(主动土压力系数)<0;取Ka=0\r\n");
    v.Ka = 0;
  }

  if (v.h > 5000 && v.h < 8000) {
    v.psic = 1.1;
  } else if (v.h >= 8000) {
    v.psic = 1.2;
  } else {
    v.psic = 1.0;  // h up to 5 m, or not a number
  }

  const double height = v.h + w.H5;  // the full height, mm
  v.Ea = v.psic / 2 * v.r * height * height * v.Ka / 1000000;
  report.Line("Ea=", N{v.Ea}, " kN/m\r\n");

  v.alpha0 = ToDegrees(std::atan(w.H1 / v.b));
  report.Line("a0=", N{v.alpha0}, " 度\r\n");

  v.G1 = p.wallUnitWeight * v.S / 1000000;
  report.Line("挡土墙重G1=", N{v.G1}, " kN/m\r\n");
}

void OverturningStep(const DesignCase& input, CalcValues& v, std::string* text) {
  const WallSection& w = input.wallSection;
  OverturningStep(input, CentroidZ(w.B1, w.B2, w.B3, w.B4, w.H1, w.H2, w.H3, w.H4, w.H5), v, text);
}

void OverturningStep(const DesignCase& input, double z, CalcValues& v, std::string* text) {
  const WallSection& w = input.wallSection;
  ReportLines report(text);

  v.Eax = v.Ea * std::sin((v.alpha - v.delta) * DEG2RAD);
  v.Eaz = v.Ea * std::cos((v.alpha - v.delta) * DEG2RAD);
  report.Line("Eax=Ea*sin(α-δ)=", N{v.Eax}, " kN/m\r\n");
  report.Line("Eaz=Ea*cos(α-δ)=", N{v.Eaz}, " kN/m\r\n");

  // Moment about the toe edge. With fill over the toe (H3 not 0) its weight
  // G2 = r·H3·B1 acts at B1/2 and adds its moment.
  if (w.H3 == 0.0) {
    v.G2 = 0;
    v.Gx0 = v.G1 * v.x0 / 1000;
    report.Line("G*x0=G1*x0=", N{v.G1}, "*", N{v.x0 / 1000}, "=", N{v.Gx0}, " kN/m\r\n");
  } else {
    v.G2 = v.r * (w.H3 / 1000) * (w.B1 / 1000);
    v.Gx0 = v.G1 * v.x0 / 1000 + v.G2 * (w.B1 / 1000) / 2;
    report.Line("G*x0=G1*x0+G2(覆土)*B1/2=", N{v.Gx0}, " kN/m\r\n");
  }

  v.z = z;
  report.Line("z=", N{v.z}, " mm\r\n");
  v.xf = v.b - v.z / std::tan(v.alpha * DEG2RAD);
  report.Line("xf=b-z*cotα=", N{v.xf}, " mm\r\n");
  // The label says tanα; the lever arm uses the base inclination α0.
  v.zf = v.z - v.b * std::tan(v.alpha0 * DEG2RAD);
  report.Line("zf=z-b*tanα=", N{v.zf}, " mm\r\n");

  v.Kt = (v.Eaz * v.xf / 1000 + v.Gx0) / v.Eax / (v.zf / 1000);
  report.Line("Kt(抗倾覆稳定性系数)=(G*x0+Eaz*xf)/Eax/zf=", N{v.Kt}, "\r\n");

  const CalcParams& p = input.calcParams;
  v.overturningOk = v.Kt >= p.Ktm;  // NaN fails
  if (v.overturningOk) {
    report.Line("Kt>=", N{p.Ktm}, ",抗倾覆稳定性满足.\r\n");
  } else {
    report.Line("Kt<", N{p.Ktm}, ",抗倾覆稳定性不满足.\r\n");
  }
}

void SlidingStep(const DesignCase& input, CalcValues& v, std::string* text) {
  const CalcParams& p = input.calcParams;
  ReportLines report(text);

  // Components along and normal to the inclined base.
  v.Eat = v.Ea * std::sin((v.alpha - v.alpha0 - v.delta) * DEG2RAD);
  v.Ean = v.Ea * std::cos((v.alpha - v.alpha0 - v.delta) * DEG2RAD);
  report.Line("Eat=Ea*sin(α-α0-δ)=", N{v.Eat}, " kN/m\r\n");
  report.Line("Ean=Ea*cos(α-α0-δ)=", N{v.Ean}, " kN/m\r\n");

  // Only the wall's own weight takes part; the fill over the toe does not.
  v.Gt = v.G1 * std::sin(v.alpha0 * DEG2RAD);
  v.Gn = v.G1 * std::cos(v.alpha0 * DEG2RAD);
  report.Line("Gn=G*cos(α0)=", N{v.Gn}, " kN/m\r\n");
  report.Line("Gt=G*sin(α0)=", N{v.Gt}, " kN/m\r\n");

  v.Ks = (v.Gn + v.Ean) * p.mu / (v.Eat - v.Gt);
  report.Line("Ks(抗滑移稳定性系数)=", N{v.Ks}, "\r\n");

  v.slidingOk = v.Ks >= p.Ksm;  // NaN fails
  if (v.slidingOk) {
    report.Line("Ks>=", N{p.Ksm}, ",抗滑移稳定性满足.\r\n");
  } else {
    report.Line("Ks<", N{p.Ksm}, ",抗滑移稳定性不满足.\r\n");
  }
}

void EccentricityStep(const DesignCase& input, CalcValues& v, std::string* text) {
  const CalcParams& p = input.calcParams;
  ReportLines report(text);

  report.Line("基底合力G=G1(挡土墙)+Eaz+G2(填土)\r\n");
  report.Line("合力偏心距e=(G1*x0+Eaz*xf+G2*B1/2)/(G1+G2+Eaz)-x0\r\n");
  // Lever arm of the resultant about the toe edge in m, measured from the
  // centroid x0 (not from the middle of the base), back in mm.
  v.e = ((v.Eaz * v.xf / 1000 + v.Gx0) / (v.G2 + v.G1 + v.Eaz) - v.x0 / 1000) * 1000;
  if (v.e < 0) {
    v.e = v.e * -1.0;
  }
  report.Line("=", N{v.e}, " mm\r\n");

  v.eOverB = v.e / v.b;
  report.Line("基底合力偏心距/基础宽度\r\n=", N{v.e}, "/", N{v.b}, "\r\n=", N{v.eOverB});
  // A ratio that is not a number (no base width) fails rather than passes.
  v.eccentricityOk = v.eOverB <= p.eccentricityLimit;
  if (v.eccentricityOk) {
    report.Line("<=", N{p.eccentricityLimit}, ",满足偏心要求。\r\n");
  } else {
    report.Line(">", N{p.eccentricityLimit}, ",不满足偏心要求。\r\n");
  }
}

void BearingStep(const DesignCase& /*input*/, CalcValues& v, std::string* text) {
  ReportLines report(text);

  // W = B·L²/6 with L one metre of wall.
  v.W = 0.16666666666666666 * v.b / 1000;
  report.Line("W=1/6*B*L*L=", N{v.W}, " m3\r\n");
  report.Line("Pkmax=(Fk+Gk)/A+Mk/W\r\n");
  report.Line("Pkmin=(Fk+Gk)/A-Mk/W\r\n");

  v.Gk = v.G2 + v.G1 + v.Eaz;
  report.Line("Gk=G1+G2+Eaz=", N{v.Gk}, " kN\r\n");
  v.Mk = v.Gk * v.e / 1000;
  report.Line("Mk=", N{v.Mk}, " kN/m2\r\n");
  report.Line("Fk=0\r\n");

  // A = b/1000 m2 per metre run; Fk is zero and left out of the sums.
  v.Pkmax = v.Gk / v.b * 1000 + v.Mk / v.W;
  v.Pkmin = v.Gk / v.b * 1000 - v.Mk / v.W;
  report.Line("Pkmax=", N{v.Pkmax}, " kN/m2\r\n");
  report.Line("Pkmin=", N{v.Pkmin}, " kN/m2\r\n");
  v.Pk = v.Gk / v.b * 1000;
  report.Line("Pk=(Fk+Gk)/A", "=", N{v.Pk}, "\r\n");

  // The foundation must carry the mean pressure, and the edge pressure with
  // its 1.2 allowance.
  v.fa = v.Pkmax / 1.2 < v.Pk ? v.Pk : v.Pkmax / 1.2;
  report.Line("要求地基承载力fa≥", N{v.fa}, " kN/m2\r\n");
}

CalcValues Calculate(const DesignCase& input, std::string* processText) {
  CalcValues v;
  ReportLines report(processText);
  report.Line("[计算过程]\r\n");
  report.Line("一.参数计算::\r\n");
  SectionPropertiesStep(input, v, processText);
  EarthPressureStep(input, v, processText);
  report.Line("\r\n二.抗倾覆稳定性计算:\r\n");
  OverturningStep(input, v, processText);
  report.Line("\r\n三.抗滑移稳定性计算:\r\n");
  SlidingStep(input, v, processText);
  report.Line("\r\n四.偏心距计算:\r\n");
  EccentricityStep(input, v, processText);
  report.Line("\r\n五.承载力计算:\r\n");
  BearingStep(input, v, processText);
  report.Line("\r\n....计算结束");
  return v;
}

CalcOutcome RunCalculation(WallState& state) {
  if (!state.InputComplete()) {
    return {true, std::string(kIncompleteInput)};
  }
  // The report is the input summary followed by the process text; build it in
  // place and keep the process part.
  std::string report = state.InputSummary();
  const std::size_t summarySize = report.size();
  report.reserve(summarySize + 4096);
  Calculate(state.designCase(), &report);
  state.SetProcessText(report.substr(summarySize));
  return {false, std::move(report)};
}

}  // namespace wallcheck::core
