#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "core/legacy/calculation.h"
#include "core/legacy/earth_pressure.h"
#include "core/legacy/input_blocks.h"
#include "core/legacy/section_properties.h"
#include "core/model/wall_state.h"
#include "core/text/format_number.h"

namespace {

using namespace wallcheck::core;

WallState SavedDefaults() {
  WallState state;
  const DesignCase defaults;
  state.SaveDesignCase(defaults);
  return state;
}

// The calculate command on the defaults, the whole report text included.
void BM_RunCalculation(benchmark::State& bench) {
  WallState state = SavedDefaults();
  for (auto _ : bench) {
    CalcOutcome outcome = RunCalculation(state);
    benchmark::DoNotOptimize(outcome.text.data());
  }
}
BENCHMARK(BM_RunCalculation);

// The baseline the report is held against: the same report text computed by
// one straightforward function into one buffer, as a programmer would write
// it without steps, a line builder or a session: the same formulas in the
// same operand order, the same number text (AppendNumber), the input blocks
// kept ready as the session keeps them. BM_RunCalculation should cost at
// most 1.3 times this.
class HandWrittenReport {
 public:
  explicit HandWrittenReport(const DesignCase& d)
      : d_(d),
        blocks_(BuildSoilBlock(d.fillSoil) + BuildSectionBlock(d.wallSection) +
                BuildParamBlock(d.calcParams)) {}

  void Write(std::string& out) const {
    const FillSoil& s = d_.fillSoil;
    const WallSection& w = d_.wallSection;
    const CalcParams& p = d_.calcParams;
    out.clear();
    out += blocks_;
    out += "[计算过程]\r\n一.参数计算::\r\n";
    const double x0 = CentroidX(w.B1, w.B2, w.B3, w.B4, w.H1, w.H2, w.H3, w.H4, w.H5);
    const double S = SectionArea(w.B1, w.B2, w.B3, w.B4, w.H1, w.H2, w.H3, w.H4, w.H5);
    Put(out, "挡土墙截面S=", S / 1000000, " m2\r\n");
    Put(out, "挡土墙形心x0=", x0 / 1000, " m\r\n");
    const double b = w.B1 + w.B2 + w.B3 + w.B4;
    const double h = w.H1 + w.H2 + w.H3 + w.H4;
    const double rb = s.gammaDry - s.porosity / 100 / s.voidRatio * 9.8;
    double r;
    if (s.groundwaterLevel < w.elevation) {
      double t1 = (w.elevation - s.groundwaterLevel) * 1000;
      if (!(t1 < h)) {
        t1 = h;
      }
      const double t2 = h - t1;
      const double ra = (s.gamma * t1 + rb * t2) / (t1 + t2);
      Put(out, "r`(加权平均重度)=", ra, "\r\n水的压力值：rw=9.8 kN/m3\r\n");
      r = ra + 9.8;
    } else {
      Put(out, "土的浮重度：r`=rd-n/e*9.8=", rb, " kN/m3\r\n水的压力值：rw=9.8 kN/m3\r\n");
      r = rb + 9.8;
    }
    const double eta = CalcEta(s.c, r, h / 1000);
    Put(out, "η=2*c/r/h=", eta, " \r\n");
    const double alpha =
        std::atan(b / w.H1) * 180 / 3.1415926 - std::atan(w.B4 / (h + w.H5)) * 180 / 3.1415926;
    Put(out, "α=", alpha, "度\r\n");
    Put(out, "β=", w.beta, "度\r\n");
    const double Kq = CalcKq(alpha, w.beta, p.q, r, h / 1000);
    Put(out, "Kq(被动土压力系数)=", Kq, "\r\n");
    const double delta = p.deltaRatio * s.psi;
    Put(out, "δ=", p.deltaRatio, "*ψ=");
    Put(out, "", p.deltaRatio, "*");
    Put(out, "", s.psi, "=");
    Put(out, "", delta, " 度\r\n");
    double Ka = CalcKa(alpha, w.beta, s.psi, delta, Kq, eta);
    if (Ka >= 0) {
      Put(out, "Ka(主动土压力系数)=", Ka, "\r\n");
    } else {
      out += "Ka(主动土压力系数)<0;取Ka=0\r\n";
      Ka = 0;
    }
    const double psic = h > 5000 && h < 8000 ? 1.1 : (h >= 8000 ? 1.2 : 1.0);
    const double Ea = psic / 2 * r * (h + w.H5) * (h + w.H5) * Ka / 1000000;
    Put(out, "Ea=", Ea, " kN/m\r\n");
    const double alpha0 = std::atan(w.H1 / b) * 180 / 3.1415926;
    Put(out, "a0=", alpha0, " 度\r\n");
    const double G1 = p.wallUnitWeight * S / 1000000;
    Put(out, "挡土墙重G1=", G1, " kN/m\r\n");

    out += "\r\n二.抗倾覆稳定性计算:\r\n";
    const double Eax = Ea * std::sin((alpha - delta) * DEG2RAD);
    const double Eaz = Ea * std::cos((alpha - delta) * DEG2RAD);
    Put(out, "Eax=Ea*sin(α-δ)=", Eax, " kN/m\r\n");
    Put(out, "Eaz=Ea*cos(α-δ)=", Eaz, " kN/m\r\n");
    double G2 = 0;
    double Gx0;
    if (w.H3 == 0.0) {
      Gx0 = G1 * x0 / 1000;
      Put(out, "G*x0=G1*x0=", G1, "*");
      Put(out, "", x0 / 1000, "=");
      Put(out, "", Gx0, " kN/m\r\n");
    } else {
      G2 = r * (w.H3 / 1000) * (w.B1 / 1000);
      Gx0 = G1 * x0 / 1000 + G2 * (w.B1 / 1000) / 2;
      Put(out, "G*x0=G1*x0+G2(覆土)*B1/2=", Gx0, " kN/m\r\n");
    }
    const double z = CentroidZ(w.B1, w.B2, w.B3, w.B4, w.H1, w.H2, w.H3, w.H4, w.H5);
    Put(out, "z=", z, " mm\r\n");
    const double xf = b - z / std::tan(alpha * DEG2RAD);
    Put(out, "xf=b-z*cotα=", xf, " mm\r\n");
    const double zf = z - b * std::tan(alpha0 * DEG2RAD);
    Put(out, "zf=z-b*tanα=", zf, " mm\r\n");
    const double Kt = (Eaz * xf / 1000 + Gx0) / Eax / (zf / 1000);
    Put(out, "Kt(抗倾覆稳定性系数)=(G*x0+Eaz*xf)/Eax/zf=", Kt, "\r\n");
    Put(out, Kt >= p.Ktm ? "Kt>=" : "Kt<", p.Ktm,
        Kt >= p.Ktm ? ",抗倾覆稳定性满足.\r\n" : ",抗倾覆稳定性不满足.\r\n");

    out += "\r\n三.抗滑移稳定性计算:\r\n";
    const double Eat = Ea * std::sin((alpha - alpha0 - delta) * DEG2RAD);
    const double Ean = Ea * std::cos((alpha - alpha0 - delta) * DEG2RAD);
    Put(out, "Eat=Ea*sin(α-α0-δ)=", Eat, " kN/m\r\n");
    Put(out, "Ean=Ea*cos(α-α0-δ)=", Ean, " kN/m\r\n");
    const double Gt = G1 * std::sin(alpha0 * DEG2RAD);
    const double Gn = G1 * std::cos(alpha0 * DEG2RAD);
    Put(out, "Gn=G*cos(α0)=", Gn, " kN/m\r\n");
    Put(out, "Gt=G*sin(α0)=", Gt, " kN/m\r\n");
    const double Ks = (Gn + Ean) * p.mu / (Eat - Gt);
    Put(out, "Ks(抗滑移稳定性系数)=", Ks, "\r\n");
    Put(out, Ks >= p.Ksm ? "Ks>=" : "Ks<", p.Ksm,
        Ks >= p.Ksm ? ",抗滑移稳定性满足.\r\n" : ",抗滑移稳定性不满足.\r\n");

    out +=
        "\r\n四.偏心距计算:\r\n基底合力G=G1(挡土墙)+Eaz+G2(填土)\r\n"
        "合力偏心距e=(G1*x0+Eaz*xf+G2*B1/2)/(G1+G2+Eaz)-x0\r\n";
    const double e = std::abs(((Eaz * xf / 1000 + Gx0) / (G2 + G1 + Eaz) - x0 / 1000) * 1000);
    Put(out, "=", e, " mm\r\n");
    Put(out, "基底合力偏心距/基础宽度\r\n=", e, "/");
    Put(out, "", b, "\r\n=");
    Put(out, "", e / b, "");
    Put(out, e / b <= p.eccentricityLimit ? "<=" : ">", p.eccentricityLimit,
        e / b <= p.eccentricityLimit ? ",满足偏心要求。\r\n" : ",不满足偏心要求。\r\n");

    out += "\r\n五.承载力计算:\r\n";
    const double W = 0.16666666666666666 * b / 1000;
    Put(out, "W=1/6*B*L*L=", W, " m3\r\nPkmax=(Fk+Gk)/A+Mk/W\r\nPkmin=(Fk+Gk)/A-Mk/W\r\n");
    const double Gk = G2 + G1 + Eaz;
    Put(out, "Gk=G1+G2+Eaz=", Gk, " kN\r\n");
    const double Mk = Gk * e / 1000;
    Put(out, "Mk=", Mk, " kN/m2\r\nFk=0\r\n");
    const double Pkmax = Gk / b * 1000 + Mk / W;
    const double Pkmin = Gk / b * 1000 - Mk / W;
    Put(out, "Pkmax=", Pkmax, " kN/m2\r\n");
    Put(out, "Pkmin=", Pkmin, " kN/m2\r\n");
    const double Pk = Gk / b * 1000;
    Put(out, "Pk=(Fk+Gk)/A=", Pk, "\r\n");
    Put(out, "要求地基承载力fa≥", Pkmax / 1.2 < Pk ? Pk : Pkmax / 1.2, " kN/m2\r\n");
    out += "\r\n....计算结束";
  }

 private:
  static void Put(std::string& out, const char* before, double value, const char* after) {
    out += before;
    AppendNumber(out, value);
    out += after;
  }

  DesignCase d_;
  std::string blocks_;
};

void BM_HandWrittenReport(benchmark::State& bench) {
  const DesignCase defaults;
  const HandWrittenReport baseline(defaults);
  std::string text;
  baseline.Write(text);
  WallState state = SavedDefaults();
  if (text != RunCalculation(state).text) {
    bench.SkipWithError("the baseline does not write the report's text");
    return;
  }
  for (auto _ : bench) {
    std::string out;
    out.reserve(4096);
    baseline.Write(out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_HandWrittenReport);

// The values alone, as a design sweep computes them per case.
void BM_CalculateValues(benchmark::State& bench) {
  DesignCase input;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(input);
    CalcValues values = CalculateValues(input);
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_CalculateValues);

// A design sweep: one case per crest width, values only, as the command-line
// sweep computes its rows. Reported as cases per second.
void BM_SweepCase(benchmark::State& bench) {
  DesignCase input;
  double crest = 1000;
  for (auto _ : bench) {
    input.wallSection.B3 = crest;
    crest = crest < 3000 ? crest + 10 : 1000;
    CalcValues values = CalculateValues(input);
    benchmark::DoNotOptimize(values);
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_SweepCase);

void BM_SoilBlock(benchmark::State& bench) {
  const FillSoil soil;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(BuildSoilBlock(soil));
  }
}
BENCHMARK(BM_SoilBlock);

void BM_SectionBlock(benchmark::State& bench) {
  const WallSection wall;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(BuildSectionBlock(wall));
  }
}
BENCHMARK(BM_SectionBlock);

void BM_ParamBlock(benchmark::State& bench) {
  const CalcParams params;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(BuildParamBlock(params));
  }
}
BENCHMARK(BM_ParamBlock);

}  // namespace
