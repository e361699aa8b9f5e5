#ifndef IM_UtilPixel_h
#define IM_UtilPixel_h

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

// The per-value conversions of the image engine, in one place, so that a
// constant quantised by one operation and a pixel converted by another give
// the same level. Every kernel uses these helpers instead of its own
// arithmetic.
//
// Integer levels read as floats through the level tables: level i of an
// 8-bit sample is i / 255, of a 16-bit sample i / 65535 (single precision,
// the top level exactly 1.0). Floats become levels by v * scale + 0.5
// truncated, with 0 for v <= 0 and for NaN, and the top level from the
// threshold nearest to (scale - 0.5) / scale on. The product and the sum
// are computed in double precision, where they are exact: in single
// precision a value just below a half-way point (0.9980392 * 255 =
// 254.49999) would round up to it and give the level above.

// A table of the float value of every level of an integer sample.
template <int LEVELS>
struct IM_LevelTable
{
    constexpr IM_LevelTable() : myValue()
    {
        for (int i = 0; i < LEVELS; ++i)
            myValue[i] = float(i) / float(LEVELS - 1);
    }
    constexpr float operator[](int level) const { return myValue[level]; }
    const float *data() const { return myValue; }

    float myValue[LEVELS];
};

// Constant-initialised (no start-up code), so usable from any static
// initialiser.
extern const IM_LevelTable<256> IMuint8LevelTable;
extern const IM_LevelTable<65536> IMuint16LevelTable;

// 130815 / 131072, the float nearest 254.5 / 255: from here on a float is
// the top 8-bit level.
constexpr float IM_UINT8_TOP = 0.99803925f;
// 131071 / 131072, the float nearest 65534.5 / 65535: the top 16-bit level.
constexpr float IM_UINT16_TOP = 0.99999237f;

static_assert(IM_UINT8_TOP == 130815.0f / 131072.0f, "8-bit threshold");
static_assert(IM_UINT16_TOP == 131071.0f / 131072.0f, "16-bit threshold");

// Float to 8-bit level; NaN gives 0.
inline uint8_t IMquantize8(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= IM_UINT8_TOP)
        return 255;
    return uint8_t(double(v) * 255.0 + 0.5);
}

// Float to 16-bit level; NaN gives 0.
inline uint16_t IMquantize16(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= IM_UINT16_TOP)
        return 65535;
    return uint16_t(double(v) * 65535.0 + 0.5);
}

// A value formed in double precision (the sum, difference or product of
// two samples, never rounded to single precision first) to a level, by
// the same thresholds; NaN gives 0.
inline uint8_t IMquantizeWide8(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= double(IM_UINT8_TOP))
        return 255;
    return uint8_t(v * 255.0 + 0.5);
}

inline uint16_t IMquantizeWide16(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= double(IM_UINT16_TOP))
        return 65535;
    return uint16_t(v * 65535.0 + 0.5);
}

// A double-precision value to a sample of type T: quantised for the
// integer types, rounded once to single precision for float.
template <typename T> inline T IMfromWide(double v);
template <> inline uint8_t IMfromWide<uint8_t>(double v) { return IMquantizeWide8(v); }
template <> inline uint16_t IMfromWide<uint16_t>(double v) { return IMquantizeWide16(v); }
template <> inline float IMfromWide<float>(double v) { return float(v); }

// Integer level to float.
inline float IMtoFloat(uint8_t v) { return IMuint8LevelTable[v]; }
inline float IMtoFloat(uint16_t v) { return IMuint16LevelTable[v]; }
inline float IMtoFloat(float v) { return v; }

// Four consecutive integer levels as floats, in one register: the values
// of the level tables, by the same single-precision division (exact
// integers over the top level, rounded once), without the table reads.
inline __m128 IMtoFloat4(const uint8_t *v)
{
    int32_t bits;
    memcpy(&bits, v, sizeof(bits));
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(bits), zero);
    return _mm_div_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero)), _mm_set1_ps(255.0f));
}
inline __m128 IMtoFloat4(const uint16_t *v)
{
    const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(v));
    const __m128i levels = _mm_unpacklo_epi16(words, _mm_setzero_si128());
    return _mm_div_ps(_mm_cvtepi32_ps(levels), _mm_set1_ps(65535.0f));
}

// Float to a sample of type T (floats pass unchanged, unclamped).
template <typename T> inline T IMfromFloat(float v);
template <> inline uint8_t IMfromFloat<uint8_t>(float v) { return IMquantize8(v); }
template <> inline uint16_t IMfromFloat<uint16_t>(float v) { return IMquantize16(v); }
template <> inline float IMfromFloat<float>(float v) { return v; }

// A float in pixel units (0 to 255 for 8-bit, 0 to 65535 for 16-bit, the
// value itself for floats), as the resampling lines hold them, into a
// sample of type T: integers clamped to their range and rounded half up,
// NaN giving 0; floats unchanged.
template <typename T>
inline T IMscaleFromUnits(float v);
template <>
inline uint8_t IMscaleFromUnits<uint8_t>(float v)
{
    return !(v > 0.0f) ? 0 : v > 255.0f ? 255 : uint8_t(v + 0.5f);
}
template <>
inline uint16_t IMscaleFromUnits<uint16_t>(float v)
{
    return !(v > 0.0f) ? 0 : v > 65535.0f ? 65535 : uint16_t(v + 0.5f);
}
template <>
inline float IMscaleFromUnits<float>(float v)
{
    return v;
}

// Between the integer depths: 8 to 16 bits is v * 256 (255 becomes 65280,
// not 65535); 16 to 8 bits keeps the high byte.
inline uint16_t IMuint8ToUint16(uint8_t v) { return uint16_t(uint32_t(v) << 8); }
inline uint8_t IMuint16ToUint8(uint16_t v) { return uint8_t(v >> 8); }

// A float snapped onto the nearest level of an integer depth, as a float.
inline float IMquantizeLevel8(float v) { return IMuint8LevelTable[IMquantize8(v)]; }
inline float IMquantizeLevel16(float v) { return IMuint16LevelTable[IMquantize16(v)]; }

// x / 255 rounded to nearest, for 0 <= x <= 255 * 255 (a product of two
// 8-bit levels, or a mix of such products).
inline uint32_t IMdiv255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// x / 65535 rounded to nearest, for 0 <= x <= 65535 * 65535; no step of
// the sum leaves 32 bits in that range.
inline uint32_t IMdiv65535(uint32_t x)
{
    x += 32768;
    return (x + (x >> 16)) >> 16;
}

// ---------------------------------------------------------------------------
// Sample conversion between any two pixel types, by the rules above: equal
// types pass unchanged, 8 <-> 16 bits by the shifts, integers to float
// through the level tables, floats to integers by the NaN-safe quantisers.
template <typename D, typename S> inline D IMconvertSample(S v);
template <> inline uint8_t IMconvertSample<uint8_t, uint8_t>(uint8_t v) { return v; }
template <> inline uint8_t IMconvertSample<uint8_t, uint16_t>(uint16_t v) { return IMuint16ToUint8(v); }
// The float-to-integer pairs give exactly IMquantize8 and IMquantize16, in
// a form whose tests are on the sum itself, which the compiler can turn
// into vector selects over a line.
template <> inline uint8_t IMconvertSample<uint8_t, float>(float v)
{
    // The same sum as IMquantize8; at or above the threshold it is at least
    // 255, below it it truncates alike; NaN fails the first test.
    double t = double(v) * 255.0 + 0.5;
    t = t > 0.5 ? t : 0.0;
    t = t < 255.0 ? t : 255.0;
    return uint8_t(int32_t(t));
}
template <> inline uint16_t IMconvertSample<uint16_t, uint8_t>(uint8_t v) { return IMuint8ToUint16(v); }
template <> inline uint16_t IMconvertSample<uint16_t, uint16_t>(uint16_t v) { return v; }
template <> inline uint16_t IMconvertSample<uint16_t, float>(float v)
{
    double t = double(v) * 65535.0 + 0.5;
    t = t > 0.5 ? t : 0.0;
    t = t < 65535.0 ? t : 65535.0;
    return uint16_t(int32_t(t));
}
template <> inline float IMconvertSample<float, uint8_t>(uint8_t v) { return IMtoFloat(v); }
template <> inline float IMconvertSample<float, uint16_t>(uint16_t v) { return IMtoFloat(v); }
template <> inline float IMconvertSample<float, float>(float v) { return v; }
// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Masked mixes and alpha products.
//
// IMmaskMix (s, e, m) blends a source value s towards an effect value e (both
// of the source's type) by a mask value m (of the mask's type): m at its
// lowest level gives s, at its top level e. Integer mixes are computed in
// unsigned 32-bit (or 64-bit) sums that cannot overflow; a float mask on an
// integer source rounds to the nearest level (s + 1/2 + m (e - s) truncated,
// in extended precision, so that a sum just below a whole number is not
// rounded up to it), NaN giving 0 and values beyond the range saturating at
// the lowest or top level. Float values mix in double precision, rounded to
// float once.
//
// IMmaskIsZero (m) is the test of a mask value that keeps the source
// whole: an integer 0, or a float equal to 0.0 (either sign); any other
// value, NaN and denormals included, lets the effect through.

inline bool IMmaskIsZero(uint8_t m) { return m == 0; }
inline bool IMmaskIsZero(uint16_t m) { return m == 0; }
inline bool IMmaskIsZero(float m) { return m == 0.0f; }

inline uint8_t IMmaskMix(uint8_t s, uint8_t e, uint8_t m)
{
    return uint8_t(IMdiv255(uint32_t(s) * (255u - m) + uint32_t(e) * m));
}

// The 16-bit mask scales the 8-bit values by 256 before the rounded
// division by 65535; the top byte of the rounded sum is the level.
inline uint8_t IMmaskMix(uint8_t s, uint8_t e, uint16_t m)
{
    uint64_t g = ((uint64_t(s) * (65535u - m) + uint64_t(e) * m) << 8) + 32768u;
    return uint8_t(((g + (g >> 16)) >> 24) & 255u);
}

inline uint8_t IMmaskMix(uint8_t s, uint8_t e, float m)
{
    long double v = (long double)s + 0.5L + (long double)m * ((long double)e - (long double)s);
    if (!(v > 0.0L))
        return 0;
    if (v >= 255.0L)
        return 255;
    return uint8_t(v);
}

// An 8-bit mask scales by 256, not 257: a mask of 255 gives 65280/65535 of
// the effect.
inline uint16_t IMmaskMix(uint16_t s, uint16_t e, uint8_t m)
{
    uint32_t m16 = uint32_t(m) << 8;
    return uint16_t(IMdiv65535(uint32_t(s) * (65535u - m16) + uint32_t(e) * m16));
}

inline uint16_t IMmaskMix(uint16_t s, uint16_t e, uint16_t m)
{
    return uint16_t(IMdiv65535(uint32_t(s) * (65535u - m) + uint32_t(e) * m));
}

inline uint16_t IMmaskMix(uint16_t s, uint16_t e, float m)
{
    long double v = (long double)s + 0.5L + (long double)m * ((long double)e - (long double)s);
    if (!(v > 0.0L))
        return 0;
    if (v >= 65535.0L)
        return 65535;
    return uint16_t(v);
}

inline float IMmaskMix(float s, float e, float m)
{
    return float(double(s) + double(m) * (double(e) - double(s)));
}
inline float IMmaskMix(float s, float e, uint8_t m) { return IMmaskMix(s, e, IMtoFloat(m)); }
inline float IMmaskMix(float s, float e, uint16_t m) { return IMmaskMix(s, e, IMtoFloat(m)); }

// IMmaskMix of four float pairs by one weight (the float mask value, or the
// level of an integer one), in two double lanes at a time: the same
// operations and roundings as four calls, without the scalar conversions'
// dependence on the previous contents of their register.
inline __m128 IMmaskMix4(__m128 vs, __m128 ve, float m)
{
    const __m128d w = _mm_set1_pd(double(m));
    const __m128d sLow = _mm_cvtps_pd(vs), sHigh = _mm_cvtps_pd(_mm_movehl_ps(vs, vs));
    const __m128d eLow = _mm_cvtps_pd(ve), eHigh = _mm_cvtps_pd(_mm_movehl_ps(ve, ve));
    const __m128d rLow = _mm_add_pd(sLow, _mm_mul_pd(w, _mm_sub_pd(eLow, sLow)));
    const __m128d rHigh = _mm_add_pd(sHigh, _mm_mul_pd(w, _mm_sub_pd(eHigh, sHigh)));
    return _mm_movelh_ps(_mm_cvtpd_ps(rLow), _mm_cvtpd_ps(rHigh));
}
inline void IMmaskMix4(float *dst, const float *s, const float *e, float m)
{
    _mm_storeu_ps(dst, IMmaskMix4(_mm_loadu_ps(s), _mm_loadu_ps(e), m));
}
inline float IMmaskWeight(float m) { return m; }
inline float IMmaskWeight(uint8_t m) { return IMtoFloat(m); }
inline float IMmaskWeight(uint16_t m) { return IMtoFloat(m); }

// The product of two values of one type, as the type's level: a colour by
// its alpha, an alpha by an opacity. Integer products are divided by the
// top level and rounded to nearest.
inline uint8_t IMmultiply(uint8_t a, uint8_t b) { return uint8_t(IMdiv255(uint32_t(a) * b)); }
inline uint16_t IMmultiply(uint16_t a, uint16_t b)
{
    return uint16_t(IMdiv65535(uint32_t(a) * b));
}
inline float IMmultiply(float a, float b) { return a * b; }

#endif
