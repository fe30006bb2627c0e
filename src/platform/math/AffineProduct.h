#pragma once
// The top three rows of a * b, for pose matrices kept as 4x3 (their bottom row 0 0 0 1 left out).
// SSE lanes do per column what glm's 4x3-by-4x4 product does per element, in the same order, so
// the result is the same to the bit in about a third of the instructions: world poses are
// composed this way on every refresh.
#include <emmintrin.h>

#include <glm/glm.hpp>

namespace engine {

namespace detail {
// Columns of a, the fourth lane cleared (it holds the next column's first value).
struct AffineColumns {
    __m128 c0, c1, c2, c3;
};
[[gnu::always_inline]] inline AffineColumns LoadAffine(const glm::mat4x3& a) {
    const float* in = &a[0][0];
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    return {_mm_and_ps(_mm_loadu_ps(in), xyz), _mm_and_ps(_mm_loadu_ps(in + 3), xyz),
            _mm_and_ps(_mm_loadu_ps(in + 6), xyz),
            _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(in + 9)), _mm_load_ss(in + 11))};
}
// The top three rows of a * c, in lanes 0..2.
[[gnu::always_inline]] inline __m128 AffineTimes(const AffineColumns& a, const glm::vec4& c) {
    const __m128 sum = _mm_add_ps(_mm_mul_ps(a.c0, _mm_set1_ps(c.x)), _mm_mul_ps(a.c1, _mm_set1_ps(c.y)));
    return _mm_add_ps(_mm_add_ps(sum, _mm_mul_ps(a.c2, _mm_set1_ps(c.z))), _mm_mul_ps(a.c3, _mm_set1_ps(c.w)));
}
}  // namespace detail

[[gnu::always_inline]] inline glm::mat4x3 AffineProduct(const glm::mat4x3& a, const glm::mat4& b) {
    static_assert(sizeof(glm::mat4x3) == 12 * sizeof(float) && sizeof(glm::mat4) == 16 * sizeof(float));
    const detail::AffineColumns columns = detail::LoadAffine(a);
    glm::mat4x3 out;
    float* o = &out[0][0];
    // Each store's fourth lane lands on the next column's first value, written after it.
    _mm_storeu_ps(o, detail::AffineTimes(columns, b[0]));
    _mm_storeu_ps(o + 3, detail::AffineTimes(columns, b[1]));
    _mm_storeu_ps(o + 6, detail::AffineTimes(columns, b[2]));
    const __m128 last = detail::AffineTimes(columns, b[3]);
    _mm_storel_pi(reinterpret_cast<__m64*>(o + 9), last);
    _mm_store_ss(o + 11, _mm_movehl_ps(last, last));
    return out;
}

// One column of AffineProduct: the top three rows of a * (c, w), the same to the bit as the
// matching column of a product whose right side holds that column.
[[gnu::always_inline]] inline glm::vec3 AffineColumn(const glm::mat4x3& a, glm::vec3 c, float w) {
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, detail::AffineTimes(detail::LoadAffine(a), glm::vec4(c, w)));
    return {lanes[0], lanes[1], lanes[2]};
}

}  // namespace engine
