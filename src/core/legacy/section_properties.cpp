#include "core/legacy/section_properties.h"

namespace wallcheck::core {

// The sums are formed left to right as written; the rounding of every printed
// digit depends on that order.

double SectionArea(double B1, double B2, double B3, double B4, double H1, double H2, double H3,
                   double H4, double H5) {
  const double Bs = B1 + B2 + B3 + B4;
  const double Hs = H1 + H2 + H3 + H4 + H5;
  const double Hu = H3 + H4 + H5;
  double area = Bs * Hs;
  area = area - 0.5 * Bs * H1;              // triangle under the base
  area = area - (B1 + B1 + B2) * 0.5 * Hu;  // trapezoid in front of the front face
  area = area - 0.5 * B4 * Hs;              // triangle behind the back face
  return area;
}

double CentroidX(double B1, double B2, double B3, double B4, double H1, double H2, double H3,
                 double H4, double H5) {
  const double Bs = B1 + B2 + B3 + B4;
  const double Hs = H1 + H2 + H3 + H4 + H5;
  const double Hu = H3 + H4 + H5;
  double moment = Bs * Hs * (Bs / 2);
  moment = moment - 0.5 * Bs * H1 / 3 * Bs;                         // base triangle at Bs/3
  moment = moment - Hu * B1 * B1 / 2;                               // rectangle B1 × Hu at B1/2
  moment = moment - 0.5 * B2 * Hu * (B2 / 3 + B1);                  // front triangle
  moment = moment - B4 * Hs / 2 * (B1 + B2 + B3 + 2.0 / 3.0 * B4);  // back triangle
  return moment / SectionArea(B1, B2, B3, B4, H1, H2, H3, H4, H5);
}

double CentroidZ(double B1, double B2, double B3, double B4, double H1, double H2, double H3,
                 double H4, double H5) {
  const double Bs = B1 + B2 + B3 + B4;
  const double Hs = H1 + H2 + H3 + H4 + H5;
  const double Hu = H3 + H4 + H5;
  double moment = Bs * Hs * (Hs / 2);
  moment = moment - 0.5 * Bs * H1 / 3 * H1;                    // base triangle at H1/3
  moment = moment - Hu * B1 * (H1 + H2 + Hu / 2);              // rectangle B1 × Hu
  moment = moment - 0.5 * B2 * Hu * (H1 + H2 + 2 * (Hu / 3));  // front triangle at 2/3 Hu
  moment = moment - B4 * Hs / 2 * ((Hs + Hs) / 3);             // back triangle at 2/3 Hs
  return moment / SectionArea(B1, B2, B3, B4, H1, H2, H3, H4, H5);
}

}  // namespace wallcheck::core
