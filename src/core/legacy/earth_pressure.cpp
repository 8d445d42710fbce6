#include "core/legacy/earth_pressure.h"

#include <cmath>

#include "core/model/design_case.h"

namespace wallcheck::core {

// Each expression keeps the operand order of the formulas it was checked
// against; the printed digits depend on it.

double CalcEta(double c, double r, double hm) { return 2.0 * c / r / hm; }

double CalcKq(double alpha, double beta, double q, double r, double hm) {
  const double a = alpha * DEG2RAD;
  const double b = beta * DEG2RAD;
  double t = 2.0 * q / r / hm;
  t = std::sin(a) * t;
  t = std::cos(b) * t;
  return t / std::sin(a + b) + 1.0;
}

double CalcKa(double alpha, double beta, double psi, double delta, double Kq, double eta) {
  const double a = alpha * DEG2RAD;
  const double b = beta * DEG2RAD;
  const double p = psi * DEG2RAD;
  const double d = delta * DEG2RAD;
  const double w = a + b - p - d;

  // sin and cos are deterministic: taking each once gives the same digits.
  const double sinA = std::sin(a);
  const double sinAB = std::sin(a + b);
  const double sinW = std::sin(w);
  const double sinPsiMinusB = std::sin(p - b);
  const double sinPsiPlusD = std::sin(p + d);
  const double sinAMinusD = std::sin(a - d);
  const double cosP = std::cos(p);

  const double A = sinAB / sinA / sinA / sinW / sinW;
  const double T1 = (sinPsiMinusB * sinPsiPlusD + sinAMinusD * sinAB) * Kq;
  const double T2 = std::cos(w) * (cosP * (sinA * (2.0 * eta)));
  const double T3 = cosP * (sinA * eta) + sinPsiMinusB * (sinAB * Kq);
  const double T4 = cosP * (sinA * eta) + sinPsiPlusD * (sinAMinusD * Kq);
  const double R = -2.0 * std::sqrt(T3 * T4);
  return A * (T1 + T2 + R);
}

}  // namespace wallcheck::core
