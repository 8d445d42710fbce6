/*
 * Turns a finished check into the Chinese working text: formulas with their values, then verdicts,
 * a conclusion and the differences from another calculation method. WriteWorking at the end drives
 * it, passing one WorkingLines and one Headings through the chapter writers in reading order, so
 * chapter and part numbers follow from the order of calls. Results come from the StandardCheck
 * record, intermediate values from Working; the writers print these and change neither. Optional
 * parts of the record (water, earthquake, bearing capacity) decide which lines appear. The wall
 * body differs: its sections are checked again here, because that check writes its own working.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

#include "core/check/verdict_table.h"
#include "core/gb50007/standard_steps.h"
#include "core/text/format_number.h"
#include "core/text/report_lines.h"

namespace wallcheck::core::gb50007 {
namespace {

// Ea nets the tension zone off (Appendix L's closed form); only the point of
// action leaves it out.
constexpr std::string_view kTensionZoneNetted =
    " m为拉力区:Ea按附录L计入其抵消,作用点z按去掉拉力区后的压力分布求得\r\n";

const char* Verdict(bool ok) { return ok ? "满足" : "不满足"; }

// The headings of the working. With the static situation alone its four
// parts are the chapters 一 … 四, as they always were; with an earthquake or
// a bearing capacity every situation is a chapter and its parts are 1., 2., ….
class Headings {
 public:
  explicit Headings(bool bySituation) : bySituation_(bySituation) {}

  bool bySituation() const { return bySituation_; }

  void Chapter(WorkingLines& out, std::string_view title) {
    // chapters_ indexes this table without a bounds check, so the table must stay longer than the
    // longest run of chapters. Today that is five: the four static parts plus the differences,
    // when the static situation stands alone.
    static constexpr std::string_view kNumerals[] = {"一", "二", "三", "四", "五",
                                                     "六", "七", "八", "九", "十"};
    out.Line(chapters_ == 0 ? "" : "\r\n", kNumerals[chapters_], ".", title, "\r\n");
    ++chapters_;
    // Parts count from 1 again within the new chapter. Without this reset the earthquake's first
    // part would carry on from the static situation's 4.
    parts_ = 0;
  }

  // A chapter without a numeral: the chapters after it keep the numbers they
  // have without it.
  void Unnumbered(WorkingLines& out, std::string_view title) {
    out.Line("\r\n", title, "\r\n");
    // chapters_ stays untouched here, which is what keeps the numbers of the later chapters
    // unchanged.
    parts_ = 0;
  }

  // A part of a situation; a chapter of its own when the static situation is
  // the only one.
  void Part(WorkingLines& out, std::string_view title) {
    // Callers use Part alike in both layouts. Alone, the static situation's earth pressure becomes
    // chapter 一; with an earthquake or a bearing capacity it becomes part 1. of the chapter 一 that
    // WriteWorking opened first.
    if (!bySituation_) {
      Chapter(out, title);
      return;
    }
    static constexpr std::string_view kNumbers[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The first part follows its chapter title directly; later ones are set off by a blank line.
    // The earthquake uses five of the nine numbers, the static situation four.
    out.Line(parts_ == 0 ? "" : "\r\n", kNumbers[parts_], ".", title, "\r\n");
    ++parts_;
  }

 private:
  bool bySituation_;
  int chapters_ = 0;
  int parts_ = 0;
};

// The governing wedge of the trial wedge (试楔法): its plane, weight, loads
// and thrust.
void WriteWedge(const TrialWedge& wedge, WorkingLines& out) {
  // Serves both situations. The symbols φ and δ in these formulas stand for the angles the caller
  // has already printed, which for the earthquake are φ-θ and δ+θ.
  out.Line("墙后地面与荷载按试楔法(6.7.3,Culmann):过墙踵的各破裂面上,楔体重、地面荷载、",
           "沿破裂面的粘聚力c*L与反力(与法线成φ)所需墙背推力(与墙背法线成δ)的最大值\r\n");
  out.Line("破裂面倾角θcr=", N{wedge.planeAngle}, " 度",
           wedge.onRockFace ? "(沿稳定岩面,摩擦角δr)" : "", ",破裂面长L=", N{wedge.planeLength},
           " m,楔顶距墙背", N{wedge.reach}, " m\r\n");
  out.Line("楔体重W=", N{wedge.weight}, " kN/m,面荷载", N{wedge.surfaceLoad}, " kN/m,线荷载",
           N{wedge.lineLoad}, " kN/m,c*L=", N{wedge.cohesion}, " kN/m\r\n");
  // This E is the wedge's raw thrust, before ψa and before the limit at 0, so it can be negative.
  // The callers print Ea=ψa*E on a later line and mark there when a negative E was taken as 0.
  out.Line("E=[V*sin(θcr-φ)-c*L*cosφ]/sin(α+θcr-φ-δ)=", N{wedge.Ea}, " kN/m\r\n");
}

// z from the pressure over the back, without its tension zone.
void WritePointOfAction(double z, const PointOfAction& action, WorkingLines& out) {
  // Used by the two trial-wedge branches; the Appendix L branches write their own lines for z. A
  // back wholly in tension still gets a z, because the moment formulas further down name it.
  if (!action.anyPressure) {
    out.Line("墙背全为拉力区,z=", N{z}, " m(无主动土压力)\r\n");
    return;
  }
  if (action.tensionDepth > 0) {
    out.Line("墙背上部", N{action.tensionDepth}, kTensionZoneNetted);
  }
  out.Line("z=", N{z}, " m(距墙踵,土压力分布的形心)\r\n");
}

// The water on the back and under the base, 水土分算.
void WriteWaterThrust(const StandardCheck& r, WorkingLines& out) {
  // Three outcomes: no water record prints nothing, a record without a head says that there is
  // neither water pressure nor uplift, and a positive head prints the thrust. With hw=2 m,
  // Pwx=9.8*2*2/2=19.6 kN/m; on a base of B=3 m, U=9.8*2*3/2=29.4 kN/m acts 2 m from the toe,
  // since the uplift is a triangle with its peak at the heel.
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

void WriteEarthPressure(const DesignCase& d, const StandardCheck& r, const Working& x,
                        Headings& headings, WorkingLines& out) {
  const WallSection& w = d.wallSection;
  const FillSoil& soil = d.fillSoil;
  const CalcParams& p = d.calcParams;
  headings.Part(out, "土压力(6.7.3,附录L):");
  out.Line("b=B1+B2+B3+B4=", N{x.geometry.b}, " m\r\n");
  // The section's dimensions are held in millimetres, hence the division for H5, while r.h is
  // already in metres.
  out.Line("h=H1+H2+H3+H4=", N{r.h}, " m(填土与墙背交于墙顶下H5=", N{w.H5 / 1000}, " m)\r\n");
  out.Line("α=atan(Hs/B4)=", N{r.alpha}, " 度(墙背与水平面的夹角,填土一侧)\r\n");
  out.Line("α0=atan(H1/b)=", N{r.alpha0}, " 度(基底自墙踵向墙趾上倾)\r\n");
  out.Line("β=", N{w.beta}, " 度\r\n");
  // The weight of the fill is explained in one of three ways: water apart with the buoyant weight,
  // water and soil together with the saturated weight, or a fill that is dry down to the heel.
  // Water apart but with no head falls through to the last. The first branch reads r.water without
  // a test, so a positive x.water.hw must come with a filled water record.
  if (x.waterApart && x.water.hw > 0) {
    const StandardWater& water = *r.water;
    out.Line("地下水位", N{soil.groundwaterLevel}, " m高于墙踵标高", N{x.heel},
             " m,水土分算(9.3.3):\r\n");
    out.Line("水位距填土顶tw=", N{water.tw}, " m,墙踵以上水头hw=h-tw=", N{water.hw}, " m\r\n");
    out.Line("水位以下填土按浮重度γ'=r`=rd-n/e*9.8=", N{water.gammaBuoyant}, " kN/m3\r\n");
    if (x.layered) {
      // γe gives the same total of self-weight stress over h as the two layers do, so it isn't a
      // plain average by depth. With γ=18, γ'=10, tw=1, hw=3 and h=4 it is (18*1*7+10*9)/16=13.5,
      // whereas the average by depth would be 12.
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
      // Here the weight is a plain average by depth, unlike γe above: γ=18 over 3 m and 20 over 1
      // m of wet fill give (54+20)/4=18.5.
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
  // The label only explains ψa, whose value comes from the record. Both 5 m and 8 m belong to the
  // middle band, so these limits have to agree with the ones ψa was chosen by.
  const char* band = r.h < 5 ? "(h<5m)" : (r.h <= 8 ? "(5m≤h≤8m)" : "(h>8m)");
  // The wedge branch returns early because Kq and η are NaN for a trial wedge and have no lines to
  // fill. It therefore has to write the water thrust itself, as the Appendix L path does at its
  // end.
  if (r.trialWedge) {
    WriteWedge(x.wedge, out);
    out.Line("ψa=", N{r.psi_a}, band, "\r\n");
    out.Line("Ea=ψa*E", x.wedge.Ea < 0 ? "(E<0取0)" : "", "=", N{r.Ea},
             " kN/m,Ka=Ea/(ψa*γ*h*h/2)=", N{r.Ka}, "\r\n");
    WritePointOfAction(r.z, x.action, out);
    WriteWaterThrust(r, out);
    return;
  }
  out.Line("Kq=1+2q/(γh)*sinα*cosβ/sin(α+β)=", N{r.Kq}, "\r\n");
  out.Line("η=2c/(γh)=", N{r.eta}, "\r\n");
  // KaFormula is tested rather than r.Ka, because the record's Ka has already been limited at 0
  // and no longer shows that the formula went negative.
  if (x.KaFormula < 0) {
    out.Line("Ka(附录L)=", N{x.KaFormula}, "<0;取Ka=0(粘聚力使填土自立)\r\n");
  } else {
    out.Line("Ka(附录L)=", N{r.Ka}, "\r\n");
  }
  out.Line("ψa=", N{r.psi_a}, band, "\r\n");
  out.Line("Ea=ψa*γ*h*h*Ka/2=", N{r.Ea}, " kN/m\r\n");
  out.Line("破裂面倾角θcr=", N{r.planeAngle}, " 度(过墙踵,与水平面的夹角)\r\n");
  // z is explained by the way it was found. Without cohesion a uniform fill has a closed form:
  // h=4, γ=18, q=10 and k=1 give 4*(72+30)/(3*(72+20))=1.48 m, and q=0 gives h/3. A layered fill
  // takes the centroid of its pressure instead. With cohesion, part or all of the back may be in
  // tension, so those cases are told apart before z is printed.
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
  WriteWaterThrust(r, out);
}

void WriteWeight(const DesignCase& d, const StandardCheck& r, const Working& x, WorkingLines& out) {
  const CalcParams& p = d.calcParams;
  out.Line("墙身面积A=", N{x.geometry.area}, " m2,形心距墙趾xc=", N{x.geometry.xc}, " m\r\n");
  out.Line("墙重Gw=", N{p.wallUnitWeight}, "*A=", N{x.wallWeight}, " kN/m\r\n");
  // Soil over the toe shifts G towards the toe. With Gw=100 at xc=1.5 m and V=10 at B1/2=0.25 m,
  // x0=(150+2.5)/110=1.39 m. Without it G and x0 are the wall's own, and the shorter formulas are
  // shown.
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
  // The weight is written under overturning because G and x0 are first needed here; the sliding
  // and base parts that follow refer to the same G without deriving it again.
  WriteWeight(d, r, x, out);
  out.Line("Eax=Ea*sin(α-δ)=", N{r.Eax}, " kN/m\r\n");
  out.Line("Eaz=Ea*cos(α-δ)=", N{r.Eaz}, " kN/m\r\n");
  out.Line("xf=b-z*cotα=", N{r.xf}, " m\r\n");
  out.Line("zf=z-b*tanα0=", N{r.zf}, " m\r\n");
  const bool wet = x.water.hw > 0;
  const std::string_view formula =
      wet ? "Kt=(G*x0+Eaz*xf+Pwz*xw)/(Eax*zf+Pwx*zw+U*2B/3)=" : "Kt=(G*x0+Eaz*xf)/(Eax*zf)=";
  // An infinite Kt marks a situation with no overturning moment, so a dash and the reason replace
  // the number. The verdict line still follows.
  if (std::isinf(r.Kt)) {
    out.Line(formula, wet ? "—(倾覆力矩≤0)\r\n" : "—(Eax*zf≤0,无倾覆力矩)\r\n");
  } else {
    out.Line(formula, N{r.Kt}, "\r\n");
  }
  // Both the sign and the word come from the record's flag, so they cannot contradict each other,
  // whatever digits Kt is printed with.
  out.Line(r.overturningOk ? "Kt>=" : "Kt<", N{p.Ktm}, ",抗倾覆稳定性", Verdict(r.overturningOk),
           ".\r\n");
}

void WriteSliding(const DesignCase& d, const StandardCheck& r, const Working& x, Headings& headings,
                  WorkingLines& out) {
  const CalcParams& p = d.calcParams;
  headings.Part(out, "抗滑移稳定性验算(6.7.5-1):");
  // Forces are resolved along and across the base, which rises from heel to toe by α0. The slope
  // lets part of the weight resist sliding: with tanα0=0.1, G=100 gives Gn=99.5 and Gt=9.95, and
  // Gt is subtracted from the driving force in Ks.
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
  // Up to |e|=B/6 the whole base is in contact: N=300, B=3 and e=0.3 give pk=100, pkmax=160 and
  // pkmin=40. Beyond it the pressure becomes a triangle of length 3a: e=0.6 gives a=0.9 and
  // pkmax=600/2.7=222. With the resultant outside the base, a is zero or negative and no triangle
  // exists, so pkmax is a dash.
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
  // Written as a negation so that a NaN also ends the part here. Below this point M is divided by
  // N, and e and the pressures have no meaning for a base that isn't pressed down.
  if (!(r.N > 0)) {
    out.Line("N≤0,墙体不压在地基上,不满足偏心要求。\r\n");
    out.Line("要求地基承载力fa≥—(地基无法承担)\r\n");
    return;
  }
  out.Line("e=B/2-M/N=", N{r.e}, " m(正值偏向墙趾)\r\n");
  out.Line("|e|/B=", N{std::abs(r.e) / r.B});
  // Tested before the limit, because a resultant outside the base fails whatever the limit is and
  // the sentence then names no limit.
  if (x.base.outside) {
    out.Line(",合力作用点在基底以外,不满足偏心要求。\r\n");
  } else if (r.eccentricityOk) {
    out.Line("<=", N{p.eccentricityLimit}, ",满足偏心要求。\r\n");
  } else {
    out.Line(">", N{p.eccentricityLimit}, ",不满足偏心要求。\r\n");
  }
  WritePressures(x.base, r.pk, r.pkmax, r.pkmin, out);
  // The required fa is not finite when no soil strength would be enough, and a dash stands for it.
  // Otherwise the larger demand governs: pk=100 and pkmax=160 require max(100, 133.3)=133.3 kPa.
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
  // A finite N that is zero or negative gets the reason already stored in the record. A non-finite
  // N goes on to CheckWallBody, which then writes the text for it.
  if (std::isfinite(loads.section.N) && !(loads.section.N > 0)) {
    out.Line("不适用:", std::string_view(section.check.reason), "\r\n");
    return;
  }
  // Called for its text; the result is dropped, since the verdict is already in the record. It
  // must get the same loads and material as the recorded check, or the working would disagree with
  // the verdict. `text` is the string that `out` was made from.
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
  // Without a cut right through the wall there are no section forces, so the reason is written and
  // nothing below may be read as a result.
  if (!s.cut) {
    out.Line(std::string_view(s.skipped), ",截面不贯通墙身,不验算.\r\n");
    return;
  }
  out.Line("截面高于墙踵H1+H2=", N{s.level}, " m\r\n");
  // The section narrows because the back slopes in with height: with B2+B3+B4=2 m, B4=1 m, H1+H2=1
  // m and Hs=5 m, h=2-1*1/5=1.8 m.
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
  // At zero thrust there is no pressure to locate, so zy and the components are left out, though
  // the formulas for N, V and M below keep their names.
  if (s.thrust > 0) {
    if (s.action.tensionDepth > 0) {
      out.Line("墙背上部", N{s.action.tensionDepth},
               " m为拉力区:E按附录L计入其抵消,作用点zy按去掉拉力区后的压力分布求得\r\n");
    }
    out.Line("zy=", N{s.action.z}, " m(距截面,土压力分布的形心)\r\n");
    out.Line("Ex=E*sin(α-δ)=", N{s.earth.Eax}, " kN/m,Ez=E*cos(α-δ)=", N{s.earth.Eaz}, " kN/m\r\n");
    out.Line("xf=h-zy*cotα=", N{s.earth.xf}, " m\r\n");
  }
  // This is the head above the cut, not above the heel, so the section may be dry while the base
  // is wet. With H1+H2=1 m, hw=3 m leaves hw'=2 m, and hw=0.8 m leaves none.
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
  // Read without a test, as is r.body in WriteBodyToeStep: the body check must have filled the
  // record before the working is written.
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
  // The comparison is exact, so the intensity has to be one of the listed values themselves; any
  // other gives an empty text.
  for (const FieldChoice& choice : kSeismicIntensities) {
    if (choice.value == intensity) {
      return choice.label;
    }
  }
  return {};
}

void WriteSeismicAppendixL(const StandardSeismic& e, const SeismicWorking& sx, WorkingLines& out);
void WriteSeismicStability(const DesignCase& d, const StandardCheck& r, const StandardSeismic& e,
                           const SeismicWorking& sx, bool wet, Headings& headings,
                           WorkingLines& out);

void WriteSeismic(const DesignCase& d, const StandardCheck& r, const Working& x, Headings& headings,
                  WorkingLines& out) {
  const StandardCheckParams& params = d.standardCheck;
  const StandardSeismic& e = *r.seismic;
  const SeismicWorking& sx = x.seismic;
  headings.Chapter(out, "地震工况(地震角法,GB 50191-2012 25.2.1、25.2.2):");
  out.Line("设防烈度", IntensityText(params.seismicIntensity), "\r\n");
  if (!e.applicable) {
    out.Line("不适用:", std::string_view(e.reason), "\r\n");
    return;
  }
  // Two tests for water are in use. `wet` asks for a separate water thrust and adds the water's
  // terms to the formulas, while x.wetDepth is also positive when water and soil are taken
  // together, and it alone chooses the wording for θ.
  const bool wet = x.water.hw > 0;
  headings.Part(out, "地震角与墙身地震惯性力:");
  out.Line("θ=", N{e.theta}, " 度(GB 50191-2012表25.2.1,",
           x.wetDepth > 0 ? "水位高于墙踵,取水下值" : "水上", "),Kh=", N{e.Kh}, "\r\n");
  out.Line("zG=(Gw*zc+V*(H1+H2+H3/2))/G=", N{sx.zG}, " m(距墙踵,zc=", N{x.geometry.zc}, " m)\r\n");
  // zG is measured from the heel but moments are taken about the toe, which lies H1 higher: zG=2.5
  // and H1=0.3 give yG=2.2 m. For Fi, Cz=0.25, Kh=0.2 and G=300 give 15 kN/m.
  out.Line("yG=zG-H1=", N{e.yG}, " m(G的形心距墙趾高度)\r\n");
  out.Line("Fi=Cz*Kh*G=", N{e.Cz}, "*", N{e.Kh}, "*", N{r.G}, "=", N{e.Fi},
           " kN/m(水平,指向墙趾;JTG B02-2013 7.2.3)\r\n");

  headings.Part(out, "地震土压力(GB 50191-2012 25.2.2;附录L,φ-θ,δ+θ,重度除以cosθ):");
  if (d.fillSoil.c > 0) {
    out.Line("(25.2.2为无粘性土的公式;c>0时按附录L作同样代换,粘聚力不随θ转动,结果略偏小)\r\n");
  }
  out.Line("φ-θ=", N{sx.phi}, " 度,δ+θ=", N{sx.delta}, " 度\r\n");
  if (x.layered) {
    out.Line("γ/cosθ=", N{sx.fill.gamma}, " kN/m3,γ'/cosθ=", N{sx.fill.gammaBelow}, " kN/m3\r\n");
    out.Line("γe=", N{e.gamma}, " kN/m3(分层等效)\r\n");
  } else {
    out.Line("γ/cosθ=", N{e.gamma}, " kN/m3\r\n");
  }
  if (r.trialWedge) {
    WriteWedge(sx.wedge, out);
    out.Line("Ea=ψa*E", sx.wedge.Ea < 0 ? "(E<0取0)" : "", "=", N{e.Ea},
             " kN/m(方向仍与墙背法线成δ)\r\n");
    WritePointOfAction(e.z, sx.action, out);
  } else {
    WriteSeismicAppendixL(e, sx, out);
  }

  WriteSeismicStability(d, r, e, sx, wet, headings, out);
}

void WriteSeismicAppendixL(const StandardSeismic& e, const SeismicWorking& sx, WorkingLines& out) {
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
  out.Line("破裂面倾角θcr=", N{e.planeAngle}, " 度\r\n");
}

void WriteSeismicStability(const DesignCase& d, const StandardCheck& r, const StandardSeismic& e,
                           const SeismicWorking& sx, bool wet, Headings& headings,
                           WorkingLines& out) {
  const StandardCheckParams& params = d.standardCheck;
  headings.Part(out, "抗倾覆稳定性验算:");
  // The angle δ+θ serves to find the size of Ea; its components are still taken with the unrotated
  // δ, as the line for Ea says.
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
  // Fi is horizontal while the base is inclined, so it enters both sides of Ks: Fi*cosα0 drives
  // the wall and Fi*sinα0 presses it onto the base. With Fi=15 and tanα0=0.1 these are 14.9 and
  // 1.5 kN/m.
  const std::string_view ks = wet ? "Ks=(Gn+Ean+Pwn-U+Fi*sinα0)*μ/(Eat+Pwt-Gt+Fi*cosα0)="
                                  : "Ks=(Gn+Ean+Fi*sinα0)*μ/(Eat-Gt+Fi*cosα0)=";
  if (std::isinf(e.Ks)) {
    out.Line(ks, "—(无滑动力)\r\n");
  } else {
    out.Line(ks, N{e.Ks}, "\r\n");
  }
  out.Line(e.slidingOk ? "Ks>=" : "Ks<", N{params.KsmSeismic}, "(Ksm,E),抗滑移稳定性",
           Verdict(e.slidingOk), ".\r\n");
  out.Line(
      "(Ktm,E与Ksm,E由设计者按工程所依规范取用,GB 50191与GB 50007未给定值;"
      "如公路挡土墙按JTG B02-2013,水工挡土墙按SL 379-2007特殊组合)\r\n");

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
  // The contact length is 3a, so the lifted share is 1-3a/B. With B=3, a=0.9 gives 10%, which is
  // within 15%, and a=0.8 gives 20%, which is not. At |e|=B/6, a=B/3 and the share is 0, so the
  // two branches meet.
  if (sx.base.lifts) {
    out.Line("零应力区=1-3a/B=", N{e.liftedRatio * 100}, "%");
  } else {
    out.Line("|e|≤B/6,零应力区=0%");
  }
  out.Line(e.liftedOk ? "<=15%," : ">15%,", "零应力区", Verdict(e.liftedOk), ".\r\n");
  // The required faE is given only when no bearing capacity is checked; otherwise the bearing
  // chapter compares the pressures with the actual faE.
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
  // The two signs are worked out here while the verdict comes from `ok`, so the limits must match
  // those used in the evaluation. A capacity of 150 allows pk up to 150 and pkmax up to 180 kPa.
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
  // The width used is held between 3 and 6 m, so a base of 2.5 m counts as 3 and its term
  // ηb*γb*(b-3) vanishes, while one of 8 m counts as 6.
  out.Line("b=", N{x.geometry.b}, " m,取", N{b.b}, " m(3m≤b≤6m)\r\n");
  out.Line("d=H2+H3=", N{b.d}, " m(基底在墙前地面以下的深度)\r\n");
  if (x.wetDepth > 0) {
    // 5.2.4: below the water, the effective weights.
    out.Line("水位高于墙踵", N{x.wetDepth},
             " m,基底以下土在水下:γb=γsat,f-γw=", N{params.foundationGammaSat}, "-",
             N{kWaterUnitWeight}, "=", N{b.gammaB}, " kN/m3(5.2.4,水位以下取浮重度)\r\n");
    // The water may reach above the heel yet stay below the soil over the base, so the soil
    // beneath and the soil above are treated apart. With d=1 m, 0.4 m of it submerged, γ=18 and
    // r`=10, γm=(18*0.6+10*0.4)/1=14.8.
    if (b.submerged > 0) {
      out.Line("基底以上d内水下", N{b.submerged},
               " m取浮重度r`=", N{BuoyantWeight(d.fillSoil, kWaterUnitWeight)},
               ",γm=(γ*(d-dw)+r`*dw)/d=", N{b.gammaM}, " kN/m3\r\n");
    } else {
      out.Line("基底以上土在水位以上,γm=γ=", N{b.gammaM}, " kN/m3\r\n");
    }
  } else {
    out.Line("γb=", N{params.foundationGamma}, " kN/m3(基底以下土),γm=γ=", N{b.gammaM},
             " kN/m3\r\n");
  }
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
    // An earthquake outside the method has no pressures to compare and counts as failing, so this
    // is tested before N.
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
  // states[i] belongs to rules[i]: both lists must have the same order and length, here and in
  // PartPasses.
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const VerdictRule& rule = rules[i];
    if (rule.situation != situation ||
        std::find(parts.begin(), parts.end(), rule.part) == parts.end() ||
        (failingOnly && !Fails(states[i]))) {
      continue;
    }
    labels += labels.empty() ? "" : "、";
    labels += rule.section;
    // An applicability verdict concerns the section as a whole, so the section's name and the
    // remark stand without a rule label.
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
      // A state that neither fails nor passes leaves `asked` unchanged, so a part made up of such
      // states returns false.
      asked = asked || states[i] == VerdictState::kPass;
    }
  }
  return asked;
}

void WriteConclusion(const StandardCheck& r, const Headings& headings, WorkingLines& out) {
  const std::vector<VerdictState> states = VerdictStates({r, nullptr});
  constexpr Situation kStatic = Situation::kStatic;
  // `auto` with braces deduces a std::initializer_list, whose array lives as long as the variable,
  // so it can be handed to VerdictLabels repeatedly.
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
    // The separator goes in only when both lists have entries; otherwise the sentence would begin
    // or end with 、.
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
    // Inapplicability is reported ahead of the label lists, because a situation that could not be
    // evaluated must not read as satisfied when no label is listed as failing.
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
  // Item 5 has two wordings but exactly one is written, which keeps items 6 to 9 at their fixed
  // numbers.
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
    // Each call uses up one number, so the bearing item is 11 after an earthquake and 10 without
    // one. The temporary string outlives the call to Line, which keeps the view valid.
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

void WriteWorking(const DesignCase& d, const StandardCheck& r, const Working& x,
                  std::string* text) {
  WorkingLines out(text);
  // Either optional result switches the whole text to chapters by situation. This has to be
  // settled before the first heading, since Part reads the flag each time.
  Headings headings(r.seismic.has_value() || r.bearing.has_value());
  if (headings.bySituation()) {
    headings.Chapter(out, "静力工况:");
  }
  WriteEarthPressure(d, r, x, headings, out);
  WriteOverturning(d, r, x, headings, out);
  WriteSliding(d, r, x, headings, out);
  WriteBase(d, r, x, headings, out);
  // Placed after the base part because its first section refers back to the N and e found there,
  // and before the earthquake because it belongs to the static situation.
  WriteBody(d, r, x, headings, out, text);
  if (r.seismic) {
    WriteSeismic(d, r, x, headings, out);
  }
  if (r.bearing) {
    WriteBearing(d, r, x, headings, out);
  }
  WriteConclusion(r, headings, out);
  WriteDifferences(r, headings, out);
}

}  // namespace wallcheck::core::gb50007
