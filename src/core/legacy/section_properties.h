#pragma once

namespace wallcheck::core {

// The wall section is a hexagon; x runs from the front face of the toe towards
// the fill, z upward from the heel's bottom corner (the lowest point of the
// base). Corners: (0, H1), (0, H1+H2), (B1, H1+H2), (B1+B2, Hs),
// (B1+B2+B3, Hs), (Bs, 0), with Bs = B1+B2+B3+B4, Hs = H1+…+H5 and the height
// above the toe Hu = H3+H4+H5. All lengths in mm.

// Area in mm²: the rectangle Bs·Hs less the triangle under the inclined base,
// the trapezoid in front of the front face above the toe and the triangle
// behind the back face, subtracted in that order.
double SectionArea(double B1, double B2, double B3, double B4, double H1, double H2, double H3,
                   double H4, double H5);

// Centroid distance x0 from the front face of the toe, mm: first moment about
// x = 0 (the rectangle's less the cut-away pieces'), divided by the area.
double CentroidX(double B1, double B2, double B3, double B4, double H1, double H2, double H3,
                 double H4, double H5);

// Centroid height z above the heel's bottom corner, mm, built the same way.
double CentroidZ(double B1, double B2, double B3, double B4, double H1, double H2, double H3,
                 double H4, double H5);

}  // namespace wallcheck::core
