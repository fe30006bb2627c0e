#pragma once
// The top three rows of a * b, for pose matrices kept as 4x3 (their bottom row 0 0 0 1 left out).
// SSE lanes do per column what glm's 4x3-by-4x4 product does per element, in the same order, so
// the result is the same to the bit in about a third of the instructions: world poses are
// composed this way on every refresh.
#include <emmintrin.h>

#include <glm/glm.hpp>

namespace engine {

[[gnu::always_inline]] inline glm::mat4x3 AffineProduct(const glm::mat4x3& a, const glm::mat4& b) {
    static_assert(sizeof(glm::mat4x3) == 12 * sizeof(float) && sizeof(glm::mat4) == 16 * sizeof(float));
    const float* in = &a[0][0];
    // Columns of a, the fourth lane cleared (it holds the next column's first value).
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 a0 = _mm_and_ps(_mm_loadu_ps(in), xyz);
    const __m128 a1 = _mm_and_ps(_mm_loadu_ps(in + 3), xyz);
    const __m128 a2 = _mm_and_ps(_mm_loadu_ps(in + 6), xyz);
    const __m128 a3 = _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(in + 9)),
                                    _mm_load_ss(in + 11));
    auto column = [&](const glm::vec4& c) {
        const __m128 sum = _mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(c.x)), _mm_mul_ps(a1, _mm_set1_ps(c.y)));
        return _mm_add_ps(_mm_add_ps(sum, _mm_mul_ps(a2, _mm_set1_ps(c.z))), _mm_mul_ps(a3, _mm_set1_ps(c.w)));
    };
    glm::mat4x3 out;
    float* o = &out[0][0];
    // Each store's fourth lane lands on the next column's first value, written after it.
    _mm_storeu_ps(o, column(b[0]));
    _mm_storeu_ps(o + 3, column(b[1]));
    _mm_storeu_ps(o + 6, column(b[2]));
    const __m128 last = column(b[3]);
    _mm_storel_pi(reinterpret_cast<__m64*>(o + 9), last);
    _mm_store_ss(o + 11, _mm_movehl_ps(last, last));
    return out;
}

}  // namespace engine
