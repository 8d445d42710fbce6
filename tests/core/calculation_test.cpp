/*
 * Checks the calculation's numbers and the exact text of its report, from whole runs down to
 * single steps. A run takes the three saved forms from a WallState, works through section
 * properties, earth pressure, overturning, sliding, eccentricity and bearing, and leaves its
 * working text in the state. The steps share one CalcValues, so the later ones can be tested alone
 * by filling in the fields that earlier ones would have set. Lengths there are in millimetres,
 * angles in degrees and forces in kN per metre of wall.
 */
#include "core/legacy/calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/legacy/earth_pressure.h"
#include "core/model/wall_state.h"

namespace wallcheck::core {
namespace {

// Binary mode keeps the report's CR LF pairs as they are. A missing file reads as empty text,
// which then fails the comparison.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Saves all three forms at once, without which RunCalculation refuses.
WallState SavedState(const DesignCase& d) {
  WallState state;
  state.SaveDesignCase(d);
  return state;
}

// The search goes on one byte after each hit, so overlapping hits count too: "aa" is found twice
// in "aaa".
std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  // The length is tested first because the subtraction would wrap round for a text shorter than
  // the tail.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// --- The run and its report -------------------------------------------------

TEST(RunCalculation, DefaultReportMatchesTheGoldenFile) {
  WallState state = SavedState(DesignCase{});
  const CalcOutcome outcome = RunCalculation(state);
  ASSERT_FALSE(outcome.refused);
  EXPECT_EQ(outcome.text, ReadFile(WALLCHECK_TEST_DATA "/default_report.txt"));
  // The report is the input summary followed directly by the process text, with nothing between
  // them.
  EXPECT_EQ(outcome.text, state.InputSummary() + state.processText());
}

TEST(RunCalculation, RefusesUntilEveryFormWasSaved) {
  const DesignCase d;
  WallState none;
  WallState soilAndSection;
  soilAndSection.SaveFillSoil(d.fillSoil);
  soilAndSection.SaveWallSection(d.wallSection);
  WallState paramsOnly;
  paramsOnly.SaveCalcParams(d.calcParams);
  // None, two and one of the three forms are saved. In each case the refusal must leave both the
  // process text and the summary as they were.
  for (WallState* state : {&none, &soilAndSection, &paramsOnly}) {
    const std::string summary = state->InputSummary();
    const CalcOutcome outcome = RunCalculation(*state);
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(outcome.text, "计算数据不全!不能计算");
    EXPECT_TRUE(state->processText().empty());
    EXPECT_EQ(state->InputSummary(), summary);
  }
}

TEST(RunCalculation, ARefusedRunKeepsTheLastProcessText) {
  WallState state = SavedState(DesignCase{});
  RunCalculation(state);
  const std::string process = state.processText();
  WallState fresh;
  // The refused run is on another WallState, so this shows that the process text belongs to its
  // state and is not shared between them.
  EXPECT_TRUE(RunCalculation(fresh).refused);
  EXPECT_EQ(state.processText(), process);
}

void ExpectFrame(const WallState& state, const std::string& report) {
  // rfind with position 0 can match only at the start, so this is a prefix test. The headings are
  // then counted once each and checked for order.
  EXPECT_EQ(report.rfind(state.InputSummary() + "[计算过程]\r\n一.参数计算::\r\n", 0), 0u);
  for (const char* heading :
       {"一.参数计算::\r\n", "\r\n二.抗倾覆稳定性计算:\r\n", "\r\n三.抗滑移稳定性计算:\r\n",
        "\r\n四.偏心距计算:\r\n", "\r\n五.承载力计算:\r\n"}) {
    EXPECT_EQ(Count(report, heading), 1u) << heading;
  }
  EXPECT_LT(report.find("二.抗倾覆"), report.find("三.抗滑移"));
  EXPECT_LT(report.find("三.抗滑移"), report.find("四.偏心距"));
  EXPECT_LT(report.find("四.偏心距"), report.find("五.承载力"));
  EXPECT_TRUE(EndsWith(report, "\r\n\r\n....计算结束"));
}

TEST(RunCalculation, RunsAgainToTheSameBytes) {
  WallState state = SavedState(DesignCase{});
  const std::string first = RunCalculation(state).text;
  // A run replaces the process text of the run before; if it added to it, the second report would
  // be longer.
  const std::string second = RunCalculation(state).text;
  EXPECT_EQ(first, second);
  ExpectFrame(state, first);
}

TEST(RunCalculation, DegenerateSectionsStillCompleteTheReport) {
  const auto variant = [](auto change) {
    DesignCase d;
    change(d);
    return d;
  };
  // Each case changes one thing in the defaults. With no void ratio the printed n/e divides by
  // zero, and the square of 1e300 is beyond a double. Only the report's frame is checked, since
  // the point is that a run neither stops early nor drops a section.
  const DesignCase cases[] = {
      variant([](DesignCase& d) { d.wallSection.H1 = 0; }),
      variant([](DesignCase& d) {
        d.wallSection.B1 = d.wallSection.B2 = d.wallSection.B3 = d.wallSection.B4 = 0;
      }),
      variant([](DesignCase& d) {
        d.wallSection.H1 = d.wallSection.H2 = d.wallSection.H3 = d.wallSection.H4 = 0;
      }),
      variant([](DesignCase& d) { d.fillSoil.voidRatio = 0; }),
      variant([](DesignCase& d) { d.wallSection.beta = -80; }),
      variant([](DesignCase& d) { d.wallSection.H4 = 1e300; }),
  };
  for (const DesignCase& d : cases) {
    WallState state = SavedState(d);
    const CalcOutcome outcome = RunCalculation(state);
    ASSERT_FALSE(outcome.refused);
    ExpectFrame(state, outcome.text);
  }
}

// What the degenerate sections print: non-finite values as 0.000 or -0.000,
// and verdicts that follow the comparisons (a NaN ratio fails).
TEST(RunCalculation, DegenerateSectionsPrintTheirLinesAndVerdicts) {
  struct Case {
    const char* name;
    void (*change)(DesignCase&);
    std::vector<std::string> lines;
  };
  // Without H1 the base is level, so b*tan(α0) is 0, zf equals z at 2167.356 mm, and Gt, the
  // weight's part along the base, is 0 as well.
  const Case cases[] = {
      {"no widths: area 0, the centroid and every ratio NaN",
       [](DesignCase& d) {
         d.wallSection.B1 = d.wallSection.B2 = d.wallSection.B3 = d.wallSection.B4 = 0;
       },
       {"挡土墙截面S=0.000 m2\r\n", "挡土墙形心x0=-0.000 m\r\n", "α=0.000度\r\n",
        "Ka(主动土压力系数)<0;取Ka=0\r\n", "Ea=0.000 kN/m\r\n", "a0=90.000 度\r\n",
        "z=-0.000 mm\r\n", "Kt(抗倾覆稳定性系数)=(G*x0+Eaz*xf)/Eax/zf=-0.000\r\n",
        "Kt<1.600,抗倾覆稳定性不满足.\r\n", "Ks(抗滑移稳定性系数)=-0.000\r\n",
        "Ks<1.300,抗滑移稳定性不满足.\r\n", "=-0.000/0.000\r\n=-0.000>0.250,不满足偏心要求。\r\n",
        "Pkmin=-0.000 kN/m2\r\n", "要求地基承载力fa≥-0.000 kN/m2\r\n"}},
      {"flat base: α0 0, the flat-base centroid height",
       [](DesignCase& d) { d.wallSection.H1 = 0; },
       {"挡土墙截面S=14.990 m2\r\n", "挡土墙形心x0=2.420 m\r\n", "a0=0.000 度\r\n",
        "z=2167.356 mm\r\n", "zf=z-b*tanα=2167.356 mm\r\n", "Kt>=1.600,抗倾覆稳定性满足.\r\n",
        "Gt=G*sin(α0)=0.000 kN/m\r\n", "Ks<1.300,抗滑移稳定性不满足.\r\n",
        "<=0.250,满足偏心要求。\r\n"}},
  };
  for (const Case& c : cases) {
    DesignCase d;
    c.change(d);
    WallState state = SavedState(d);
    const std::string report = RunCalculation(state).text;
    for (const std::string& line : c.lines) {
      // A line may stand anywhere in the report; its place is not checked here.
      EXPECT_NE(report.find(line), std::string::npos) << c.name << ": no line " << line;
    }
  }
}

// --- Fill and earth pressure (section 一) -----------------------------------

TEST(EarthPressureStep, DefaultsGiveTheWorkedValues) {
  // Whole numbers and fixed factors are compared exactly, the rest to 1e-6. Two can be followed by
  // hand: S is 16.01 m2 and G1 is 25 times that, 400.25; α0 is the arctangent of a 600 mm drop
  // over the 4400 mm base, 7.765 degrees.
  const CalcValues v = CalculateValues(DesignCase{});
  EXPECT_EQ(v.S, 16010000);
  EXPECT_EQ(v.b, 4400);
  EXPECT_EQ(v.h, 5600);
  EXPECT_NEAR(v.r, 19.234468, 1e-6);
  EXPECT_NEAR(v.eta, 0.241382, 1e-6);
  EXPECT_NEAR(v.alpha, 72.452428, 1e-6);
  EXPECT_EQ(v.Kq, 1.0);
  EXPECT_DOUBLE_EQ(v.delta, 3.96);
  EXPECT_NEAR(v.Ka, 0.588898, 1e-6);
  EXPECT_EQ(v.psic, 1.1);
  EXPECT_NEAR(v.Ea, 209.574846, 1e-6);
  EXPECT_NEAR(v.alpha0, 7.765166, 1e-6);
  EXPECT_EQ(v.G1, 400.25);
}

// The section's properties come first because they fill the shared values that the earth pressure
// is worked out from. Both steps add to the same text.
std::string Section1(const DesignCase& d, CalcValues& v) {
  std::string text;
  SectionPropertiesStep(d, v, &text);
  EarthPressureStep(d, v, &text);
  return text;
}

TEST(EarthPressureStep, GroundwaterAndLoadCases) {
  // Water above the elevation gives the same numbers as water at it. With water deeper than the
  // wall, r is the printed 18.100 plus 9.8, so 27.9. The surface load leaves r alone and works
  // through Kq: Ka and Ea both grow by the same factor, about 1.305.
  const struct {
    const char* name;
    void (*change)(DesignCase&);
    const char* line;  // a line the step must print
    double r, Ka, Ea;
  } cases[] = {
      {"groundwater above the elevation", [](DesignCase& d) { d.fillSoil.groundwaterLevel = 0.5; },
       "土的浮重度：r`=rd-n/e*9.8=8.584 kN/m3\r\n", 18.384906, 0.568273, 193.302347},
      {"groundwater at the elevation", [](DesignCase& d) { d.fillSoil.groundwaterLevel = 0; },
       "土的浮重度：r`=rd-n/e*9.8=8.584 kN/m3\r\n", 18.384906, 0.568273, 193.302347},
      {"groundwater deeper than the wall", [](DesignCase& d) { d.fillSoil.groundwaterLevel = -10; },
       "r`(加权平均重度)=18.100\r\n水的压力值：rw=9.8 kN/m3\r\n", 27.9, 0.736599, 380.236529},
      {"surface load", [](DesignCase& d) { d.calcParams.q = 10; }, "Kq(被动土压力系数)=1.171\r\n",
       19.234468, 0.768312, 273.423779},
  };
  for (const auto& c : cases) {
    DesignCase d;
    c.change(d);
    CalcValues v;
    const std::string text = Section1(d, v);
    EXPECT_NE(text.find(c.line), std::string::npos) << c.name << "\n" << text;
    EXPECT_NEAR(v.r, c.r, 1e-6) << c.name;
    EXPECT_NEAR(v.Ka, c.Ka, 1e-6) << c.name;
    EXPECT_NEAR(v.Ea, c.Ea, 1e-6) << c.name;
  }
}

TEST(EarthPressureStep, NegativeCoefficientIsTakenAsZero) {
  DesignCase d;
  d.fillSoil.c = 40;
  CalcValues v;
  const std::string text = Section1(d, v);
  EXPECT_NE(text.find("Ka(主动土压力系数)<0;取Ka=0\r\nEa=0.000 kN/m\r\n"), std::string::npos);
  EXPECT_EQ(v.Ka, 0);
  EXPECT_EQ(v.Ea, 0);
  // CalcKa itself returns the negative value; it is EarthPressureStep that turns it into 0.
  EXPECT_NEAR(CalcKa(v.alpha, v.beta, 12, v.delta, v.Kq, v.eta), -0.248315, 1e-6);
}

TEST(EarthPressureStep, HeightFactorSteps) {
  // The factor is 1.0 up to and including h = 5000 mm, 1.1 above that, and 1.2 from 8000 mm on.
  // Since h is H4 plus 1800 mm, an H4 of 3200 sits exactly on the first limit, and 0.001 mm more
  // raises Ea by a tenth, from 145.775 to 160.353.
  const struct {
    double H4, psic, Ea;
  } cases[] = {
      {3200, 1.0, 145.775101},      // h = 5000 mm
      {3200.001, 1.1, 160.352688},  // just above
      {6200, 1.2, 521.451956},      // h = 8000 mm
  };
  for (const auto& c : cases) {
    DesignCase d;
    d.wallSection.H4 = c.H4;
    const CalcValues v = CalculateValues(d);
    EXPECT_EQ(v.psic, c.psic) << "H4 " << c.H4;
    EXPECT_NEAR(v.Ea, c.Ea, 1e-6) << "H4 " << c.H4;
  }
}

// --- Overturning and sliding (sections 二, 三) -------------------------------

// Section-一 values given directly, no fill over the toe.
struct StabilityExample {
  DesignCase input;
  CalcValues v;

  explicit StabilityExample(double Ea) {
    // G2 is worked out from H3, so this keeps the moment at G1*x0 alone.
    input.wallSection.H3 = 0;
    v.Ea = Ea;
    v.alpha = 71;
    v.delta = 4;
    v.alpha0 = 7.5;
    v.G1 = 360;
    v.x0 = 2400;
    v.b = 4400;
  }

  std::string Run() {
    std::string text;
    // The 2300 is z, the height in millimetres at which the earth pressure acts. The order of the
    // calls is the order of the expected text.
    OverturningStep(input, 2300, v, &text);
    SlidingStep(input, v, &text);
    return text;
  }
};

TEST(StabilitySteps, WorkedExample) {
  StabilityExample example(80);
  // The numbers rest on degrees turned to radians with 3.14 and on decimals cut off, not rounded:
  // Eax is 80*sin(67*3.14/180) = 73.6218, printed as 73.621, where a full π would give 73.640. Ks
  // is 0.3*(356.923+40.639)/(68.908-46.965) = 5.435. A more exact π or a rounding format changes
  // the report's bytes.
  EXPECT_EQ(example.Run(),
            "Eax=Ea*sin(α-δ)=73.621 kN/m\r\n"
            "Eaz=Ea*cos(α-δ)=31.302 kN/m\r\n"
            "G*x0=G1*x0=360.000*2.400=864.000 kN/m\r\n"
            "z=2300.000 mm\r\n"
            "xf=b-z*cotα=3606.429 mm\r\n"
            "zf=z-b*tanα=1721.026 mm\r\n"
            "Kt(抗倾覆稳定性系数)=(G*x0+Eaz*xf)/Eax/zf=7.709\r\n"
            "Kt>=1.600,抗倾覆稳定性满足.\r\n"
            "Eat=Ea*sin(α-α0-δ)=68.908 kN/m\r\n"
            "Ean=Ea*cos(α-α0-δ)=40.639 kN/m\r\n"
            "Gn=G*cos(α0)=356.923 kN/m\r\n"
            "Gt=G*sin(α0)=46.965 kN/m\r\n"
            "Ks(抗滑移稳定性系数)=5.435\r\n"
            "Ks>=1.300,抗滑移稳定性满足.\r\n");
  EXPECT_EQ(example.v.G2, 0);
}

TEST(StabilitySteps, Verdicts) {
  StabilityExample larger(200);
  std::string text = larger.Run();
  EXPECT_NE(text.find("=3.618\r\nKt>=1.600,抗倾覆稳定性满足.\r\n"), std::string::npos);
  EXPECT_NE(text.find("=1.097\r\nKs<1.300,抗滑移稳定性不满足.\r\n"), std::string::npos);

  // Gt beyond Eat: a negative factor, not satisfied.
  StabilityExample smaller(40);
  // Half the pressure of the worked example gives Eat 34.454 against the same Gt of 46.965, so the
  // divisor is about -12.5 and Ks -9.045. The verdict compares the signed value.
  text = smaller.Run();
  EXPECT_NE(text.find("Ks(抗滑移稳定性系数)=-9.045\r\nKs<1.300,"), std::string::npos);

  // A factor exactly at its limit satisfies.
  StabilityExample atLimit(80);
  // The first run yields the factors in full precision. They become the limits, and the second run
  // works out the same bits again, so the comparison is one of equal numbers; the printed 7.709
  // would be slightly too low a limit.
  atLimit.Run();
  atLimit.input.calcParams.Ktm = atLimit.v.Kt;
  atLimit.input.calcParams.Ksm = atLimit.v.Ks;
  text = atLimit.Run();
  EXPECT_TRUE(atLimit.v.overturningOk && atLimit.v.slidingOk);
  EXPECT_NE(text.find("Kt>=7.709,"), std::string::npos);
  EXPECT_NE(text.find("Ks>=5.435,"), std::string::npos);

  // A factor that is not a number fails.
  StabilityExample undefined(std::nan(""));
  text = undefined.Run();
  EXPECT_NE(text.find("Kt<1.600,抗倾覆稳定性不满足.\r\n"), std::string::npos);
}

TEST(StabilitySteps, DefaultsWithoutFillOverTheToe) {
  DesignCase d;
  d.wallSection.H3 = 0;
  std::string text;
  // The printed product uses the full x0: 359*2.423862 gives 870.166, while the cut 2.423 shown in
  // the same line would give 869.857.
  CalcValues v = Calculate(d, &text);
  for (const char* line :
       {"Eax=Ea*sin(α-δ)=134.537 kN/m\r\n", "Eaz=Ea*cos(α-δ)=56.126 kN/m\r\n",
        "G*x0=G1*x0=359.000*2.423=870.166 kN/m\r\n", "z=2332.219 mm\r\n",
        "xf=b-z*cotα=3611.183 mm\r\n", "zf=z-b*tanα=1732.527 mm\r\n",
        "(G*x0+Eaz*xf)/Eax/zf=4.602\r\nKt>=1.600,", "Eat=Ea*sin(α-α0-δ)=125.725 kN/m\r\n",
        "Ean=Ea*cos(α-α0-δ)=73.780 kN/m\r\n", "Gn=G*cos(α0)=355.711 kN/m\r\n",
        "Gt=G*sin(α0)=48.481 kN/m\r\n", "Ks(抗滑移稳定性系数)=1.668\r\nKs>=1.300,"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(v.G2, 0);
}

TEST(StabilitySteps, FillOverTheToeEntersTheMoment) {
  DesignCase d;
  // A thousandth of a millimetre is enough to bring in the G2 term and its own wording, while G2
  // itself stays tiny.
  d.wallSection.H3 = 0.001;
  std::string text;
  const CalcValues v = Calculate(d, &text);
  EXPECT_NE(text.find("G*x0=G1*x0+G2(覆土)*B1/2="), std::string::npos);
  EXPECT_EQ(text.find("G*x0=G1*x0=360"), std::string::npos);
  EXPECT_EQ(text.find("G*x0=G1*x0="), std::string::npos);
  // G2 = r·H3·B1 in kN/m, acting at B1/2 about the toe.
  EXPECT_DOUBLE_EQ(v.G2, v.r * 0.000001 * 0.4);
  EXPECT_DOUBLE_EQ(v.Gx0, v.G1 * v.x0 / 1000 + v.G2 * 0.4 / 2);
  EXPECT_DOUBLE_EQ(v.Gk, v.G2 + v.G1 + v.Eaz);
}

// --- Eccentricity and bearing (sections 四, 五) ------------------------------

struct BearingExample {
  DesignCase input;
  CalcValues v;

  BearingExample(double G1, double x0, double xf, double Gx0, double Eaz) {
    // G2 is not set and counts as 0: in the first worked example Gk is 360 + 31.302 = 391.302. Gx0
    // is a moment in metres, G1*x0/1000, although x0 and xf are in millimetres.
    v.G1 = G1;
    v.x0 = x0;
    v.b = 4400;
    v.xf = xf;
    v.Gx0 = Gx0;
    v.Eaz = Eaz;
  }

  std::string Run() {
    std::string text;
    // Comes first as in the report; the moment Mk in the bearing part is Gk times this e.
    EccentricityStep(input, v, &text);
    BearingStep(input, v, &text);
    return text;
  }
};

std::string BearingText(const char* e, const char* eb, const char* Gk, const char* Mk,
                        const char* Pkmax, const char* Pkmin, const char* Pk, const char* fa) {
  // Only e, e/b and the bearing figures vary. The base width of 4400, the W of 0.733 and the
  // satisfied verdict are fixed, so this fits only examples that share them.
  return std::string(
             "基底合力G=G1(挡土墙)+Eaz+G2(填土)\r\n"
             "合力偏心距e=(G1*x0+Eaz*xf+G2*B1/2)/(G1+G2+Eaz)-x0\r\n=") +
         e + " mm\r\n基底合力偏心距/基础宽度\r\n=" + e + "/4400.000\r\n=" + eb +
         "<=0.250,满足偏心要求。\r\n"
         "W=1/6*B*L*L=0.733 m3\r\nPkmax=(Fk+Gk)/A+Mk/W\r\nPkmin=(Fk+Gk)/A-Mk/W\r\n"
         "Gk=G1+G2+Eaz=" +
         Gk + " kN\r\nMk=" + Mk + " kN/m2\r\nFk=0\r\nPkmax=" + Pkmax + " kN/m2\r\nPkmin=" + Pkmin +
         " kN/m2\r\nPk=(Fk+Gk)/A=" + Pk + "\r\n要求地基承载力fa≥" + fa + " kN/m2\r\n";
}

TEST(BearingSteps, WorkedExamples) {
  BearingExample first(360, 2400, 3606.42994, 864, 31.3021404);
  // The resultant lies at (864+31.302*3.606)/391.302 = 2.4965 m, so e is 96.508 mm and Mk 37.763.
  // Pkmax is 391.302/4.4 + 37.763/0.7333 = 140.428, and fa is the larger of Pk and Pkmax/1.2, here
  // 117.023.
  EXPECT_EQ(first.Run(), BearingText("96.508", "0.021", "391.302", "37.763", "140.428", "37.436",
                                     "88.932", "117.023"));
  BearingExample second(360, 2400, 3606.42994, 864, 7.8255351);
  // Here Pkmax/1.2 is only 80.392, so Pk, 83.596, decides fa.
  EXPECT_EQ(second.Run(), BearingText("25.666", "0.005", "367.825", "9.440", "96.470", "70.722",
                                      "83.596", "83.596"));
  // These inputs are what the defaults with H3 = 0 give in the stability test above, in more
  // decimals.
  BearingExample defaults(359, 2423.862581, 3611.183341, 870.1666666, 56.12603237);
  EXPECT_EQ(defaults.Run(), BearingText("160.528", "0.036", "415.126", "66.639", "185.219", "3.474",
                                        "94.346", "154.349"));
}

TEST(BearingSteps, EccentricityVerdicts) {
  // The resultant 100 mm on either side of x0: the same e and pressures.
  BearingExample toeSide(360, 2400, 0, 360 * 2.3, 0);
  BearingExample heelSide(360, 2400, 0, 360 * 2.5, 0);
  toeSide.Run();
  heelSide.Run();
  // With Eaz at 0 the resultant lies at Gx0/G1, so at 2300 and 2500 mm against an x0 of 2400. The
  // step keeps the size of the difference and drops its sign.
  EXPECT_NEAR(toeSide.v.e, 100, 1e-9);
  EXPECT_NEAR(heelSide.v.e, toeSide.v.e, 1e-9);
  EXPECT_NEAR(heelSide.v.Pkmax, toeSide.v.Pkmax, 1e-9);
  EXPECT_NEAR(heelSide.v.Pkmin, toeSide.v.Pkmin, 1e-9);

  // At the limit it satisfies; beyond it, it does not.
  BearingExample atLimit(360, 2400, 3606.42994, 864, 31.3021404);
  atLimit.Run();
  // The full ratio is about 0.0219 and prints as 0.021. Used as the limit it equals itself and
  // passes; the 0.02 below is under it and fails.
  atLimit.input.calcParams.eccentricityLimit = atLimit.v.eOverB;
  EXPECT_NE(atLimit.Run().find("<=0.021,满足偏心要求。\r\n"), std::string::npos);
  atLimit.input.calcParams.eccentricityLimit = 0.02;
  EXPECT_NE(atLimit.Run().find("=0.021>0.020,不满足偏心要求。\r\n"), std::string::npos);

  // Without a base width the ratio is no number: the check fails.
  BearingExample noBase(360, 2400, 3606.42994, 864, 31.3021404);
  noBase.v.b = 0;
  // A zero width alone would leave e above 0 and the ratio infinite. With the lever arms at 0 too,
  // e is 0 and the ratio 0/0.
  noBase.v.x0 = 0;
  noBase.v.Gx0 = 0;
  noBase.v.xf = 0;
  const std::string text = noBase.Run();
  EXPECT_FALSE(noBase.v.eccentricityOk);
  EXPECT_NE(text.find(">0.250,不满足偏心要求。\r\n"), std::string::npos);
}

TEST(BearingSteps, NoEccentricityMeansUniformPressure) {
  // 360*2400/1000 is exactly 864, so the resultant falls on x0 and there is no moment. Both edge
  // pressures then equal Pk, which is also fa because Pkmax/1.2 is smaller.
  BearingExample centred(360, 2400, 0, 864, 0);
  centred.Run();
  EXPECT_EQ(centred.v.e, 0);
  EXPECT_EQ(centred.v.Mk, 0);
  EXPECT_EQ(centred.v.Pkmax, centred.v.Pk);
  EXPECT_EQ(centred.v.Pkmin, centred.v.Pk);
  EXPECT_EQ(centred.v.fa, centred.v.Pk);
}

}  // namespace
}  // namespace wallcheck::core
