#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The wall-body strength check (墙身截面强度) of one horizontal section of a
// gravity wall, per metre run: plain concrete by GB 50010-2010 Appendix D or
// stone masonry by GB 50003-2011. The building blocks, their formulas, their
// units and the choices the codes leave open are in core/wall_body_formulas.h.
//
// The caller gives the section: its thickness h, the height H of the crest
// above its centre, and the characteristic forces on it from the wall above
// (N normal, V tangential, e the resultant's offset from the centre, positive
// towards the front). Design forces Nd = γ0·loadFactor·N, Vd = γ0·loadFactor·V;
// the limits, h − 2e and the ratios take |e|, the shear |Vd|.
//
// Plain concrete, y0′ = h/2, fcc = 0.85·fc, fct = 0.55·ft:
//   eccentricity  |e| ≤ 0.9·y0′                                     (D.2.1)
//   compression   Nd ≤ φ·fcc·(h − 2|e|)·1 m, φ of table D.2.1 by l0/h,
//                 l0 = 2H (D.1.3); 0 when the resultant is outside   (D.2.1)
//   crack         when |e| ≥ 0.45·y0′: Nd ≤ φ·γ·fct·h/(6|e|/h − 1),
//                 γ = (0.7 + 120/h_mm)·1.55, h_mm in 400…1600         (D.2.2, 7.2.4)
//   shear         Appendix D has no rule: not checked.
// Stone masonry, A = h·1 m, f and fv times γa = A + 0.7 when A < 0.3 m²:
//   eccentricity  |e| ≤ 0.6·y = 0.3·h                                  (5.1.5)
//   compression   Nd ≤ φ·f·A, β = gammaBeta·2H/h, φ of D.0.1's formulas;
//                 0 when the resultant is on or outside a face         (5.1.1)
//   shear         |Vd| ≤ (fv + shearAlpha·μ·σ0)·A                      (5.5.1)
//
// A failing eccentricity does not stop the other checks. Where table D.2.1
// has no φ (l0/h > 30) the compression and crack checks have no verdict: the
// section is not proven, and does not pass.
//
// Not applicable, with the reason, nothing computed: an input that is not
// finite; h ≤ 0; H < 0; N < 0 (a section in tension: both methods are for a
// compressed section); wallMaterial neither 0 nor 1; gamma0 or loadFactor ≤ 0;
// for concrete fc or ft ≤ 0; for masonry f, fv or gammaBeta ≤ 0, mortarAlpha
// or shearAlpha < 0; a working value that overflows.
namespace wallcheck::core {

// The material and the factors, as the engineer accepts them. Strengths are
// design values in MPa.
struct WallBodyMaterial {
  double wallMaterial = 0;      // 0 plain concrete, 1 stone masonry
  double fc = 9.6;              // MPa, concrete compressive strength (C20)
  double ft = 1.10;             // MPa, concrete tensile strength (C20)
  double f = 0.61;              // MPa, masonry compressive strength
  double fv = 0.16;             // MPa, masonry shear strength
  double gammaBeta = 1.5;       // γβ of 5.1.2 (1.5 for 粗料石、毛石)
  double mortarAlpha = 0.0015;  // α of D.0.1 (0.0015 ≥ M5, 0.002 M2.5, 0.009 strength 0)
  double shearAlpha = 0.64;     // α of 5.5.1
  double gamma0 = 1.0;          // structural importance factor
  double loadFactor = 1.35;     // design / characteristic forces of the basic combination
};

// One section and the characteristic forces on it from the wall above.
struct WallBodySection {
  double h = 0;  // m, thickness, from the front face to the back face
  double H = 0;  // m, height of the crest above the section's centre
  double N = 0;  // kN/m, normal force
  double V = 0;  // kN/m, tangential force
  double e = 0;  // m, offset of the resultant from the centre, positive towards the front
};

enum class BodyMaterialKind {
  kPlainConcrete,
  kStoneMasonry,
};

enum class BodyVerdict {
  kNotChecked,  // the check does not apply (crack below its threshold, shear of concrete)
  kPass,
  kFail,
  kNotProven,  // no φ for the slenderness: no verdict, and the section does not pass
};

struct WallBodyCheck {
  bool applicable = false;
  std::string reason;  // why not, when not applicable (nothing further is computed)
  BodyMaterialKind material = BodyMaterialKind::kPlainConcrete;

  double h = 0;   // m
  double H = 0;   // m
  double N = 0;   // kN/m
  double V = 0;   // kN/m
  double e = 0;   // m, positive towards the front
  double Nd = 0;  // kN/m, γ0·loadFactor·N
  double Vd = 0;  // kN/m, γ0·loadFactor·V

  double eLimit = 0;  // m, 0.9·y0′ (concrete) or 0.6·y (masonry)
  BodyVerdict eccentricity = BodyVerdict::kNotChecked;

  double slenderness = 0;            // l0/h (concrete) or β (masonry)
  double phi = 0;                    // NaN when table D.2.1 has no value
  double compressionResistance = 0;  // kN/m; NaN without φ
  BodyVerdict compression = BodyVerdict::kNotChecked;

  double crackThreshold = 0;   // m, 0.45·y0′; concrete only
  double crackResistance = 0;  // kN/m; computed when |e| ≥ crackThreshold, NaN without φ
  BodyVerdict crack = BodyVerdict::kNotChecked;

  double shearResistance = 0;  // kN/m; masonry only
  BodyVerdict shear = BodyVerdict::kNotChecked;

  // Plain concrete.
  double Ac = 0;            // m² per metre run, h − 2|e|, negative when the resultant is outside
  double fcc = 0;           // MPa, 0.85·fc
  double fct = 0;           // MPa, 0.55·ft
  double gammaPlastic = 0;  // γ of 7.2.4, computed with the crack check

  // Stone masonry.
  double A = 0;       // m² per metre run, h·1 m
  double gammaA = 0;  // γa of 3.2.3
  double fd = 0;      // MPa, γa·f
  double fvd = 0;     // MPa, γa·fv
  double phi0 = 0;    // φ0 of D.0.1-3
  double sigma0 = 0;  // MPa, Nd/A capped at 0.8·fd
  double mu = 0;      // μ of 5.5.1

  bool AllPass() const;
};

// A result value by its name, for the json output.
struct WallBodyValueField {
  std::string_view name;
  double WallBodyCheck::*member;
};

// The values of one section's json object, in its order.
std::span<const WallBodyValueField> WallBodyValueFields();

// 满足, 不满足, 不验算 or 无法验证 (the working's words for a verdict).
std::string_view BodyVerdictText(BodyVerdict verdict);

// What the reader must know of a checked section (the codes' open choices
// that touched it, a resultant outside, no φ), one sentence each, Chinese;
// none for a section outside the method (its reason says why). Built on
// request, so that a values-only check allocates nothing.
std::vector<std::string> WallBodyNotes(const WallBodyCheck& r, const WallBodyMaterial& m);

// The check of one section. With `text` not null, appends the step-by-step
// working in the report's style (three decimals cut off, CR LF, each formula
// with its clause); the caller writes the heading that names the section.
WallBodyCheck CheckWallBody(const WallBodySection& section, const WallBodyMaterial& material,
                            std::string* text = nullptr);

}  // namespace wallcheck::core
