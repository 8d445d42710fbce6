/*
 * Carries out the static check: Evaluate refuses unusable input, weighs the fill, finds the earth
 * thrust by Appendix L or the trial wedge, and takes it with the wall's weight and any separate
 * water to the stability and the base pressure. Results go to StandardCheck, intermediate values
 * to Working, and a non-empty string tells why the case was refused. The steps build on each
 * other, so their order matters: the geometry gives r.h, which the fill weights need, and the base
 * width B must be known before the uplift. The thrust functions outside the unnamed namespace also
 * serve the seismic check.
 */
#include <cmath>
#include <limits>

#include "core/gb50007/standard_steps.h"
#include "core/model/number_field.h"
#include "core/text/format_number.h"
#include "core/text/report_lines.h"

namespace wallcheck::core::gb50007 {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Why the case is outside the method, judged on the input alone; empty when
// it is not.
std::string InputOutsideMethod(const DesignCase& d) {
  // Finiteness comes first because a NaN would slip through the later tests of the form value < 0.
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
  // The correction factors are judged only when a bearing capacity is given, and ζa only when an
  // intensity is given as well; fak = 0 skips them all.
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
  // WedgeThrustOf sets Kq and η to NaN on purpose, so a 0 stands in for them here; otherwise every
  // trial wedge case would be refused.
  const std::pair<const char*, double> values[] = {{"Kq", r.trialWedge ? 0 : r.Kq},
                                                   {"η", r.trialWedge ? 0 : r.eta},
                                                   {"Ka", r.Ka},
                                                   {"Ea", r.Ea},
                                                   {"z", r.z},
                                                   {"G", r.G},
                                                   {"x0", r.x0},
                                                   {"Eax", r.Eax},
                                                   {"Eaz", r.Eaz},
                                                   {"xf", r.xf},
                                                   {"zf", r.zf},
                                                   {"Gn", r.Gn},
                                                   {"Gt", r.Gt},
                                                   {"Eat", r.Eat},
                                                   {"Ean", r.Ean},
                                                   {"N", r.N},
                                                   {"B", r.B}};
  for (const auto& [name, value] : values) {
    if (!std::isfinite(value)) {
      return name;
    }
  }
  // Only NaN counts as a failure for these two, since SafetyFactor gives +infinity when nothing
  // drives the wall.
  if (std::isnan(r.Kt) || std::isnan(r.Ks)) {
    return std::isnan(r.Kt) ? "Kt" : "Ks";
  }
  if (r.water) {
    for (const StandardPartField<StandardWater>& field : StandardWaterFields()) {
      if (!std::isfinite(*r.water.*field.member)) {
        // The caller gets a plain C string, so the symbols must be zero-terminated and outlive
        // this call.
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
  // The water depth turned into a height above the heel: tw = 2 m and h = 5 m give hw = 3 m, and
  // water at or below the heel gives 0.
  const double hw = water.tw < r.h ? r.h - water.tw : 0;
  // Each unit weight is required only if some of the fill has it: γ when there is fill above the
  // water, γ' when there is fill below.
  if (water.tw > 0 && !(soil.gamma > 0)) {
    return Join({"填土重度γ=", ValueText(soil.gamma), " kN/m3≤0"});
  }
  if (hw > 0 && !(water.gammaBuoyant > 0)) {
    return Join({"水下填土浮重度γ'=", ValueText(water.gammaBuoyant), " kN/m3≤0"});
  }
  x.wetDepth = hw;
  x.layered = water.tw > 0 && water.tw < r.h;
  x.load = LayeredFill(soil.gamma, water.gammaBuoyant, water.tw, r.h, soil.c, d.calcParams.q);
  // One weight for the whole height, while x.load keeps the layers for the point of action. With γ
  // = 18, γ' = 10, tw = 2 and h = 5: (18·2·8 + 10·3²)/25 = 15.12 kN/m3.
  r.gamma = EffectiveWeight(x.load, r.h);
  x.water.hw = hw;  // the thrust itself once the base is known
  return {};
}

// z for the fill `fill` on the back `terms`: the closed forms without
// cohesion, else the integrated centroid.
PointOfAction PointOfActionOf(const AppendixLTerms& terms, const FillLoad& fill, double h,
                              bool layered) {
  PointOfAction action;
  // The closed forms leave cohesion out altogether, so they hold only for c of exactly 0; any
  // other value goes to the integration.
  if (fill.c == 0) {
    action.z = layered ? PointOfActionLayeredWithoutCohesion(fill, h, terms.k)
                       : PointOfActionWithoutCohesion(h, fill.gamma, fill.q, terms.k);
    action.anyPressure = true;
    return action;
  }
  return PointOfActionWithCohesion(terms, fill, h);
}

}  // namespace

// Works back from the wedge's thrust to a coefficient, so that both methods fill the same struct.
// With γ = 18 and h = 5 the unit thrust is 225 kN/m, so a wedge thrust of 67.5 gives Ka = 0.3; ψa
// = 1.1 then raises Ea to 74.25 and leaves Ka alone. KaFormula keeps its sign for the notes, while
// Ka and Ea are cut off at 0.
AppendixLThrust WedgeThrustOf(const TrialWedge& wedge, double gamma, double h, double psi_a) {
  AppendixLThrust t;
  const double unit = 0.5 * gamma * h * h;  // ½γh², the thrust of Ka = 1
  t.Kq = kNaN;
  t.eta = kNaN;
  t.KaFormula = wedge.Ea / unit;
  t.Ka = t.KaFormula < 0 ? 0 : t.KaFormula;
  t.Ea = psi_a * (wedge.Ea < 0 ? 0 : wedge.Ea);
  t.action = wedge.action;
  return t;
}

// The closed form yields no failure plane, so the angle comes from a wedge search on the plane
// surface, with an empty Ground. It is for information: NaN when the search does not apply, and
// NotFinite does not look at it, so the check goes on.
double AppendixLPlaneAngle(const DesignCase& d, bool seismic) {
  const SectionGeometry g = GeometryOf(d.wallSection);
  const double theta = seismic ? SeismicAngleOfCase(d) : 0;
  const TrialWedge plane = TrialWedgeOf(g.h, g.alpha, d.wallSection.beta, Ground{},
                                        WedgeFillOf(d, theta), WedgeDetail::kThrustOnly);
  return plane.applicable ? plane.planeAngle : kNaN;
}

// gamma is the single equivalent weight over h and must match fill, which still carries the
// layers. Kq and η have to be ready before the coefficient. A NaN from the root passes the cut-off
// at 0 unchanged, and the caller's finiteness test then refuses the case.
AppendixLThrust AppendixLThrustOf(const AppendixLTerms& terms, const FillLoad& fill, double gamma,
                                  double q, double c, double h, double psi_a, bool layered) {
  AppendixLThrust t;
  t.Kq = SurfaceLoadFactor(terms, q, gamma, h);
  t.eta = CohesionTerm(c, gamma, h);
  t.KaFormula = ActiveCoefficient(terms, t.Kq, t.eta);
  t.Ka = t.KaFormula < 0 ? 0 : t.KaFormula;
  t.Ea = psi_a * 0.5 * gamma * h * h * t.Ka;
  t.action = PointOfActionOf(terms, fill, h, layered);
  return t;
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

  // FillWeights reads r.h, so it can run only after the geometry is stored.
  if (std::string weightless = FillWeights(d, r, x); !weightless.empty()) {
    return weightless;
  }

  x.delta = p.deltaRatio * soil.psi;
  // A ground behind the wall (its surface, loads or a rock face) takes the
  // trial wedge; the plane fill at β Appendix L's closed form.
  const bool byWedge = !d.ground.Empty();
  const double sum = r.alpha + w.beta;
  // From 180° on, sin(α+β) is no longer positive, and k divides by it. The trial wedge does not
  // use the closed form and skips this test and the next two.
  if (!byWedge && sum >= 180) {
    return Join({"α+β=", FormatNumber(sum), "度≥180度,填土面与墙背不成楔体"});
  }
  // A0 divides by sin²ω, so ω must stay above 0: α = 90°, β = 10°, φ = 30° and δ = 15° leave 55°.
  const double omega = sum - soil.psi - x.delta;
  if (!byWedge && !(omega > 0)) {
    return Join({"α+β-φ-δ=", FormatNumber(omega), "度≤0,附录L的公式不适用"});
  }
  const AppendixLTerms terms = AppendixLTermsOf(r.alpha, w.beta, soil.psi, x.delta);
  if (!byWedge && !RootRealOverBack(terms, x.load, r.h)) {
    return "附录L公式根号内为负(填土面坡角β过大)";
  }
  x.k = terms.k;
  x.terms = terms;

  // Earth pressure, 6.7.3-1 and Appendix L, or the trial wedge.
  r.psi_a = HeightFactor(r.h);
  AppendixLThrust thrust;
  if (byWedge) {
    x.wedge = CaseTrialWedge(d, false);
    if (!x.wedge.applicable) {
      return Join({"试楔法不适用:", x.wedge.reason});
    }
    thrust = WedgeThrustOf(x.wedge, r.gamma, r.h, r.psi_a);
    r.trialWedge = true;
    r.planeAngle = x.wedge.planeAngle;
  } else {
    thrust = AppendixLThrustOf(terms, x.load, r.gamma, p.q, soil.c, r.h, r.psi_a, x.layered);
    r.planeAngle = AppendixLPlaneAngle(d, false);
  }
  r.Kq = thrust.Kq;
  r.eta = thrust.eta;
  x.KaFormula = thrust.KaFormula;
  r.Ka = thrust.Ka;
  r.Ea = thrust.Ea;
  x.action = thrust.action;
  r.z = x.action.z;

  // The wall and the soil over the toe, which moves with it: in mode 1 it
  // stands above the water, the front draining.
  x.wallWeight = p.wallUnitWeight * g.area;
  // A rectangle H3 high and B1 wide, mm to m: 18 kN/m3 with H3 = 1000 and B1 = 500 weighs 9 kN/m.
  x.toeSoil = (x.waterApart ? soil.gamma : r.gamma) * (w.H3 / 1000) * (w.B1 / 1000);
  r.G = x.wallWeight + x.toeSoil;
  if (!(r.G > 0)) {
    return Join({"墙重G=", ValueText(r.G), " kN/m≤0"});
  }
  // The weighted mean of the two lever arms from the toe, the soil's being B1/2. It divides by G,
  // hence the test for G > 0 before it.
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
    // FillWeights left only hw in x.water; it is passed by value, and the full result then
    // replaces the struct.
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
  // The two zeros are Fi and yG: no inertia in the static case. A null water leaves out both the
  // thrust on the back and the uplift.
  const WallActions a = WallActionsOf(r.G, r.x0, o, s, water, 0, 0, r.alpha0, p.mu);
  r.Kt = a.Kt;
  r.Ks = a.Ks;
  r.N = a.N;
  x.M = a.M;
  // Refuses overflow and NaN before the base pressure and the verdicts are formed from these
  // values.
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
  // The limit is a fraction of B: 0.25 on a 3 m base allows |e| up to 0.75 m. A resultant off the
  // base fails whatever the limit.
  r.eccentricityOk = !x.base.outside && std::abs(r.e) <= p.eccentricityLimit * r.B;
  return {};
}

}  // namespace wallcheck::core::gb50007
