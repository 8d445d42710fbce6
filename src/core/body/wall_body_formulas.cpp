/*
 * Computes eccentricity limits, stability factors and resistances for one wall section, in plain
 * concrete or stone masonry. The functions share only constants and keep no state; the caller
 * obtains phi first and passes it into the compression and cracking resistances. No force is
 * compared with a resistance here, so special results such as NaN or infinity must be handled by
 * the caller.
 */
#include "core/body/wall_body_formulas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

namespace wallcheck::core::body {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Table D.2.1 from its column l0/b = 4 on, in steps of 2.
constexpr double kFirstColumn = 4;
constexpr double kColumnStep = 2;
constexpr double kStability[] = {0.98, 0.96, 0.91, 0.86, 0.82, 0.77, 0.72,
                                 0.68, 0.63, 0.59, 0.55, 0.51, 0.47, 0.44};
// Derived from the table's length: 4 + 2·13 = 30, so the range check follows if entries are added
// at the end.
constexpr double kLastColumn = kFirstColumn + kColumnStep * (std::size(kStability) - 1);

}  // namespace

double DesignForce(double characteristic, double gamma0, double loadFactor) {
  return gamma0 * loadFactor * characteristic;
}

double ConcreteEccentricityLimit(double h) { return 0.9 * (h / 2); }

double ConcreteCrackThreshold(double h) { return 0.45 * (h / 2); }

double ConcreteStabilityFactor(double slenderness) {
  // NaN must be caught before the cast to an index below, since converting it to an integer is
  // undefined.
  if (std::isnan(slenderness) || slenderness > kLastColumn) {
    return kNaN;
  }
  if (slenderness < kFirstColumn) {
    return 1.0;
  }
  // The column at or left of the slenderness; the last column stands alone.
  const auto i = std::min(static_cast<std::size_t>((slenderness - kFirstColumn) / kColumnStep),
                          std::size(kStability) - 1);
  if (i + 1 == std::size(kStability)) {
    return kStability[i];
  }
  const double left = kFirstColumn + kColumnStep * static_cast<double>(i);
  // For slenderness 9, i = 2 and left = 8, giving 0.91 + (0.86 − 0.91)·1/2 = 0.885.
  return kStability[i] + (kStability[i + 1] - kStability[i]) * (slenderness - left) / kColumnStep;
}

double ConcreteCompressedArea(double h, double e) { return h - 2 * std::abs(e); }

double ConcreteCompressionResistance(double phi, double fc, double h, double e) {
  const double area = ConcreteCompressedArea(h, e);
  // Written as a negation so that a NaN area also gives zero resistance.
  if (!(area > 0)) {
    return 0;
  }
  return phi * (kPlainCompressionFactor * fc * kKiloPascalPerMegaPascal) * area;
}

double ConcretePlasticFactor(double h) {
  // The clamp bounds the result: 1.55 at 400 mm and thinner, about 1.20 at 1600 mm and thicker.
  const double millimetres = std::clamp(h * 1000, 400.0, 1600.0);
  return (0.7 + 120 / millimetres) * 1.55;
}

double ConcreteCrackResistance(double phi, double ft, double h, double e) {
  const double denominator = 6 * std::abs(e) / h - 1;
  if (!(denominator > 0)) {
    return kInf;
  }
  return phi * ConcretePlasticFactor(h) * (kPlainTensionFactor * ft * kKiloPascalPerMegaPascal) *
         h / denominator;
}

double MasonryEccentricityLimit(double h) { return 0.6 * (h / 2); }

double MasonryAreaFactor(double A) { return A < 0.3 ? A + 0.7 : 1.0; }

double MasonrySlenderness(double gammaBeta, double H0, double h) { return gammaBeta * H0 / h; }

double MasonryAxialFactor(double beta, double mortarAlpha) {
  return 1 / (1 + mortarAlpha * beta * beta);
}

double MasonryInfluenceFactor(double beta, double eccentricityRatio, double mortarAlpha) {
  const double ratio = std::abs(eccentricityRatio);
  if (beta <= 3) {
    return 1 / (1 + 12 * ratio * ratio);
  }
  const double phi0 = MasonryAxialFactor(beta, mortarAlpha);
  // The root acts as an added eccentricity ratio for slenderness; with ratio 0 the result reduces
  // to phi0.
  const double term = ratio + std::sqrt((1 / phi0 - 1) / 12);
  return 1 / (1 + 12 * term * term);
}

double MasonryCompressionResistance(double phi, double f, double A) {
  return phi * (f * kKiloPascalPerMegaPascal) * A;
}

MasonryShear MasonryShearOf(double Nd, double A, double f, double fv, double shearAlpha,
                            double loadFactor) {
  MasonryShear s;
  // Not std::clamp: its bounds must be ordered, and f is the caller's.
  s.sigma0 = std::max(0.0, std::min(Nd / A / kKiloPascalPerMegaPascal, 0.8 * f));
  // Uses the capped sigma0, so for positive f the ratio sigma0/f stays within 0 to 0.8 and mu
  // stays positive.
  s.mu = loadFactor >= 1.35 ? 0.23 - 0.065 * s.sigma0 / f : 0.26 - 0.082 * s.sigma0 / f;
  s.resistance = (fv + shearAlpha * s.mu * s.sigma0) * kKiloPascalPerMegaPascal * A;
  return s;
}

}  // namespace wallcheck::core::body
