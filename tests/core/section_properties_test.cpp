/*
 * Checks a wall section's area and centroid in two ways, against worked numbers and against the
 * shoelace formula. Area, X and Z unpack a Section in the argument order of the functions under
 * test, so a case is one brace list in that order. Shoelace builds the outline from the same nine
 * sizes and shares no code with those functions.
 */
#include "core/legacy/section_properties.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/model/design_case.h"

namespace wallcheck::core {
namespace {

struct Section {
  double B1, B2, B3, B4, H1, H2, H3, H4, H5;
};

double Area(const Section& s) {
  return SectionArea(s.B1, s.B2, s.B3, s.B4, s.H1, s.H2, s.H3, s.H4, s.H5);
}
double X(const Section& s) {
  return CentroidX(s.B1, s.B2, s.B3, s.B4, s.H1, s.H2, s.H3, s.H4, s.H5);
}
double Z(const Section& s) {
  return CentroidZ(s.B1, s.B2, s.B3, s.B4, s.H1, s.H2, s.H3, s.H4, s.H5);
}

TEST(SectionProperties, WorkedSections) {
  const struct {
    const char* name;
    Section section;
    double area, x0, z;
  } cases[] = {
      {"defaults", {400, 1500, 1500, 1000, 600, 600, 600, 3800, 200}, 16010000, 2432.334, 2584.052},
      {"rectangle", {0, 0, 1000, 0, 0, 0, 1000, 2000, 500}, 3500000, 500, 1750},
      {"flat base", {400, 1500, 1500, 1000, 0, 600, 600, 3800, 200}, 14990000, 2420.925, 2167.356},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Area(c.section), c.area) << c.name;
    // The expected centroids are given to three decimals, so half a unit of the last one is
    // allowed.
    EXPECT_NEAR(X(c.section), c.x0, 0.0005) << c.name;
    EXPECT_NEAR(Z(c.section), c.z, 0.0005) << c.name;
  }
}

TEST(SectionProperties, NoWidthGivesNoArea) {
  const Section s{0, 0, 0, 0, 600, 600, 600, 3800, 200};
  EXPECT_EQ(Area(s), 0);
  // NaN equals nothing, itself included, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(X(s)));
  EXPECT_TRUE(std::isnan(Z(s)));
}

// Area and centroid of the hexagon by the shoelace formula over its corners.
struct Polygon {
  double area, x, z;
};

Polygon Shoelace(const Section& s) {
  const double Hs = s.H1 + s.H2 + s.H3 + s.H4 + s.H5;
  // Here z runs upward from the back end of the base, with the front end H1 higher. The
  // counterclockwise order makes the area positive, which the relative tolerances of the
  // comparison need.
  const std::array<std::array<double, 2>, 6> corners = {{
      {0, s.H1},
      {s.B1 + s.B2 + s.B3 + s.B4, 0},
      {s.B1 + s.B2 + s.B3, Hs},
      {s.B1 + s.B2, Hs},
      {s.B1, s.H1 + s.H2},
      {0, s.H1 + s.H2},
  }};
  double twiceArea = 0, mx = 0, mz = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto& [x1, z1] = corners[i];
    const auto& [x2, z2] = corners[(i + 1) % corners.size()];
    // Corners that coincide when a size is zero add nothing. The rectangle of 1000 by 3500 gets
    // 3500000 from each of two edges, so twiceArea is 7000000.
    const double cross = x1 * z2 - x2 * z1;
    twiceArea += cross;
    mx += (x1 + x2) * cross;
    mz += (z1 + z2) * cross;
  }
  // The centroid divides by six times the area, which is 3 * twiceArea.
  return {twiceArea / 2, mx / (3 * twiceArea), mz / (3 * twiceArea)};
}

TEST(SectionProperties, AgreeWithThePolygonOfTheCorners) {
  const Section sections[] = {
      {400, 1500, 1500, 1000, 600, 600, 600, 3800, 200},
      {0, 0, 1000, 0, 0, 0, 1000, 2000, 500},
      {250, 800, 600, 1200, 300, 450, 0, 5000, 750},
      {1000, 100, 2500, 50, 900, 200, 1200, 2000, 10},
      {10, 3000, 300, 2000, 50, 50, 50, 7000, 1500},
  };
  for (const Section& s : sections) {
    const Polygon p = Shoelace(s);
    EXPECT_NEAR(Area(s), p.area, 1e-9 * p.area);
    EXPECT_NEAR(X(s), p.x, 1e-9 * p.x);
    EXPECT_NEAR(Z(s), p.z, 1e-9 * p.z);
  }
}

}  // namespace
}  // namespace wallcheck::core
