#pragma once
// Double-precision vectors for reference solutions the float casts are checked against.
#include <cmath>

#include <LinearMath/btVector3.h>

namespace engine::detail::reference {

struct V {
    double x, y, z;
    V operator+(V o) const { return {x + o.x, y + o.y, z + o.z}; }
    V operator-(V o) const { return {x - o.x, y - o.y, z - o.z}; }
    V operator*(double s) const { return {x * s, y * s, z * s}; }
    double operator[](int k) const { return k == 0 ? x : k == 1 ? y : z; }
};
inline double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Len(V a) { return std::sqrt(Dot(a, a)); }
inline V Unit(V a) { return a * (1.0 / Len(a)); }
inline btVector3 Bt(V v) { return {btScalar(v.x), btScalar(v.y), btScalar(v.z)}; }
inline V FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// What a reference solution found along one cast.
struct Reference {
    bool startsInside = false;
    bool hit = false;
    bool grazing = false;  // passes so close that hit or miss is a matter of rounding
    double t = 0;
    V normal{0, 0, 0};
};

}  // namespace engine::detail::reference
