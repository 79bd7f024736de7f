// The one contact test of the simulation, and the choice among a pin's four contacts.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lanivox {

// Depth by which two spheres overlap; 0 when they only touch or are apart.
float sphereOverlap(float ax, float ay, float az, float aRadius, float bx, float by, float bz,
                    float bRadius);

// Four spheres side by side: centres and radii, one lane each.
struct FourSpheres {
  alignas(16) float x[4];
  alignas(16) float y[4];
  alignas(16) float z[4];
  alignas(16) float r[4];
};

// Lane j of `depth` becomes sphereOverlap(a.x[j], a.y[j], a.z[j], a.r[j], bx, by, bz, bRadius),
// with the same bits; overlapsOfOne puts the single sphere first instead.
void overlapsWithOne(const FourSpheres& a, float bx, float by, float bz, float bRadius,
                     float depth[4]);
void overlapsOfOne(float ax, float ay, float az, float aRadius, const FourSpheres& b,
                   float depth[4]);

// The same, one lane at a time through sphereOverlap: what the vector code must equal.
void overlapsWithOneScalar(const FourSpheres& a, float bx, float by, float bz, float bRadius,
                           float depth[4]);
void overlapsOfOneScalar(float ax, float ay, float az, float aRadius, const FourSpheres& b,
                         float depth[4]);

#if defined(__SSE2__)
namespace detail {

// sphereOverlap lane by lane, from the differences of the centres. Every operation is the
// scalar code's, with the same operands in the same order: float differences, squares and
// sums, the sum converted to double for a correctly rounded square root, the depth in double
// rounded to float. Lanes apart on an axis by more than the reach, or not closer than the radii
// (a NaN too), give 0.
inline void overlapsFromDifferences(__m128 dx, __m128 dy, __m128 dz, __m128 sum, float depth[4]) {
  const __m128 reach = _mm_add_ps(sum, _mm_set1_ps(0.001f));
  const __m128 negReach = _mm_xor_ps(reach, _mm_set1_ps(-0.0f));
  __m128 apart = _mm_or_ps(_mm_cmpgt_ps(dx, reach), _mm_cmplt_ps(dx, negReach));
  apart = _mm_or_ps(apart, _mm_or_ps(_mm_cmpgt_ps(dy, reach), _mm_cmplt_ps(dy, negReach)));
  apart = _mm_or_ps(apart, _mm_or_ps(_mm_cmpgt_ps(dz, reach), _mm_cmplt_ps(dz, negReach)));
  const __m128 squares =
      _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
  const __m128d distLo = _mm_sqrt_pd(_mm_cvtps_pd(squares));
  const __m128d distHi = _mm_sqrt_pd(_mm_cvtps_pd(_mm_movehl_ps(squares, squares)));
  const __m128d sumLo = _mm_cvtps_pd(sum);
  const __m128d sumHi = _mm_cvtps_pd(_mm_movehl_ps(sum, sum));
  const __m128 closeLo = _mm_castpd_ps(_mm_cmplt_pd(distLo, sumLo));
  const __m128 closeHi = _mm_castpd_ps(_mm_cmplt_pd(distHi, sumHi));
  // The two double masks narrowed to four float lanes (lanes 0, 2 of each).
  const __m128 close = _mm_shuffle_ps(closeLo, closeHi, _MM_SHUFFLE(2, 0, 2, 0));
  const __m128 depthLo = _mm_cvtpd_ps(_mm_sub_pd(sumLo, distLo));
  const __m128 depthHi = _mm_cvtpd_ps(_mm_sub_pd(sumHi, distHi));
  const __m128 all = _mm_movelh_ps(depthLo, depthHi);
  _mm_storeu_ps(depth, _mm_and_ps(_mm_andnot_ps(apart, close), all));
}

}  // namespace detail

inline void overlapsWithOne(const FourSpheres& a, float bx, float by, float bz, float bRadius,
                            float depth[4]) {
  detail::overlapsFromDifferences(_mm_sub_ps(_mm_load_ps(a.x), _mm_set1_ps(bx)),
                                  _mm_sub_ps(_mm_load_ps(a.y), _mm_set1_ps(by)),
                                  _mm_sub_ps(_mm_load_ps(a.z), _mm_set1_ps(bz)),
                                  _mm_add_ps(_mm_load_ps(a.r), _mm_set1_ps(bRadius)), depth);
}

inline void overlapsOfOne(float ax, float ay, float az, float aRadius, const FourSpheres& b,
                          float depth[4]) {
  detail::overlapsFromDifferences(_mm_sub_ps(_mm_set1_ps(ax), _mm_load_ps(b.x)),
                                  _mm_sub_ps(_mm_set1_ps(ay), _mm_load_ps(b.y)),
                                  _mm_sub_ps(_mm_set1_ps(az), _mm_load_ps(b.z)),
                                  _mm_add_ps(_mm_set1_ps(aRadius), _mm_load_ps(b.r)), depth);
}
#else
inline void overlapsWithOne(const FourSpheres& a, float bx, float by, float bz, float bRadius,
                            float depth[4]) {
  overlapsWithOneScalar(a, bx, by, bz, bRadius, depth);
}

inline void overlapsOfOne(float ax, float ay, float az, float aRadius, const FourSpheres& b,
                          float depth[4]) {
  overlapsOfOneScalar(ax, ay, az, aRadius, b, depth);
}
#endif

// The sphere (1 to 4) to respond to: the deepest, a tie going to the lower; 0 when no depth is
// positive.
std::int16_t deepestSphere(float d1, float d2, float d3, float d4);

}  // namespace lanivox
