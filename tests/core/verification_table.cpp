// Writes docs/verification.md: every published example of the standard check
// computed with the check's own building blocks, beside the published value
// and the relative difference; then the defaults by the report's method and
// by the standard. With --check FILE it compares instead of writing and fails
// when FILE differs, so the document cannot drift from the code.
//
//   verification_table                 print the document
//   verification_table --write FILE    replace FILE (through a temporary file)
//   verification_table --check FILE    exit 1 when FILE is not what it prints

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "core/body/wall_body.h"
#include "core/body/wall_body_formulas.h"
#include "core/check/verdict_table.h"
#include "core/gb50007/standard_check.h"
#include "core/gb50007/standard_formulas.h"
#include "core/gb50007/trial_wedge.h"
#include "core/legacy/calculation.h"
#include "core/slope/overall_stability.h"
#include "core/slope/slip_circle.h"
#include "core/text/format_number.h"

namespace {

using namespace wallcheck::core;
using namespace wallcheck::core::gb50007;

// Rounds as printf does and keeps trailing zeros, so Fixed(1, 3) gives 1.000. The buffer holds 63
// characters and snprintf cuts what goes beyond, so a very large value would lose its end.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// One line of a published-examples table. The builders below fill it by position in their add
// lambdas, so a new field or another order must be carried into each of them. published is also
// the divisor of the relative difference and must not be zero.
struct Row {
  std::string example;
  std::string quantity;
  std::string source;
  double published;
  // Ours is printed with three decimals more than this, so 472.7 with 1 decimal stands beside a
  // figure with four and the source's rounding stays visible.
  int publishedDecimals;
  bool approximate;  // published with "≈"
  double ours;
};

// The difference is signed and positive when ours is larger: 1.1 against 1.0 gives +10.000 %. This
// reading needs a positive published value, since a negative divisor turns the sign round.
std::string RowText(const Row& row) {
  double difference = (row.ours - row.published) / row.published * 100;
  // The limit is half a unit of the third decimal printed below, so only values that would show as
  // zero are changed; they then take the plus sign.
  if (std::abs(difference) < 0.0005) {
    difference = 0;  // no "-0.000 %"
  }
  return "| " + row.example + " | " + row.quantity + " | " + row.source + " | " +
         (row.approximate ? "≈ " : "") + Fixed(row.published, row.publishedDecimals) + " | " +
         Fixed(row.ours, row.publishedDecimals + 3) + " | " + (difference >= 0 ? "+" : "") +
         Fixed(difference, 3) + " % |\n";
}

// Rows reach the document in the order of the add calls. The Rankine figures are worked out here
// from the closed form and not with the check's functions, so an error in those functions shows as
// a difference instead of standing in both columns.
std::vector<Row> PublishedRows() {
  std::vector<Row> rows;
  const auto add = [&rows](std::string example, std::string quantity, std::string source,
                           double published, int decimals, bool approximate, double ours) {
    rows.push_back({std::move(example), std::move(quantity), std::move(source), published, decimals,
                    approximate, ours});
  };

  // Coulomb: Appendix L without cohesion and load.
  const std::string coulomb = "Coulomb, φ 30°, δ 20°, α 90°, β 0";
  // The last two arguments are Kq = 1 and η = 0, which take load and cohesion out of Appendix L
  // and leave Coulomb's coefficient.
  add(coulomb, "Ka", "Appendix L, c = 0, q = 0 (Coulomb) [T]", 0.2973, 4, false,
      ActiveCoefficient(90, 0, 30, 20, 1, 0));

  // Rankine: a vertical smooth back under level fill.
  const double rankine = ActiveCoefficient(90, 0, 30, 0, 1, 0);
  add("Rankine, φ 30°, δ 0, α 90°, β 0", "Ka", "Appendix L; Rankine tan²(45° − φ/2) = 1/3 [R]",
      1.0 / 3, 6, false, rankine);
  {
    // With cohesion: z = (h − z0)/3 above the heel, z0 = 2c/(γ√Ka).
    const double phi = 20, c = 10, gamma = 18, h = 6;
    // φ·π/360 is half of φ in radians, so this is tan²(45° − φ/2). For φ 20° it is tan² 35° =
    // 0.490, and the next line gives z0 = 20/(18·0.700) = 1.587 m.
    const double Kr = std::pow(std::tan(std::numbers::pi / 4 - phi * std::numbers::pi / 360), 2);
    const double z0 = 2 * c / (gamma * std::sqrt(Kr));
    // Above z0 there is tension and no thrust, which leaves a triangle 6 − 1.587 = 4.413 m high
    // with its centroid 1.471 m above the heel. The check has to find both figures from the same
    // γ, c and h.
    const PointOfAction action =
        PointOfActionWithCohesion(AppendixLTermsOf(90, 0, phi, 0), FillLoad{gamma, c, 0}, h);
    add("Rankine with cohesion, φ 20°, c 10 kPa, γ 18, h 6 m", "tension depth z0, m",
        "Rankine z0 = 2c/(γ√Ka) [R]", z0, 6, false, action.tensionDepth);
    add("Rankine with cohesion, φ 20°, c 10 kPa, γ 18, h 6 m", "z above the heel, m",
        "Rankine (h − z0)/3 [R]; ours integrated", (h - z0) / 3, 6, false, action.z);
  }

  // Sliding on an inclined base, 6.7.5-1.
  {
    // Gn = 480·cos 10° and Gt = 480·sin 10°; Ea is split by 75 − 10 − 15 = 50°, so Eat = 400·sin
    // 50° and Ean = 400·cos 50°. Then Ks = (472.7 + 257.1)·0.4/(306.4 − 83.4) = 1.309. The parts
    // have rows of their own, so a wrong Ks can be traced to its term.
    const Sliding s = SlidingOf(480, 400, 75, 10, 15, 0.4);
    const std::string example = "Sliding, G 480, Ea 400, α 75°, α0 10°, δ 15°, μ 0.4";
    const std::string source = "6.7.5-1 [T]";
    add(example, "Gn, kN/m", source, 472.7, 1, false, s.Gn);
    add(example, "Gt, kN/m", source, 83.4, 1, false, s.Gt);
    add(example, "Eat, kN/m", source, 306.4, 1, false, s.Eat);
    add(example, "Ean, kN/m", source, 257.1, 1, false, s.Ean);
    add(example, "Ks", source, 1.309, 3, false, s.Ks);
  }

  // Overturning of a trapezoidal wall, 6.7.5-2: the section as the hexagon.
  {
    WallSection w;
    // Widths and heights are in millimetres. B3 is the crest, B4 the run of the sloping back and
    // H4 the height; the zeros remove the hexagon's other parts.
    w.B1 = 0, w.B2 = 0, w.B3 = 1000, w.B4 = 2000;
    w.H1 = 0, w.H2 = 0, w.H3 = 0, w.H4 = 5000, w.H5 = 0;
    const SectionGeometry g = GeometryOf(w);
    // GeometryOf returns metres: the area is (1 + 3)/2·5 = 10 m², so G is 240 kN per metre of
    // wall. The product would be wrong by a factor of a million with the area in mm².
    const double G = 24 * g.area;
    // The thrust acts 5/3 = 1.667 m up, where the back lies 3 − 1.667·cot 68.2° = 2.333 m from the
    // toe. Kt is then (240·1.083 + 95.8·2.333)/(128.1·1.667), about 2.27.
    const Overturning o = OverturningOf(G, g.xc, 160, g.alpha, 15, g.h / 3, g.b, g.alpha0);
    const std::string example =
        "Trapezoidal wall, crest 1.0 m, base 3.0 m, 5 m high, 24 kN/m³, Ea 160 at h/3, δ 15°";
    const std::string source = "6.7.5-2 [T]";
    add(example, "α, degrees", source, 68.2, 1, false, g.alpha);
    add(example, "G, kN/m", source, 240, 0, false, G);
    add(example, "x0, m", source, 1.08, 2, false, g.xc);
    add(example, "Eax, kN/m", source, 128.1, 1, false, o.Eax);
    add(example, "Eaz, kN/m", source, 95.8, 1, false, o.Eaz);
    add(example, "xf, m", source, 2.333, 3, false, o.xf);
    add(example, "zf, m", source, 1.667, 3, false, o.zf);
    add(example, "Kt", source, 2.27, 2, true, o.Kt);
  }

  // A back leaning 9° into the fill under a surface load, without ψa.
  {
    const AppendixLTerms t = AppendixLTermsOf(99, 0, 40, 20);
    // The load enters through Kq alone: with β 0 it is 1 + 2·54/(18·6) = 2, which doubles the
    // coefficient while c is 0. The thrust below is therefore ½γH²Ka with no separate term for q.
    const double Kq = SurfaceLoadFactor(t, 54, 18, 6);
    const double Ea = 0.5 * 18 * 6 * 6 * ActiveCoefficient(t, Kq, 0);
    add("Back 9° into the fill (α 99°), φ 40°, δ 20°, q 54 kPa, γ 18, H 6 m", "Eax, kN/m",
        "Appendix L with Kq, no ψa [T]", 92.6, 1, true, Ea * std::sin(Radians(99 - 20)));
  }

  // A base that partly lifts, 5.2.2-4.
  {
    // The second argument is the moment about the toe: 240/300 puts the resultant 0.8 m from it,
    // so e = 1.5 − 0.8 = 0.7 m. That is more than b/6 = 0.5 m, and the peak becomes 2·300/(3·0.8)
    // = 250 kPa.
    const BasePressure p = BasePressureOf(300, 240, 3);
    add("Base 3 m wide, N 300 kN/m at e 0.7 m > b/6", "pkmax, kPa",
        "5.2.2: 2N/(3a), a = b/2 − e = 0.8 m", 250, 1, false, p.pkmax);
  }
  return rows;
}

// The groundwater, earthquake and bearing capacity examples, through the
// check's building blocks. These sources take γw = 10 kN/m3; the check
// itself keeps 9.8.
std::vector<Row> SituationRows() {
  std::vector<Row> rows;
  const auto add = [&rows](std::string example, std::string quantity, std::string source,
                           double published, int decimals, double ours) {
    rows.push_back({std::move(example), std::move(quantity), std::move(source), published, decimals,
                    false, ours});
  };

  // Water apart from the soil behind a vertical smooth back under level fill.
  const AppendixLTerms rankine = AppendixLTermsOf(90, 0, 30, 0);
  // With water at 4 m of 8 m, σ′v is 72 kPa at the water and 72 + 4·10 = 112 kPa at the heel. The
  // areas 144 and 368 add up to 512, and a third of that is 170.667. The second case gives (36 +
  // 224)/3 = 86.667.
  for (const auto& [H, tw, Ea] : {std::tuple{8.0, 4.0, 170.667}, std::tuple{6.0, 2.0, 86.667}}) {
    const std::string example = "Water apart, vertical smooth back, level fill, H " + Fixed(H, 0) +
                                " m, water " + Fixed(tw, 0) +
                                " m below the top, γ 18, γsat 20, φ 30°, c 0";
    // Below the water the fill counts with its buoyant weight, 20 − 10 = 10 kN/m³. The 10 taken
    // off must be the same γw as in the water thrust, or soil and water would not add up to the
    // whole weight.
    const FillLoad fill = LayeredFill(18, 20 - 10, tw, H, 0, 0);
    add(example, "Ea = E(h), kN/m", "9.3.3 水土分算, Ka = 1/3 on the layered σ′v [W]", Ea, 3,
        ThrustAbove(rankine, fill, H));
    // Both cases have 4 m of water, so both expect ½·10·4² = 80, whatever the wall's height.
    add(example, "Pwx, kN/m", "½·γw·hw², γw 10 [W]", 80, 0,
        WaterThrustOf(H - tw, 10, 90, 0, 1, 1).Pwx);
  }

  // Mononobe–Okabe through the seismic angle θ = atan kh.
  {
    // θ is atan 0.2 = 11.31°. It is taken off φ and added to δ, so Appendix L is asked for φ
    // 23.69° and δ 28.81°. Turned back into degrees first, because the coefficient takes degrees.
    const double theta = Degrees(std::atan(0.2));
    const double Ka = ActiveCoefficient(90, 0, 35 - theta, 17.5 + theta, 1, 0);
    const std::string example = "Mononobe–Okabe, φ 35°, δ 17.5°, vertical back, level fill, kh 0.2";
    add(example, "Ka(φ − θ, δ + θ)", "Appendix L with θ = atan kh [M]", 0.37237, 5, Ka);
    // With unit weight and unit height the thrust is ½·Ka/cosθ, so dividing by 0.5 leaves the
    // coefficient itself: 0.37237/0.98058 = 0.3797. The weight over cosθ comes from SeismicWeight,
    // which this row tests together with the thrust.
    add(example, "K_AE = Ka/cosθ", "Mononobe–Okabe, kv = 0 [M]", 0.3797, 4,
        ThrustAbove(AppendixLTermsOf(90, 0, 35 - theta, 17.5 + theta),
                    FillLoad{SeismicWeight(1, theta), 0, 0}, 1) /
            0.5);
  }

  // The bearing capacity corrected for width and depth, and in the earthquake.
  {
    // Width counts from 3 m and depth from 0.5 m: 180 + 0.5·20·(4 − 3) + 2.0·19·(1.2 − 0.5) =
    // 216.6 kPa.
    const CorrectedBearing shallow = CorrectedBearingOf(180, 0.5, 20, 4, 2.0, 19, 1.2);
    add("fak 180 kPa, b 4 m, d 1.2 m, γ 20, γm 19, ηb 0.5, ηd 2.0", "fa, kPa", "5.2.4 [F]", 216.6,
        1, shallow.fa);
    // The width of 7 m is passed on purpose to reach the upper limit of 6 m: 300 + 3.0·9·(6 − 3) +
    // 4.4·19·(6 − 0.5) = 840.8 kPa. Using 7 m would give 27 kPa more.
    const CorrectedBearing deep = CorrectedBearingOf(300, 3.0, 9, 7, 4.4, 19, 6);
    const std::string example = "fak 300 kPa, b > 6 m (→ 6), d 6 m, γ′ 9, γm 19, ηb 3.0, ηd 4.4";
    add(example, "fa, kPa", "5.2.4 [F]", 840.8, 1, deep.fa);
    // Takes the unrounded fa of the row above, so an error there also shows here: 1.3·840.8 =
    // 1093.04.
    add(example, "faE = ζa·fa, ζa 1.3, kPa", "GB 50011 4.2.3 [F]", 1093.04, 2,
        SeismicBearing(1.3, deep.fa));
  }
  return rows;
}

// The wall-body strength's examples, through its own building blocks.
std::vector<Row> WallBodyRows() {
  std::vector<Row> rows;
  const auto add = [&rows](std::string example, std::string quantity, std::string source,
                           double published, int decimals, double ours) {
    rows.push_back({std::move(example), std::move(quantity), std::move(source), published, decimals,
                    false, ours});
  };

  // Plain concrete at the base of a calculation book's wall; the book's
  // combination is the characteristic one (loadFactor 1.0). It prints no H:
  // any H below 9.6 m gives l0/h < 4.
  {
    WallBodyMaterial concrete;
    concrete.fc = 11.9;
    concrete.ft = 1.27;
    concrete.gamma0 = 1.1;
    concrete.loadFactor = 1.0;
    // The braces hold the section depth 4.8 m, the height 8.0 m, N and, last, e. With l0 = 2H the
    // ratio is 16/4.8 = 3.3, below 4, so φ is 1. The rows below follow from y0′ = 2.4 m, which
    // makes the limits 1.08 and 2.16 m.
    const WallBodyCheck r = CheckWallBody({4.8, 8.0, 771.110, 0, 0.539}, concrete);
    const std::string example =
        "Plain concrete C25, section 4.8 m, N 771.110 kN/m, e 0.539 m, γ0 1.1, loadFactor 1.0";
    add(example, "0.45·y0′, m", "GB 50010 D.2.2, the crack check's threshold [B]", 1.080, 3,
        r.crackThreshold);
    add(example, "0.9·y0′, m", "GB 50010 D.2.1, the eccentricity limit [B]", 2.160, 3, r.eLimit);
    add(example, "A′c, m²", "GB 50010 D.2.1, (h − 2e)·1 m [B]", 3.722, 3, r.Ac);
    add(example, "γ0·N, kN/m", "γ0·loadFactor·N [B]", 848.221, 3, r.Nd);
    add(example, "φ", "GB 50010 table D.2.1, l0/h < 4 (H not printed: any H < 9.6 m) [B]", 1.00, 2,
        r.phi);
    // 0.85·11.9 = 10.115 MPa on 4.8 − 2·0.539 = 3.722 m² gives 37 648 kN/m with φ 1. The book's
    // own figure is not used as the published value, because its e had more digits than it prints.
    add(example, "φ·fcc·A′c, kN/m",
        "GB 50010 D.2.1, fcc = 0.85·fc; the book prints 37 649.223 from its unrounded e [B]", 37648,
        0, r.compressionResistance);
  }

  // The masonry φ by the formulas of GB 50003-2011 Appendix D.0.1, M5 mortar.
  add("Masonry, β 22.5, e/h 0.05, M5 (α 0.0015)", "φ",
      "GB 50003 D.0.1 formulas (0.4782); table D.0.1-1 prints 0.48 [G]", 0.48, 2,
      body::MasonryInfluenceFactor(22.5, 0.05, 0.0015));
  // 1/φ0 − 1 = 0.0015·13.75² = 0.2836, and 1/(1 + 12·(0.042 + √(0.2836/12))²) = 0.685. The
  // eccentricity is given relative to the section depth, not in metres.
  add("Masonry, β 13.75, e/h 0.042, M5 (α 0.0015)", "φ", "GB 50003 D.0.1 formulas [T]", 0.685, 3,
      body::MasonryInfluenceFactor(13.75, 0.042, 0.0015));

  // Shear of a brick pier; its A is the pier's, not a metre run of wall.
  {
    const double A = 0.49 * 0.37;
    // Below 0.3 m² the factor is A + 0.7, here 0.1813 + 0.7 = 0.8813. It depends on the area in
    // m².
    const double gammaA = body::MasonryAreaFactor(A);
    // The strengths go in already multiplied by gammaA, f as 1.322 and fv as 0.097 MPa. σ0 is
    // 30/0.1813 = 165 kPa, so μ = 0.23 − 0.065·0.165/1.322 = 0.222.
    const body::MasonryShear s =
        body::MasonryShearOf(30, A, gammaA * 1.5, gammaA * 0.11, 0.64, 1.35);
    const std::string example =
        "Brick pier 490×370 mm, MU10/M5, f 1.5, fv 0.11 MPa, design N 30 kN, α 0.64";
    add(example, "γa", "GB 50003 3.2.3, A = 0.1813 m² < 0.3 m² [E]", 0.8813, 4, gammaA);
    add(example, "μ", "GB 50003 5.5.1, permanent load governing (1.35) [E]", 0.222, 3, s.mu);
    add(example, "(fv + α·μ·σ0)·A, kN", "GB 50003 5.5.1, f and fv times γa [E]", 21.84, 2,
        s.resistance);
  }
  return rows;
}

// The trial wedge against the finite-fill formula's worked examples and
// Appendix L's closed form, which it must reproduce on a plane surface.
std::vector<Row> TrialWedgeRows() {
  std::vector<Row> rows;
  const auto add = [&rows](std::string example, std::string quantity, std::string source,
                           double published, int decimals, double ours) {
    rows.push_back({std::move(example), std::move(quantity), std::move(source), published, decimals,
                    false, ours});
  };
  // gammaBelow starts equal to gamma, so the fill has one weight throughout unless a caller
  // changes it afterwards, as the layered case at the end does. Angles are in degrees.
  const auto fill = [](double gamma, double phi, double delta, double c, double q) {
    WedgeFill f;
    f.gamma = gamma;
    f.gammaBelow = gamma;
    f.phi = phi;
    f.delta = delta;
    f.c = c;
    f.q = q;
    return f;
  };
  // GB 50007-2011 6.7.3-2 (GB 50330-2013 6.2.8), written out here:
  // ka = sin(α+β)/[sin(α−δ+θ−δr)·sin(θ−β)]·[sin(α+θ)·sin(θ−δr)/sin²α − η·cosδr/sinα].
  const auto finiteFill = [](double h, double a, double b, double t, double d, double dr,
                             double gamma, double c) {
    // The formula is written with radians, while the arguments come in degrees like those of the
    // check's own functions.
    const double A = Radians(a), B = Radians(b), T = Radians(t), D = Radians(d), R = Radians(dr);
    // The fill's φ has no part here, because the slip plane is given by the rock face. The face
    // must be steeper than the surface: at θ = β the divisor sin(θ − β) is zero. The last term is
    // η = 2c/(γh), so cohesion lowers k.
    const double k = std::sin(A + B) / (std::sin(A - D + T - R) * std::sin(T - B)) *
                     (std::sin(A + T) * std::sin(T - R) / (std::sin(A) * std::sin(A)) -
                      2 * c / (gamma * h) * std::cos(R) / std::sin(A));
    return 0.5 * gamma * h * h * k;
  };

  {
    Ground rock;
    rock.rockFace = RockFace{60, 15};
    const std::string example =
        "Fill against a rock face: H 6 m, back 60°, face 60°, γ 17, φ 30°, δ = δr = 15°, c 0";
    // By the finite-fill formula above the factor is 0.8165 here, since sin(α − δ + θ − δr) is sin
    // 90° = 1, and ½·17·6² = 306 times it gives 249.85. The trial wedge has to come to this
    // without using the formula.
    add(example, "Ea, kN/m, ψa = 1.0", "2010 exam, keyed 250 [X]", 249.85, 2,
        TrialWedgeOf(6, 60, 0, rock, fill(17, 30, 15, 0, 0)).Ea);
    // The same wall and fill with an empty Ground, so the wedge is free to choose its plane. The
    // two rows together show that the face is really used: sliding on it at 15° friction gives
    // more thrust than the worst plane inside the fill.
    add(example, "Ea without the face, kN/m", "the same exam: the unbounded Coulomb wedge [X]",
        186.3, 1, TrialWedgeOf(6, 60, 0, Ground{}, fill(17, 30, 15, 0, 0)).Ea);
  }
  {
    Ground rock;
    rock.rockFace = RockFace{50, 12};
    const std::string example =
        "Fill against a rock face: H 6 m, back 70°, slope 30°, face 50°, δ 10°, δr 12°, γ 20, "
        "φ 30°, c 25 kPa";
    // With η = 50/120 = 0.417 the formula gives k = 0.4945 and 360·0.4945 = 178.0 kN/m. The exam's
    // 172.8 is 360·0.48, so its rounding alone makes nearly 3 %, and the unrounded value is the
    // one to compare with.
    add(example, "Ea, kN/m",
        "6.7.3-2 (GB 50330-2013 6.2.8-1) [K]; its exam keys 172.8 from Ka "
        "rounded to 0.48",
        finiteFill(6, 70, 30, 50, 10, 12, 20, 25), 2,
        TrialWedgeOf(6, 70, 30, rock, fill(20, 30, 10, 25, 0)).Ea);
  }

  // Appendix L on plane surfaces: E(h) = ½γh²Ka without ψa.
  struct Plane {
    // Doubles as the row's name in the document, so it must be edited together with the numbers
    // behind it.
    const char* example;
    double h, alpha, beta, phi, delta, gamma, c, q;
  };
  // The braces follow the order h, α, β, φ, δ, γ, c, q. The last case takes α from atan2(5.8,
  // 1.0), so the angle is not rounded to the 80.2° in its name, and its slope is steeper than φ,
  // which only cohesion lets stand.
  const Plane planes[] = {
      {"Coulomb, φ 30°, δ 20°, α 90°, β 0, γ 18, H 6 m", 6, 90, 0, 30, 20, 18, 0, 0},
      {"Back 75° through the fill, slope 10°, φ 36°, δ 18°, γ 15, H 10 m", 10, 75, 10, 36, 18, 15,
       0, 0},
      {"Cohesion and load, α 80°, β 15°, φ 30°, δ 10°, c 10 kPa, q 20 kPa, γ 18, H 5 m", 5, 80, 15,
       30, 10, 18, 10, 20},
      {"The defaults' fill: α 80.2°, β 15° > φ 12°, δ 3.96°, c 13 kPa, γ 18.1, H 5.6 m", 5.6,
       Degrees(std::atan2(5.8, 1.0)), 15, 12, 3.96, 18.1, 13, 0},
  };
  // Both columns are computed from the same inputs: Appendix L stands as the published value and
  // the trial wedge as ours. A change in Appendix L's functions therefore moves the reference too;
  // the rows of PublishedRows are what hold those to outside figures.
  for (const Plane& p : planes) {
    const AppendixLTerms t = AppendixLTermsOf(p.alpha, p.beta, p.phi, p.delta);
    add(p.example, "E(h), kN/m", "Appendix L's closed form [L]",
        ThrustAbove(t, FillLoad{p.gamma, p.c, p.q}, p.h), 3,
        TrialWedgeOf(p.h, p.alpha, p.beta, Ground{}, fill(p.gamma, p.phi, p.delta, p.c, p.q)).Ea);
  }
  {
    // The waterDepth of 4 m divides the fill into 18 above and 10 kN/m³ below. This is the 8 m
    // wall of SituationRows again, so both columns should come to 170.667.
    WedgeFill layered = fill(18, 30, 0, 0, 0);
    layered.gammaBelow = 10;
    layered.waterDepth = 4;
    const AppendixLTerms rankine = AppendixLTermsOf(90, 0, 30, 0);
    add("Water apart, vertical smooth back, level fill, H 8 m, water 4 m below the top, γ 18, "
        "γ′ 10, φ 30°",
        "E(h), kN/m", "Appendix L on the layered σ′v [L]",
        ThrustAbove(rankine, LayeredFill(18, 10, 4, 8, 0, 0), 8), 3,
        TrialWedgeOf(8, 90, 0, Ground{}, layered).Ea);
  }
  return rows;
}

// What the trial wedge's tests hold it against.
std::string TrialWedgeTestsTable() {
  // Only the two Culmann rows are computed when the document is written. The rows marked (test)
  // are fixed text, so a change of range or tolerance in those tests must be copied here by hand.
  Ground line;
  // A line load of 90 kN/m standing 5 m from the crest.
  line.lines = {{90, 5}};
  // Height 10 m and slope 10° are fixed inside; only the back angle and the load vary. Cohesion
  // and surcharge keep the defaults of WedgeFill, and gammaBelow is set so that both parts of the
  // fill weigh the same.
  const auto culmann = [&line](double alpha, bool loaded) {
    WedgeFill f;
    f.gamma = 15;
    f.gammaBelow = 15;
    f.phi = 36;
    f.delta = 18;
    return TrialWedgeOf(10, alpha, 10, loaded ? line : Ground{}, f).Ea;
  };
  return "| Case | Quantity | Held against | Ours |\n"
         "|---|---|---|---|\n"
         "| 160 seeded random plane surfaces: α 70…105°, β −10…φ−3°, φ 15…40°, c, q, water in two "
         "layers under level fill, θ 0…6° | Ea; z | Appendix L's closed form with the standard "
         "check's θ: within 1e-9; z within 0.5 % | (test) |\n"
         "| A four-segment surface with two strips and a line load, dry and with water | Ea | the "
         "largest of 40 000 planes computed apart (polygons clipped at the water): never below, "
         "within 1e-4 | (test) |\n"
         "| A berm and a slope with two strips and a line load, c 0 and 12 kPa | z | the "
         "centroid of dE/dy by differences of E(y) at 600 depths: within 0.5 % | (test) |\n"
         "| Strips and a line load on a broken surface | Ea | a strip over the whole surface is "
         "the uniform q; one beyond the wedge's reach changes nothing; a line load moving away "
         "lowers Ea until it leaves the wedge | (test) |\n"
         "| Textbook Culmann example: back 75°, slope 10°, φ 36°, δ 18°, γ 15, H 10 m | Ea, kN/m "
         "| a trial wedge over 40 000 planes computed apart: 306.28 | " +
         Fixed(culmann(75, false), 3) +
         " |\n"
         "| The same with 90 kN/m at 5 m from the crest | Ea, kN/m | the same, 349.43 | " +
         Fixed(culmann(75, true), 3) + " |\n";
}

// The defaults by both methods, in the standard's units.
std::string DefaultsTable() {
  // One default case feeds both methods, so the columns differ by method and not by input. A
  // change to a default in DesignCase therefore changes this table, and the document must be
  // written again.
  const DesignCase defaults;
  const CalcValues v = CalculateValues(defaults);
  const StandardCheck s = CheckStandard(defaults);
  std::string text = "| Quantity | Report | Standard check | Unit |\n|---|---|---|---|\n";
  // Every value the two methods share, as the standard check dialog sets
  // them side by side, then their verdicts.
  for (const StandardValueField& value : StandardValueFields()) {
    const ReportCounterpart& report = value.report;
    // Values that the report has no counterpart for carry a null member pointer. They must be
    // skipped before v.*report.member, which may not be applied to a null pointer.
    if (report.member != nullptr) {
      // The member access binds tighter than the product, so the report's value is read first and
      // then scaled. toStandardUnit brings it to the unit in the last column, and both numbers go
      // through ValueText to get the same format.
      text += "| " + std::string(report.symbol) + " | " +
              ValueText(v.*report.member * report.toStandardUnit) + " | " +
              ValueText(s.*value.member) + " | " + std::string(report.unit) + " |\n";
    }
  }
  const auto verdict = [](bool ok) { return std::string(ok ? "满足" : "不满足"); };
  const std::vector<VerdictState> states = VerdictStates({s, nullptr});
  // states and VerdictRules() run in the same order, so one index serves both. Rules without a
  // report member have no second verdict to stand beside and are left out.
  for (std::size_t i = 0; i < VerdictRules().size(); ++i) {
    const VerdictRule& rule = VerdictRules()[i];
    if (rule.report != nullptr) {
      text += "| " + std::string(rule.label) + " | " + verdict(v.*rule.report) + " | " +
              verdict(states[i] == VerdictState::kPass) + " |  |\n";
    }
  }
  return text;
}

// The wall's overall stability for the defaults, static and at intensity 8,
// with what the tests hold each figure against.
std::string WallOverallTable() {
  const OverallStability dry = CheckOverallStability(DesignCase{});
  // Differs from the dry case in the intensity alone, so the two rows show what the earthquake
  // takes off F.
  DesignCase shaken;
  shaken.standardCheck.seismicIntensity = 8;
  const OverallStability quake = CheckOverallStability(shaken);
  const auto circle = [](const OverallSituation& s) {
    return "(" + Fixed(s.xc, 3) + ", " + Fixed(s.yc, 3) + "), R " + Fixed(s.R, 3);
  };
  std::string text =
      "| Case | Quantity | Held against | Ours |\n"
      "|---|---|---|---|\n"
      "| Toe wall, φ = 0, c 20 kPa, γ 20, circle (1.2, 8), R 9 | F on the circle | the closed "
      "form c·R·L/M, within 0.1 % | (test) |\n"
      "| Toe wall: dry, water at four levels, a surcharge, kh 0.05 with water | F on the circle "
      "| a column-by-column Bishop sum, within 0.1 % | (test) |\n"
      "| Random circles through ACADS 1(a), 1(c) and a block on the crest with water and a "
      "strip | F by quadrature on the circle | the same circle in 10 000 slices, within "
      "0.05 % | (test) |\n"
      "| Nine seeded random walls: static, intensity 8 and 9, dry and wet, with and without "
      "a surcharge | minimum F of each situation | a brute force over centres h/4 and radii "
      "h/40 apart, then ten times finer around its best: never above it by 0.1 % | (test) |\n"
      "| The defaults at intensity 8, B3 800…2400 mm and φf 12…32° in steps | minimum F "
      "searched from the previous step's circles | the search afresh, within 0.1 % | "
      "(test) |\n";
  // The circle is printed beside F, so the document also changes when the search settles on
  // another circle with nearly the same F.
  text += "| The defaults, static | minimum F, on " + circle(dry.staticSituation) +
          " | as the random walls | " + Fixed(dry.staticSituation.F, 3) + " |\n";
  // seismic is dereferenced without a test, which relies on the intensity of 8 set above. Without
  // an earthquake in the case there would be nothing to read.
  text += "| The defaults, intensity 8 (kh " + Fixed(quake.seismic->kh, 3) + ") | minimum F, on " +
          circle(*quake.seismic) + " | as the random walls | " + Fixed(quake.seismic->F, 3) +
          " |\n";
  return text;
}

// The ACADS slope benchmarks: the minimum F of our search and F on the
// circle Slide reports, beside the referee's answer and Slide's simplified
// Bishop value.
std::string SlopeTable() {
  // Coordinates are in metres, from the toe side at the left to the crest at the right. The single
  // layer holds c′ 3, φ′ 19.6 and γ 20, and its empty line means that it goes on downwards without
  // end.
  SlopeModel a;
  a.surface = {{20, 25}, {30, 25}, {50, 35}, {70, 35}};
  a.layers = {{3, 19.6, 20, std::nullopt, {}}};
  SlopeModel c;
  c.surface = a.surface;
  // Each layer ends with the line along its underside, given from left to right. The layers run
  // from the top down, so a soil lies between the line before it and its own; the lowest has none.
  c.layers = {{0, 38, 19.5, std::nullopt, {{30, 25}, {40, 27}, {50, 29}, {54, 31}, {70, 31}}},
              {5.3, 23, 19.5, std::nullopt, {{30, 25}, {40, 27}, {52, 24}, {70, 24}}},
              {7.2, 20, 19.5, std::nullopt, {}}};
  const SlipSearchResult searchA = SearchCriticalCircle(a);
  const SlipSearchResult searchC = SearchCriticalCircle(c);
  // No search here: F is computed on the circle given by centre and radius. This keeps an error of
  // the Bishop sum apart from one of the search, since the rows above contain both.
  const CircleResult given = BishopOnCircle(c, {34.121, 43.254, 18.781});
  const auto circle = [](const SlipCircle& k) {
    return "(" + Fixed(k.xc, 3) + ", " + Fixed(k.yc, 3) + "), R " + Fixed(k.R, 3);
  };
  const auto row = [](const std::string& problem, const std::string& quantity,
                      const std::string& referee, double bishop, double ours) {
    // The difference is taken against Slide's Bishop value and not the referee's, because only the
    // former uses the same method. For 1(c) the two are 1.405 and 1.39.
    const double difference = (ours - bishop) / bishop * 100;
    return "| " + problem + " | " + quantity + " | " + referee + " | " + Fixed(bishop, 3) + " | " +
           Fixed(ours, 4) + " | " + (difference >= 0 ? "+" : "") + Fixed(difference, 2) + " % |\n";
  };
  std::string text =
      "| Problem | Quantity | Referee | Slide, Bishop | Ours | Ours − Bishop |\n"
      "|---|---|---|---|---|---|\n";
  text += row("1(a), one soil: c′ 3 kPa, φ′ 19.6°, γ 20",
              "minimum F; ours on " + circle(searchA.circle), "1.00", 0.987, searchA.F);
  text += row("1(c), three soils, the weak one under the toe",
              "minimum F; ours on " + circle(searchC.circle), "1.39", 1.405, searchC.F);
  // 1.405 serves a second time because Slide's minimum is its F on this very circle. There is no
  // referee's answer for a single circle, hence the dash.
  text +=
      row("1(c)", "F on Slide's critical circle (34.121, 43.254), R 18.781", "–", 1.405, given.F);
  return text;
}

// Joins the sections in the order of the page. --check compares the result byte for byte, so the
// text must depend on the code alone: no date, path or machine name may enter it, and a changed
// word here needs the document written again.
std::string Document() {
  std::string text =
      "# Verification of the standard check (规范复核)\n"
      "\n"
      "Written by `tests/core/verification_table.cpp`; the test `verification_document` fails\n"
      "when this file differs from what the program prints. Regenerate it with\n"
      "\n"
      "```sh\n"
      "cmake --build build/test --target verification_table\n"
      "build/test/tests/core/verification_table --write docs/verification.md\n"
      "```\n"
      "\n"
      "## Published examples\n"
      "\n"
      "Each example is computed with the check's own building blocks\n"
      "(`core/gb50007/standard_formulas.h`), the same functions the check of a design case\n"
      "calls. Published values are rounded as printed: a difference below half a unit\n"
      "of their last digit is that rounding. Difference = (ours − published) / published.\n"
      "\n"
      "Sources: clause and formula numbers are those of GB 50007-2011 (建筑地基基础设计规范):\n"
      "6.7.3-1 Ea = ψa·½γh²Ka; Appendix L (附录L) the coefficient Ka with Kq and η;\n"
      "6.7.5-1 sliding and 6.7.5-2 overturning of a gravity wall; 5.2.2 the base\n"
      "pressures, with 2N/(3a) once e > b/6; 5.2.1 the required bearing capacity.\n"
      "[T] a textbook or handbook worked example whose figures were supplied as published\n"
      "check values with the requirements of this check; the book and page were not\n"
      "recorded. [R] Rankine's closed form for a vertical smooth back under level fill,\n"
      "in every soil-mechanics textbook; the row's figure is the formula's value.\n"
      "\n"
      "| Example | Quantity | Source | Published or closed form | Ours | Difference |\n"
      "|---|---|---|---|---|---|\n";
  // Each table's heading is written just before its loop, since a Markdown table takes rows only
  // while no blank line comes between them.
  for (const Row& row : PublishedRows()) {
    text += RowText(row);
  }
  text +=
      "\n"
      "## Groundwater, earthquake and bearing capacity\n"
      "\n"
      "The situations beside the static one, through the same building blocks, in the\n"
      "same format. Water apart from the soil (水土分算, GB 50007-2011 9.3.3): the fill's\n"
      "weight as the profile's γe(y) in Appendix L, the water's thrust ½·γw·hw². The\n"
      "earthquake by the seismic angle θ of GB 50191-2012 25.2: Appendix L for φ − θ and δ + θ\n"
      "with the weight over cosθ, Mononobe–Okabe with kh = tanθ, kv = 0 for c = 0,\n"
      "q = 0. The bearing capacity by GB 50007-2011 5.2.4 and GB 50011-2010 4.2.3.\n"
      "Ea is E(h), without ψa. These sources take γw = 10 kN/m³; the check of a design\n"
      "case keeps 9.8. [W] a worked example of earth and water pressure computed apart;\n"
      "[M] a Mononobe–Okabe worked example; [F] worked examples of the corrected and\n"
      "seismic bearing capacity. As for [T], the figures were supplied as published\n"
      "check values with the requirements of this check; the book and page were not\n"
      "recorded.\n"
      "\n"
      "| Example | Quantity | Source | Published or closed form | Ours | Difference |\n"
      "|---|---|---|---|---|---|\n";
  for (const Row& row : SituationRows()) {
    text += RowText(row);
  }
  text +=
      "\n"
      "## Earth pressure by the trial wedge (试楔法)\n"
      "\n"
      "The trial wedge (`core/gb50007/trial_wedge.h`), which takes the ground as it is: a\n"
      "surface of segments, strip and line loads, a stable rock face. On a plane surface it\n"
      "must be Appendix L's closed form; against a rock face, the finite-fill formula of\n"
      "GB 50007-2011 6.7.3-2 (GB 50330-2013 6.2.8-1). Ea is E(h), without ψa. [X] a 2010\n"
      "exam whose figures were supplied with the requirements of this check; its answer\n"
      "249.85 kN/m is the formula's with ψa = 1.0. [K] the finite-fill formula's value,\n"
      "computed in this program. [L] Appendix L's closed form through the standard\n"
      "check's own building blocks.\n"
      "\n"
      "| Example | Quantity | Source | Published or closed form | Ours | Difference |\n"
      "|---|---|---|---|---|---|\n";
  for (const Row& row : TrialWedgeRows()) {
    text += RowText(row);
  }
  // The blank line ends the table above. Without it the heading of the next table would be read as
  // one more row.
  text += "\n";
  text += TrialWedgeTestsTable();
  text +=
      "\n"
      "## The built-in defaults, report and standard check\n"
      "\n"
      "The report's numbers as it prints them (three decimals cut off), lengths turned\n"
      "into metres; the standard check's by GB 50007-2011 from the same design case.\n"
      "\n";
  text += DefaultsTable();
  text +=
      "\n"
      "## Wall-body strength (墙身截面强度)\n"
      "\n"
      "Each example is computed with the building blocks of the wall-body check\n"
      "(`core/body/wall_body_formulas.h`, and `core/body/wall_body.h` for a whole section), in\n"
      "the same format as above. Plain concrete by GB 50010-2010 (混凝土结构设计规范)\n"
      "Appendix D: D.2.1 the eccentricity limit 0.9·y0′ and Nd ≤ φ·fcc·A′c with table\n"
      "D.2.1's φ, D.2.2 the crack check from 0.45·y0′. Stone masonry by GB 50003-2011\n"
      "(砌体结构设计规范): 3.2.3 γa, Appendix D.0.1 φ, 5.5.1 the shear under compression.\n"
      "[B] a published calculation book of a gravity wall, its chapter 墙身截面强度.\n"
      "[G] the table of GB 50003-2011 named in the row. [E] a published exam solution.\n"
      "As for [T], the figures were supplied as published check values with the\n"
      "requirements of this check; the book and page were not recorded.\n"
      "\n"
      "| Example | Quantity | Source | Published or closed form | Ours | Difference |\n"
      "|---|---|---|---|---|---|\n";
  for (const Row& row : WallBodyRows()) {
    text += RowText(row);
  }
  text +=
      "\n"
      "## Slope stability: the ACADS benchmarks\n"
      "\n"
      "The slip-circle engine (`core/slope/slip_circle.h`, simplified Bishop) on the ACADS\n"
      "soil slope benchmarks (Donald and Giam, 1989), as republished with their\n"
      "geometry in the Slide2 verification manual: the slope (20, 25)–(30, 25)–(50, 35)–\n"
      "(70, 35) m without water; in 1(c) soil 1 (c′ 0, φ′ 38°) lies above (30, 25)–(40, 27)–\n"
      "(50, 29)–(54, 31)–(70, 31), soil 2 (c′ 5.3 kPa, φ′ 23°) above (30, 25)–(40, 27)–\n"
      "(52, 24)–(70, 24), soil 3 (c′ 7.2 kPa, φ′ 20°) below, all γ 19.5 kN/m³. The\n"
      "referee's value is the benchmark's own answer; programs using the simplified\n"
      "Bishop method published 0.985–0.993 for 1(a). Ours is the minimum of the search\n"
      "over circles entering and leaving the surface within x 20…70, and F on the\n"
      "circle Slide reports as critical.\n"
      "\n";
  text += SlopeTable();
  text +=
      "\n"
      "## The wall's overall stability (整体稳定)\n"
      "\n"
      "The same engine on the wall's model (`core/slope/overall_stability.h`): the wall as a\n"
      "solid region, the fill behind it, the foundation soil everywhere else, the\n"
      "phreatic line and the surcharge; only circles whose sliding mass holds the whole\n"
      "wall count. GB 50007-2011 5.4.1 asks for F ≥ 1.2 (the field `Kglobal`); the\n"
      "earthquake adds kh = 0.25·Kh (GB 50330-2013 5.2.6, αw = Cz·Kh) at each slice's\n"
      "centroid, against `KglobalSeismic` (1.10 by default; the engineer sets it to the\n"
      "slope class's value). No published worked example of this model exists, so the\n"
      "figures are held against independent computations in\n"
      "`tests/core/overall_stability_test.cpp`: the closed form of a φ = 0 circle\n"
      "(F = c·R·L/M, M the mass's moment by integration), a column-by-column Bishop sum\n"
      "written apart from the engine, and brute-force searches on seeded random walls.\n"
      "The engine sums each circle by Gauss–Legendre quadrature on the mass's smooth\n"
      "pieces, without the bias of a finite number of slices; `tests/core/slip_circle_test.cpp`\n"
      "holds it against 10 000 slices.\n"
      "\n";
  text += WallOverallTable();
  return text;
}

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string, which never equals the document, so --check reports it as different.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes through a temporary file in the same folder, so a failure leaves the
// old document whole.
bool WriteFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    // The inner block closes the stream before the rename below, as some platforms refuse to
    // rename an open file. trunc drops what an earlier broken run may have left under this name.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // The text may still sit in the buffer after <<, so a full disk could go unnoticed; flushing
    // first makes the test of the stream below cover the real write.
    out.flush();
    if (!out) {
      std::cerr << "cannot write " << temporary << "\n";
      std::filesystem::remove(temporary);
      return false;
    }
  }
  std::error_code error;
  // Takes an existing document's place in one step. The overload with an error_code reports
  // failure through it instead of throwing.
  std::filesystem::rename(temporary, path, error);
  if (error) {
    // Printed before the clean-up, because remove reuses error and would overwrite the reason.
    std::cerr << "cannot replace " << path << ": " << error.message() << "\n";
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace

// Exit codes are 0 for done or equal, 1 for a failed write or a difference, and 2 for wrong
// arguments. The document is computed before the arguments are looked at, so each mode works on
// the same text.
int main(int argc, char** argv) {
  const std::string document = Document();
  if (argc == 1) {
    std::cout << document;
    return 0;
  }
  // argv[1] is taken as a mode only when a file name follows it. With any other count the mode
  // stays empty, matches neither branch and ends at the usage line.
  const std::string_view mode = argc == 3 ? argv[1] : "";
  if (mode == "--write") {
    return WriteFile(argv[2], document) ? 0 : 1;
  }
  if (mode == "--check") {
    // Every byte counts, so a copy whose line ends were converted to CRLF also differs, even with
    // the same figures.
    if (ReadFile(argv[2]) == document) {
      return 0;
    }
    std::cerr << argv[2] << " is not what the code computes; regenerate it with\n"
              << "  verification_table --write " << argv[2] << "\n";
    return 1;
  }
  std::cerr << "usage: verification_table [--write FILE | --check FILE]\n";
  return 2;
}
