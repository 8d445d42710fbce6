#pragma once

// The building blocks of the wall-body strength check (墙身截面强度): the
// material of one horizontal section of the wall, plain concrete by
// GB 50010-2010 (混凝土结构设计规范) Appendix D or stone masonry by
// GB 50003-2011 (砌体结构设计规范), each callable on its own so that a
// worked example can be held against it.
//
// Units. Lengths in m, areas in m², forces in kN (per metre run for a wall
// section: A = h·1 m), strengths and stresses in MPa as the codes print them.
// A strength enters a resistance through 1 MPa = 1000 kN/m² (kPa):
// R [kN] = f [MPa]·1000·A [m²].
//
// What the codes leave open, and how it is taken here:
// - Where the sections lie is the caller's choice (the base plane, the top of
//   the toe step); these functions check one section they are given.
// - H, the height of the crest above the section's centre: the wall is a
//   cantilever fixed at the section and free at the crest, so l0 = H0 = 2H
//   (GB 50010 D.1.3, GB 50003 5.1.3's note for a free top). The caller picks
//   the centre (for the inclined base plane, its mid-height).
// - Table D.2.1 of GB 50010 is read linearly between its columns l0/b = 4, 6,
//   …, 30; its first column "< 4" gives 1.00 below 4 (so φ steps from 1.00 to
//   0.98 at 4, as the table does); above 30 the table has no value and no φ
//   is given.
// - The masonry φ comes from Appendix D.0.1's formulas, not its rounded
//   table, for any β (the permissible height-thickness ratio of 6.1.1 is a
//   separate check, not made here). α (mortarAlpha) is the caller's by the
//   mortar: 0.0015 for M5 and above, 0.002 for M2.5, 0.009 for mortar of
//   strength 0.
namespace wallcheck::core::body {

inline constexpr double kKiloPascalPerMegaPascal = 1000;  // kN/m² per MPa

// Design value of a force of the basic combination, taken as loadFactor
// times the characteristic one and multiplied by the structural importance
// factor γ0 (GB 50010 3.3.2, GB 50330-2013 3.3.2): Sd = γ0·loadFactor·S.
// Every force of a section scales alike, so its eccentricity is unchanged.
double DesignForce(double characteristic, double gamma0, double loadFactor);

// --- Plain concrete, GB 50010-2010 Appendix D -------------------------------
// A rectangular section of thickness h (m) per metre run; y0′ = h/2, the
// distance from the centre to the more compressed face.

// fcc = 0.85·fc and fct = 0.55·ft (Appendix D): the design strengths of plain
// concrete from those of table 4.1.4, MPa.
inline constexpr double kPlainCompressionFactor = 0.85;
inline constexpr double kPlainTensionFactor = 0.55;

// The eccentricity limit of D.2.1, e ≤ 0.9·y0′ = 0.45·h, m.
double ConcreteEccentricityLimit(double h);

// D.2.2 applies from e ≥ 0.45·y0′ = 0.225·h, m: beyond it an unreinforced
// section may crack on its tension face.
double ConcreteCrackThreshold(double h);

// φ of table D.2.1 for the slenderness l0/h: 1.00 below 4, then 4 0.98,
// 6 0.96, 8 0.91, 10 0.86, 12 0.82, 14 0.77, 16 0.72, 18 0.68, 20 0.63,
// 22 0.59, 24 0.55, 26 0.51, 28 0.47, 30 0.44, linear between columns.
// NaN above 30 (the table ends: no φ, the section is not proven) and for NaN.
double ConcreteStabilityFactor(double slenderness);

// The compressed area of D.2.1 for a rectangle, A′c = (h − 2|e|)·1 m, m²
// per metre run, with the eccentricity e (m); not limited to 0 (negative
// when the resultant lies outside the section).
double ConcreteCompressedArea(double h, double e);

// D.2.1: Nd ≤ φ·fcc·A′c, the resistance in kN/m for φ, fc (MPa), h and e (m);
// 0 when the resultant lies on or outside a face (A′c ≤ 0).
double ConcreteCompressionResistance(double phi, double fc, double h, double e);

// The plastic factor of the section modulus (7.2.4) for a rectangle:
// γ = (0.7 + 120/h_mm)·γm, γm = 1.55, h_mm the thickness in mm taken as 400
// below 400 and as 1600 above 1600.
double ConcretePlasticFactor(double h);

// D.2.2 for a rectangle, the load that opens the tension face:
// Nd ≤ φ·γ·fct·h / (6|e|/h − 1), kN/m, for φ, ft (MPa), h and e (m);
// +infinity when 6|e|/h ≤ 1 (the whole section compressed: nothing cracks).
double ConcreteCrackResistance(double phi, double ft, double h, double e);

// --- Stone masonry, GB 50003-2011 -------------------------------------------
// f, fv are the design compressive and shear strengths (MPa) of tables
// 3.2.1-6/3.2.1-7 and 3.2.2, multiplied by γa where it applies.

// 5.1.5: e ≤ 0.6·y = 0.3·h, y = h/2 the distance from the centre to the
// compressed face, m.
double MasonryEccentricityLimit(double h);

// 3.2.3: γa = A + 0.7 for a section of area A < 0.3 m² (A in m²), else 1;
// multiplies f and fv.
double MasonryAreaFactor(double A);

// 5.1.2: β = γβ·H0/h with the material's factor γβ (1.5 for rough-dressed
// stone and rubble, 粗料石、毛石), the effective height H0 and the
// thickness h (m).
double MasonrySlenderness(double gammaBeta, double H0, double h);

// D.0.1-3: φ0 = 1/(1 + α·β²), the axial stability factor, α by the mortar.
double MasonryAxialFactor(double beta, double mortarAlpha);

// D.0.1: φ for the slenderness β and the eccentricity ratio e/h (|e|/h):
//   β ≤ 3:  φ = 1/(1 + 12·(e/h)²)                              (D.0.1-1)
//   β > 3:  φ = 1/(1 + 12·[e/h + √((1/φ0 − 1)/12)]²)            (D.0.1-2)
double MasonryInfluenceFactor(double beta, double eccentricityRatio, double mortarAlpha);

// 5.1.1: Nd ≤ φ·f·A, the resistance in kN for φ, f (MPa) and A (m²).
double MasonryCompressionResistance(double phi, double f, double A);

// 5.5.1, shear along a bed joint under compression:
//   Vd ≤ (fv + α·μ·σ0)·A
//   σ0 = Nd/A, MPa, the mean compression of the design normal force Nd (kN)
//        on the area A (m²), taken as at most 0.8·f and at least 0 (a section
//        without compression has no friction)
//   μ  = 0.23 − 0.065·σ0/f when loadFactor ≥ 1.35 (the permanent load's
//        factor 1.35 governs), else 0.26 − 0.082·σ0/f
//   α  = shearAlpha (0.64 for brick, 0.66 for concrete block with the
//        factor 1.35; 0.60 and 0.64 with 1.2)
// f and fv in MPa; the resistance in kN.
struct MasonryShear {
  double sigma0 = 0;      // MPa, as used (after the cap)
  double mu = 0;          // the shear-compression factor
  double resistance = 0;  // kN
};
MasonryShear MasonryShearOf(double Nd, double A, double f, double fv, double shearAlpha,
                            double loadFactor);

}  // namespace wallcheck::core::body
