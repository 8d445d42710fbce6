#include "core/legacy/earth_pressure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wallcheck::core {
namespace {

constexpr double kPi = 3.14159265358979323846;

// η = 2c/(γh): a round case by hand, and the defaults' value as the report
// prints it (η=0.241 with γ 19.234468 kN/m3 over h 5.6 m).
TEST(EarthPressure, CohesionTerm) {
  EXPECT_DOUBLE_EQ(CalcEta(10, 20, 5), 0.2);
  EXPECT_EQ(CalcEta(0, 20, 5), 0);
  EXPECT_NEAR(CalcEta(13.0, 19.234468, 5.6), 0.241382, 1e-6);
}

TEST(EarthPressure, SurfaceLoadFactor) {
  EXPECT_EQ(CalcKq(72.45242819, 15, 0, 19.234468, 5.6), 1.0);  // no load, exactly 1
  EXPECT_NEAR(CalcKq(72.45242819, 15, 10, 19.234468, 5.6), 1.171152, 1e-6);
}

// Independent checks against textbook values. The angle factor 3.14/180 puts
// every angle 0.05 % low, so the comparisons allow 0.3 %.
TEST(EarthPressure, RankineForAVerticalBackAndLevelFill) {
  for (double psi : {10.0, 20.0, 30.0, 35.0, 40.0}) {
    const double rankine = std::pow(std::tan((45.0 - psi / 2) * kPi / 180), 2);
    EXPECT_NEAR(CalcKa(90, 0, psi, 0, 1.0, 0), rankine, 0.003 * rankine) << "psi " << psi;
  }
}

TEST(EarthPressure, CoulombWithWallFriction) {
  // ψ = 30°, δ = 20°, vertical back, level fill: Ka = 0.2973.
  EXPECT_NEAR(CalcKa(90, 0, 30, 20, 1.0, 0), 0.2973, 0.003 * 0.2973);
}

}  // namespace
}  // namespace wallcheck::core
