/*
 * Turns values that are already worked out into sentences for the reader, appending to r.notes one
 * for each condition that holds. It runs from the water and the earth pressure through the safety
 * factors and the base to the earthquake, and computes no check value itself. The static results
 * in r and x must be complete, and r.water must be set whenever x.waterApart is.
 */
#include <cmath>

#include "core/gb50007/standard_steps.h"
#include "core/text/format_number.h"
#include "core/text/report_lines.h"

namespace wallcheck::core::gb50007 {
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
  // With Ka cut to 0 there is no thrust and no point of action to explain, so r.Ea > 0 keeps this
  // note from joining the one above.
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
  // N is tested first because BasePressureOf also sets outside for N ≤ 0, and lifts comes last.
  // For example, B = 3 m and |e| = 0.6 m exceed B/6 = 0.5 m, so a = 1.5 − 0.6 = 0.9 m.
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

}  // namespace wallcheck::core::gb50007
