#include "core/body/wall_body.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "core/body/wall_body_formulas.h"
#include "core/text/format_number.h"
#include "core/text/report_lines.h"

namespace wallcheck::core {
namespace {

using namespace body;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr WallBodyValueField kFields[] = {
    {"h", &WallBodyCheck::h},
    {"H", &WallBodyCheck::H},
    {"N", &WallBodyCheck::N},
    {"V", &WallBodyCheck::V},
    {"e", &WallBodyCheck::e},
    {"Nd", &WallBodyCheck::Nd},
    {"Vd", &WallBodyCheck::Vd},
    {"e_limit", &WallBodyCheck::eLimit},
    {"slenderness", &WallBodyCheck::slenderness},
    {"phi", &WallBodyCheck::phi},
    {"compression_resistance", &WallBodyCheck::compressionResistance},
    {"crack_threshold", &WallBodyCheck::crackThreshold},
    {"crack_resistance", &WallBodyCheck::crackResistance},
    {"shear_resistance", &WallBodyCheck::shearResistance},
    {"Ac", &WallBodyCheck::Ac},
    {"fcc", &WallBodyCheck::fcc},
    {"fct", &WallBodyCheck::fct},
    {"gamma_plastic", &WallBodyCheck::gammaPlastic},
    {"A", &WallBodyCheck::A},
    {"gamma_a", &WallBodyCheck::gammaA},
    {"fd", &WallBodyCheck::fd},
    {"fvd", &WallBodyCheck::fvd},
    {"phi0", &WallBodyCheck::phi0},
    {"sigma0", &WallBodyCheck::sigma0},
    {"mu", &WallBodyCheck::mu},
};

// A factor the engineer gives with more than three decimals (α = 0.0015), in
// its shortest exact form: cut off to three it would read as another value.
std::string Shortest(double value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

BodyVerdict VerdictOf(bool ok) { return ok ? BodyVerdict::kPass : BodyVerdict::kFail; }

bool IsMasonry(const WallBodyMaterial& m) { return m.wallMaterial == 1; }

// Why the section is outside the method, judged on the input alone; empty
// when it is not.
std::string InputOutsideMethod(const WallBodySection& s, const WallBodyMaterial& m) {
  const std::pair<const char*, double> values[] = {
      {"h", s.h},
      {"H", s.H},
      {"N", s.N},
      {"V", s.V},
      {"e", s.e},
      {"wallMaterial", m.wallMaterial},
      {"fc", m.fc},
      {"ft", m.ft},
      {"f", m.f},
      {"fv", m.fv},
      {"gammaBeta", m.gammaBeta},
      {"mortarAlpha", m.mortarAlpha},
      {"shearAlpha", m.shearAlpha},
      {"gamma0", m.gamma0},
      {"loadFactor", m.loadFactor},
  };
  for (const auto& [name, value] : values) {
    if (!std::isfinite(value)) {
      return Join({"输入值", name, "不是有限数"});
    }
  }
  if (m.wallMaterial != 0 && m.wallMaterial != 1) {
    return Join({"墙身材料wallMaterial=", FormatNumber(m.wallMaterial),
                 "既不是0(素混凝土)也不是1(石砌体)"});
  }
  if (!(s.h > 0)) {
    return Join({"截面厚度h=", FormatNumber(s.h), " m≤0"});
  }
  if (s.H < 0) {
    return Join({"墙顶低于截面中心(H=", FormatNumber(s.H), " m<0)"});
  }
  if (s.N < 0) {
    return Join({"截面受拉(N=", FormatNumber(s.N), " kN/m<0),受压截面的验算方法不适用"});
  }
  std::pair<const char*, double> positive[] = {
      {"gamma0", m.gamma0}, {"loadFactor", m.loadFactor}, {"fc", m.fc}, {"ft", m.ft}};
  if (IsMasonry(m)) {
    positive[2] = {"f", m.f};
    positive[3] = {"fv", m.fv};
  }
  for (const auto& [name, value] : positive) {
    if (!(value > 0)) {
      return Join({name, "=", FormatNumber(value), "≤0"});
    }
  }
  if (IsMasonry(m)) {
    if (!(m.gammaBeta > 0)) {
      return Join({"gammaBeta=", FormatNumber(m.gammaBeta), "≤0"});
    }
    for (const auto& [name, value] :
         {std::pair{"mortarAlpha", m.mortarAlpha}, std::pair{"shearAlpha", m.shearAlpha}}) {
      if (value < 0) {
        return Join({name, "=", FormatNumber(value), "<0"});
      }
    }
  }
  return {};
}

void CheckConcrete(const WallBodyMaterial& m, WallBodyCheck& r) {
  r.eLimit = ConcreteEccentricityLimit(r.h);
  r.eccentricity = VerdictOf(std::abs(r.e) <= r.eLimit);

  r.slenderness = 2 * r.H / r.h;
  r.phi = ConcreteStabilityFactor(r.slenderness);
  r.fcc = kPlainCompressionFactor * m.fc;
  r.fct = kPlainTensionFactor * m.ft;
  r.Ac = ConcreteCompressedArea(r.h, r.e);
  if (std::isnan(r.phi)) {
    r.compressionResistance = kNaN;
    r.compression = BodyVerdict::kNotProven;
  } else {
    r.compressionResistance = ConcreteCompressionResistance(r.phi, m.fc, r.h, r.e);
    r.compression = VerdictOf(r.Nd <= r.compressionResistance);
  }

  r.crackThreshold = ConcreteCrackThreshold(r.h);
  if (std::abs(r.e) >= r.crackThreshold) {
    r.gammaPlastic = ConcretePlasticFactor(r.h);
    if (std::isnan(r.phi)) {
      r.crackResistance = kNaN;
      r.crack = BodyVerdict::kNotProven;
    } else {
      r.crackResistance = ConcreteCrackResistance(r.phi, m.ft, r.h, r.e);
      r.crack = VerdictOf(r.Nd <= r.crackResistance);
    }
  }
}

void CheckMasonry(const WallBodyMaterial& m, WallBodyCheck& r) {
  r.A = r.h * 1.0;  // per metre run
  r.gammaA = MasonryAreaFactor(r.A);
  r.fd = r.gammaA * m.f;
  r.fvd = r.gammaA * m.fv;

  r.eLimit = MasonryEccentricityLimit(r.h);
  r.eccentricity = VerdictOf(std::abs(r.e) <= r.eLimit);

  r.slenderness = MasonrySlenderness(m.gammaBeta, 2 * r.H, r.h);
  r.phi0 = MasonryAxialFactor(r.slenderness, m.mortarAlpha);
  r.phi = MasonryInfluenceFactor(r.slenderness, std::abs(r.e) / r.h, m.mortarAlpha);
  // D.0.1 still gives a φ with the resultant outside; nothing there resists.
  const bool inside = r.h - 2 * std::abs(r.e) > 0;
  r.compressionResistance = inside ? MasonryCompressionResistance(r.phi, r.fd, r.A) : 0;
  r.compression = VerdictOf(r.Nd <= r.compressionResistance);

  const MasonryShear s = MasonryShearOf(r.Nd, r.A, r.fd, r.fvd, m.shearAlpha, m.loadFactor);
  r.sigma0 = s.sigma0;
  r.mu = s.mu;
  r.shearResistance = s.resistance;
  r.shear = VerdictOf(std::abs(r.Vd) <= r.shearResistance);
}

// The first working value that is not finite where it should be, when one
// is: finite input can still overflow.
const char* NotFinite(const WallBodyCheck& r) {
  const bool withPhi = r.material == BodyMaterialKind::kStoneMasonry || !std::isnan(r.phi);
  const bool withCrack = r.crack == BodyVerdict::kPass || r.crack == BodyVerdict::kFail;
  const std::pair<const char*, double> values[] = {
      {"Nd", r.Nd},
      {"Vd", r.Vd},
      {"l0/h", r.slenderness},
      {"φ", withPhi ? r.phi : 0},
      {"受压承载力", withPhi ? r.compressionResistance : 0},
      {"抗裂承载力", withCrack ? r.crackResistance : 0},
      {"受剪承载力", r.shearResistance},
      {"A'c", r.Ac},
      {"fcc", r.fcc},
      {"fct", r.fct},
      {"fd", r.fd},
      {"fvd", r.fvd},
      {"σ0", r.sigma0},
      {"μ", r.mu},
  };
  for (const auto& [name, value] : values) {
    if (!std::isfinite(value)) {
      return name;
    }
  }
  return nullptr;
}

bool OnTableColumn(double slenderness) { return slenderness < 4 || std::fmod(slenderness, 2) == 0; }

void WriteForces(const WallBodyMaterial& m, const WallBodyCheck& r, WorkingLines& out) {
  out.Line("h=", N{r.h}, " m(截面厚度),H=", N{r.H}, " m(墙顶至截面中心)\r\n");
  out.Line("N=", N{r.N}, " kN/m,V=", N{r.V}, " kN/m,e=", N{r.e}, " m(正值偏向墙前)\r\n");
  out.Line("Nd=γ0*γL*N=", N{m.gamma0}, "*", N{m.loadFactor}, "*", N{r.N}, "=", N{r.Nd},
           " kN/m(γL:基本组合与标准组合之比)\r\n");
  out.Line("Vd=γ0*γL*V=", N{m.gamma0}, "*", N{m.loadFactor}, "*", N{r.V}, "=", N{r.Vd},
           " kN/m\r\n");
}

void WriteCheckLine(WorkingLines& out, std::string_view left, double demand, double resistance,
                    BodyVerdict verdict, std::string_view what) {
  const bool ok = verdict == BodyVerdict::kPass;
  out.Line(left, N{demand}, ok ? "<=" : ">", N{resistance}, " kN/m,", what,
           BodyVerdictText(verdict), ".\r\n");
}

void WriteConcrete(const WallBodyMaterial& m, const WallBodyCheck& r, WorkingLines& out) {
  out.Line("墙身材料:素混凝土(GB 50010-2010附录D),fc=", N{m.fc}, " MPa,ft=", N{m.ft}, " MPa\r\n");
  WriteForces(m, r, out);
  out.Line("1.偏心距(D.2.1):y0'=h/2=", N{r.h / 2}, " m\r\n");
  out.Line("|e|=", N{std::abs(r.e)}, std::abs(r.e) <= r.eLimit ? " m<=" : " m>",
           "0.9y0'=", N{r.eLimit}, " m,偏心距", BodyVerdictText(r.eccentricity), ".\r\n");

  out.Line("2.受压承载力(D.2.1,D.1.3):\r\n");
  out.Line("l0=2H=", N{2 * r.H}, " m,l0/h=", N{r.slenderness}, "\r\n");
  if (std::isnan(r.phi)) {
    out.Line("l0/h>30,超出表D.2.1,无φ:受压承载力", BodyVerdictText(r.compression), ".\r\n");
  } else {
    out.Line("φ=", N{r.phi}, r.slenderness < 4 ? "(表D.2.1,l0/h<4)" : "(表D.2.1,线性插值)", "\r\n");
    out.Line("fcc=0.85*fc=", N{r.fcc}, " MPa\r\n");
    out.Line("A'c=(h-2|e|)*1m=", N{r.Ac}, " m2", r.Ac > 0 ? "" : "≤0,合力在截面以外", "\r\n");
    out.Line("φ*fcc*A'c=", N{r.compressionResistance}, " kN/m\r\n");
    WriteCheckLine(out, "Nd=", r.Nd, r.compressionResistance, r.compression, "受压承载力");
  }

  out.Line("3.抗裂(D.2.2):\r\n");
  if (r.crack == BodyVerdict::kNotChecked) {
    out.Line("|e|=", N{std::abs(r.e)}, " m<0.45y0'=", N{r.crackThreshold}, " m,不需验算.\r\n");
  } else {
    out.Line("|e|=", N{std::abs(r.e)}, " m>=0.45y0'=", N{r.crackThreshold}, " m\r\n");
    out.Line("γ=(0.7+120/h)*1.55=", N{r.gammaPlastic}, "(7.2.4,h以mm计,取400~1600)\r\n");
    out.Line("fct=0.55*ft=", N{r.fct}, " MPa\r\n");
    if (r.crack == BodyVerdict::kNotProven) {
      out.Line("无φ:抗裂", BodyVerdictText(r.crack), ".\r\n");
    } else {
      out.Line("φ*γ*fct*h/(6|e|/h-1)=", N{r.crackResistance}, " kN/m\r\n");
      WriteCheckLine(out, "Nd=", r.Nd, r.crackResistance, r.crack, "抗裂");
    }
  }
  out.Line("4.受剪:附录D无素混凝土受剪的规定,不作验算.\r\n");
}

void WriteMasonry(const WallBodyMaterial& m, const WallBodyCheck& r, WorkingLines& out) {
  out.Line("墙身材料:石砌体(GB 50003-2011),f=", N{m.f}, " MPa,fv=", N{m.fv}, " MPa\r\n");
  WriteForces(m, r, out);
  out.Line("A=h*1m=", N{r.A}, " m2\r\n");
  if (r.gammaA != 1) {
    out.Line("A<0.3 m2,γa=A+0.7=", N{r.gammaA}, "(3.2.3)\r\n");
  } else {
    out.Line("A>=0.3 m2,γa=1.000(3.2.3)\r\n");
  }
  out.Line("f'=γa*f=", N{r.fd}, " MPa,fv'=γa*fv=", N{r.fvd}, " MPa\r\n");
  out.Line("1.偏心距(5.1.5):|e|=", N{std::abs(r.e)}, std::abs(r.e) <= r.eLimit ? " m<=" : " m>",
           "0.6y=0.3h=", N{r.eLimit}, " m,偏心距", BodyVerdictText(r.eccentricity), ".\r\n");

  out.Line("2.受压承载力(5.1.1,5.1.2,附录D.0.1):\r\n");
  out.Line("H0=2H=", N{2 * r.H}, " m,β=γβ*H0/h=", N{m.gammaBeta}, "*", N{2 * r.H}, "/", N{r.h}, "=",
           N{r.slenderness}, "\r\n");
  out.Line("e/h=", N{std::abs(r.e) / r.h}, "\r\n");
  if (r.slenderness <= 3) {
    out.Line("β<=3:φ=1/(1+12*(e/h)^2)=", N{r.phi}, "\r\n");
  } else {
    out.Line("φ0=1/(1+α*β^2)=", N{r.phi0}, "(α=", std::string_view(Shortest(m.mortarAlpha)),
             ")\r\n");
    out.Line("φ=1/(1+12*(e/h+sqrt((1/φ0-1)/12))^2)=", N{r.phi}, "\r\n");
  }
  if (r.h - 2 * std::abs(r.e) > 0) {
    out.Line("φ*f'*A=", N{r.compressionResistance}, " kN/m\r\n");
  } else {
    out.Line("合力在截面以外,受压承载力取0\r\n");
  }
  WriteCheckLine(out, "Nd=", r.Nd, r.compressionResistance, r.compression, "受压承载力");

  out.Line("3.受剪承载力(5.5.1):\r\n");
  out.Line("σ0=Nd/A=", N{r.sigma0}, " MPa", r.sigma0 == 0.8 * r.fd ? "(取0.8f')" : "(<=0.8f')",
           "\r\n");
  out.Line(m.loadFactor >= 1.35 ? "μ=0.23-0.065*σ0/f'=" : "μ=0.26-0.082*σ0/f'=", N{r.mu}, "(γL",
           m.loadFactor >= 1.35 ? ">=" : "<", "1.35)\r\n");
  out.Line("(fv'+α*μ*σ0)*A=", N{r.shearResistance}, " kN/m(α=", N{m.shearAlpha}, ")\r\n");
  WriteCheckLine(out, "|Vd|=", std::abs(r.Vd), r.shearResistance, r.shear, "受剪承载力");
}

}  // namespace

std::vector<std::string> WallBodyNotes(const WallBodyCheck& r, const WallBodyMaterial& m) {
  std::vector<std::string> notes;
  if (!r.applicable) {
    return notes;
  }
  if (r.material == BodyMaterialKind::kPlainConcrete) {
    notes.push_back("l0=2H(墙身按上端自由的悬臂,D.1.3),H取墙顶至截面中心的高度。");
    if (std::isnan(r.phi)) {
      notes.push_back(Join({"l0/h=", FormatNumber(r.slenderness),
                            ">30,超出表D.2.1:无稳定系数φ,受压承载力无法验证,按不满足计。"}));
    } else if (!OnTableColumn(r.slenderness)) {
      notes.push_back("φ按表D.2.1相邻两列线性插值。");
    }
    if (!(r.Ac > 0)) {
      notes.push_back("合力作用点不在截面以内(h-2|e|≤0):受压承载力取0。");
    }
    notes.push_back("附录D无素混凝土受剪的规定,不作受剪验算。");
    return notes;
  }
  notes.push_back("H0=2H(上端自由,5.1.3注),H取墙顶至截面中心的高度。");
  notes.push_back(Join({"φ按附录D.0.1的公式计算(不查表),砂浆系数α=", Shortest(m.mortarAlpha),
                        "由使用者按砂浆强度等级给定。"}));
  if (r.gammaA != 1) {
    notes.push_back(Join({"截面面积A=", FormatNumber(r.A),
                          " m2<0.3 m2,f与fv乘以γa=A+0.7=", FormatNumber(r.gammaA), "(3.2.3)。"}));
  }
  if (!(r.h - 2 * std::abs(r.e) > 0)) {
    notes.push_back("合力作用点不在截面以内(h-2|e|≤0):受压承载力取0。");
  }
  notes.push_back(Join({"受剪修正系数α=", FormatNumber(m.shearAlpha),
                        "由使用者给定(5.5.1只列出砖与混凝土砌块的值)。"}));
  return notes;
}

bool WallBodyCheck::AllPass() const {
  if (!applicable) {
    return false;
  }
  for (BodyVerdict verdict : {eccentricity, compression, crack, shear}) {
    if (verdict != BodyVerdict::kPass && verdict != BodyVerdict::kNotChecked) {
      return false;
    }
  }
  return true;
}

std::span<const WallBodyValueField> WallBodyValueFields() { return kFields; }

std::string_view BodyVerdictText(BodyVerdict verdict) {
  switch (verdict) {
    case BodyVerdict::kNotChecked:
      return "不验算";
    case BodyVerdict::kPass:
      return "满足";
    case BodyVerdict::kFail:
      return "不满足";
    case BodyVerdict::kNotProven:
      return "无法验证";
  }
  return "";
}

WallBodyCheck CheckWallBody(const WallBodySection& section, const WallBodyMaterial& material,
                            std::string* text) {
  WallBodyCheck result;
  WorkingLines out(text);
  std::string reason = InputOutsideMethod(section, material);
  if (reason.empty()) {
    WallBodyCheck& r = result;
    r.material =
        IsMasonry(material) ? BodyMaterialKind::kStoneMasonry : BodyMaterialKind::kPlainConcrete;
    r.h = section.h;
    r.H = section.H;
    r.N = section.N;
    r.V = section.V;
    r.e = section.e;
    r.Nd = DesignForce(r.N, material.gamma0, material.loadFactor);
    r.Vd = DesignForce(r.V, material.gamma0, material.loadFactor);
    if (r.material == BodyMaterialKind::kStoneMasonry) {
      CheckMasonry(material, r);
    } else {
      CheckConcrete(material, r);
    }
    if (const char* name = NotFinite(r); name != nullptr) {
      reason = Join({"计算值", name, "不是有限数(输入超出可计算的范围)"});
    }
  }
  if (!reason.empty()) {
    // Nothing computed before the reason was found is kept.
    result = WallBodyCheck{};
    result.reason = std::move(reason);
    out.Line("不适用:", std::string_view(result.reason), "\r\n");
    return result;
  }
  result.applicable = true;
  if (text == nullptr) {
    return result;  // the working formats α whole, which a values-only run must not pay for
  }
  if (result.material == BodyMaterialKind::kStoneMasonry) {
    WriteMasonry(material, result, out);
  } else {
    WriteConcrete(material, result, out);
  }
  return result;
}

}  // namespace wallcheck::core
