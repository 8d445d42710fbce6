#pragma once

namespace wallcheck::core {

// Coulomb's active earth pressure with cohesion and a uniform surface load.
// Angles are in degrees and turn into radians through DEG2RAD (3.14/180) before
// any sum or difference is formed.
//   α  inclination of the wall back      β  slope of the fill surface
//   ψ  internal friction angle          δ  friction angle fill / wall back
//   q  surface load, kN/m2              r  unit weight of the fill, kN/m3
//   c  cohesion, kPa                    hm wall height, m

// Cohesion term η = 2c / (r·hm).
double CalcEta(double c, double r, double hm);

// Surface-load factor Kq = 1 + (2q / (r·hm)) · sin α · cos β / sin(α + β);
// exactly 1 for q = 0.
double CalcKq(double alpha, double beta, double q, double r, double hm);

// Active earth pressure coefficient, not yet limited to zero:
//   Ka = sin(α+β) / (sin²α · sin²ω) · { Kq [sin(ψ−β) sin(ψ+δ) + sin(α−δ) sin(α+β)]
//        + 2η sin α cos ψ cos ω
//        − 2 √[(Kq sin(α+β) sin(ψ−β) + η sin α cos ψ)(Kq sin(α−δ) sin(ψ+δ) + η sin α cos ψ)] }
// with ω = α + β − ψ − δ. NaN when the root's argument is negative.
double CalcKa(double alpha, double beta, double psi, double delta, double Kq, double eta);

}  // namespace wallcheck::core
