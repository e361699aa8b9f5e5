#ifndef IM_EmbossLine_h
#define IM_EmbossLine_h

// The lighting of the emboss and its line workers. A direction pixel holds
// two slopes (x, y); with the light direction and the relief's magnitude
// they give the pixel's Lambert value L, from which a diffuse factor and a
// specular offset follow, once per pixel and shared by all its channels.
// Sums are formed in double precision and rounded once, at the store.

#include "IM_MaskOpLine.h"
#include "IM_UtilPixel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>
#include <type_traits>
#include <vector>

// One copy of the lighting parameters and the specular table: entry k
// holds (k / 255) raised to the shininess.
class EmbossPixelBase
{
public:
    EmbossPixelBase(const float lightDir[3], float ambient, float diffuse, float specular,
                    float shiny, float magnitude)
        : myLightDir{lightDir[0], lightDir[1], lightDir[2]}, myAmbient(ambient),
          myDiffuse(diffuse), mySpecular(specular), myShiny(shiny), myMagnitude(magnitude)
    {
        for (int k = 0; k < 256; ++k)
            myPowTable[size_t(k)] = float(std::pow((long double)k / 255.0L, (long double)shiny));
    }
    virtual ~EmbossPixelBase() = default;

    // L = (-m sx) Lx + (-m sy) Ly + Lz, 0 when not above 0 (NaN too); no
    // upper bound. Neither the normal nor the light is normalised.
    static double getLambert(float sx, float sy, const float lightDir[3], float magnitude)
    {
        double m = magnitude;
        double l = (-m * sx) * lightDir[0] + (-m * sy) * lightDir[1] + double(lightDir[2]);
        // Without a branch: slopes of a real image are not predictable.
        return std::max(0.0, l);
    }

    // The table entry nearest L, L held to [0, 1].
    float getSpecular(float l) const
    {
        l = std::min(std::max(0.0f, l), 1.0f);
        // 255 L + 0.5 lies in [0.5, 255.5]: truncation is the floor.
        return myPowTable[size_t(double(l) * 255.0 + 0.5)];
    }

    // The specular offset and the diffuse factor of one pixel.
    void getTerms(float sx, float sy, float &specTerm, float &diffTerm) const
    {
        double l = getLambert(sx, sy, myLightDir, myMagnitude);
        specTerm = float(double(getSpecular(float(l))) * mySpecular);
        diffTerm = float(l * myDiffuse);
    }

    // getTerms of two pixels at once, from their slopes (sx, sy, sx, sy):
    // the same products, sums and roundings, two lanes a register.
    void getTermsPair(const float *slopes, float *specTerm, float *diffTerm) const
    {
        const __m128 s = _mm_loadu_ps(slopes);
        const __m128d sx = _mm_cvtps_pd(_mm_shuffle_ps(s, s, _MM_SHUFFLE(3, 1, 2, 0)));
        const __m128d sy = _mm_cvtps_pd(_mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 0, 3, 1)));
        const __m128d negM = _mm_set1_pd(-double(myMagnitude));
        const __m128d a = _mm_mul_pd(_mm_mul_pd(negM, sx), _mm_set1_pd(myLightDir[0]));
        const __m128d b = _mm_mul_pd(_mm_mul_pd(negM, sy), _mm_set1_pd(myLightDir[1]));
        // max(l, 0) answers 0 for NaN, as getLambert does.
        const __m128d l = _mm_max_pd(_mm_add_pd(_mm_add_pd(a, b), _mm_set1_pd(myLightDir[2])),
                                     _mm_setzero_pd());
        __m128 lf = _mm_cvtpd_ps(l);
        lf = _mm_min_ps(_mm_max_ps(lf, _mm_setzero_ps()), _mm_set1_ps(1.0f));
        const __m128i index = _mm_cvttpd_epi32(
            _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(lf), _mm_set1_pd(255.0)), _mm_set1_pd(0.5)));
        const int i0 = _mm_cvtsi128_si32(index), i1 = _mm_cvtsi128_si32(_mm_srli_si128(index, 4));
        specTerm[0] = float(double(myPowTable[size_t(i0)]) * mySpecular);
        specTerm[1] = float(double(myPowTable[size_t(i1)]) * mySpecular);
        const __m128 d = _mm_cvtpd_ps(_mm_mul_pd(l, _mm_set1_pd(myDiffuse)));
        _mm_storel_pi(reinterpret_cast<__m64 *>(diffTerm), d);
    }

    float getAmbient() const { return myAmbient; }

protected:
    float myLightDir[3];
    float myAmbient;
    float myDiffuse;
    float mySpecular;
    float myShiny;
    float myMagnitude;
    std::array<float, 256> myPowTable;
};

// The lighting of the current pixel, for workers of pixel type T.
template <typename T>
class EmbossPixel : public EmbossPixelBase
{
public:
    using EmbossPixelBase::EmbossPixelBase;

    void setSlope(float sx, float sy) { getTerms(sx, sy, mySpecTerm, myDiffTerm); }
    // x D + x ambient + S, unrounded.
    double shadeWide(float x) const
    {
        return double(x) * myDiffTerm + double(x) * myAmbient + double(mySpecTerm);
    }
    float shade(float x) const { return float(shadeWide(x)); }
    float getSpecTerm() const { return mySpecTerm; }
    float getDiffTerm() const { return myDiffTerm; }

private:
    float mySpecTerm = 0.0f;
    float myDiffTerm = 0.0f;
};

// The line worker: source and result of type T with the result's channel
// count, the direction image of type D (two slopes a pixel) in the mask
// place. Selected channels are lit in full; the others are copied.
template <typename T, typename D, typename P = EmbossPixel<T>>
class IM_EmbossLine : public IM_MaskOpLine
{
public:
    IM_EmbossLine(const float lightDir[3], float ambient, float diffuse, float specular,
                  float shiny, float magnitude)
        : myPixel(lightDir, ambient, diffuse, specular, shiny, magnitude)
    {
    }

    void process(void *result, const void *source, const void *direction, int, int width,
                 int channels, int, int directionChannels, int,
                 const std::vector<uint8_t> &flags) override
    {
        T *dst = static_cast<T *>(result);
        const T *src = static_cast<const T *>(source);
        const D *dir = static_cast<const D *>(direction);
        if (!flags.empty())
        {
            lineFlagged(dst, src, dir, width, channels, directionChannels, flags.data());
            return;
        }
        switch (channels)
        {
        case 1:
            lineAll<1>(dst, src, dir, width, directionChannels);
            break;
        case 2:
            lineAll<2>(dst, src, dir, width, directionChannels);
            break;
        case 3:
            lineAll<3>(dst, src, dir, width, directionChannels);
            break;
        case 4:
            lineAll<4>(dst, src, dir, width, directionChannels);
            break;
        default:
            lineGeneral(dst, src, dir, width, channels, directionChannels);
            break;
        }
    }

private:
    T lit(T x) const { return IMfromWide<T>(myPixel.shadeWide(IMtoFloat(x))); }

    // The terms of n pixels (n at most CHUNK) from their slopes.
    void termsOf(const D *dir, int dirStride, int n, float *spec, float *diff) const
    {
        int x = 0;
        if constexpr (std::is_same<D, float>::value)
        {
            if (dirStride == 2)
                for (; x + 1 < n; x += 2)
                    myPixel.getTermsPair(dir + 2 * x, spec + x, diff + x);
        }
        for (; x < n; ++x)
        {
            const D *d = dir + size_t(x) * size_t(dirStride);
            myPixel.getTerms(IMtoFloat(d[0]), IMtoFloat(d[1]), spec[x], diff[x]);
        }
    }

    // Every channel lit: the terms of a run of pixels first, then their
    // shading.
    template <int N>
    void lineAll(T *dst, const T *src, const D *dir, int width, int dirStride)
    {
        constexpr int CHUNK = 64;
        float specs[CHUNK], diffs[CHUNK];
        const double ambient = myPixel.getAmbient();
        for (int x0 = 0; x0 < width; x0 += CHUNK)
        {
            const int n = width - x0 < CHUNK ? width - x0 : CHUNK;
            termsOf(dir + size_t(x0) * size_t(dirStride), dirStride, n, specs, diffs);
            for (int x = 0; x < n; ++x, dst += N, src += N)
            {
                const double diff = diffs[x], spec = specs[x];
                if constexpr (std::is_same<T, float>::value && N == 4)
                {
                    // The same products and sums as shadeWide, two channels
                    // a register.
                    const __m128d vd = _mm_set1_pd(diff), va = _mm_set1_pd(ambient);
                    const __m128d vs = _mm_set1_pd(spec);
                    const __m128 v = _mm_loadu_ps(src);
                    const __m128d lo = _mm_cvtps_pd(v), hi = _mm_cvtps_pd(_mm_movehl_ps(v, v));
                    const __m128d rlo = _mm_add_pd(_mm_add_pd(_mm_mul_pd(lo, vd), _mm_mul_pd(lo, va)), vs);
                    const __m128d rhi = _mm_add_pd(_mm_add_pd(_mm_mul_pd(hi, vd), _mm_mul_pd(hi, va)), vs);
                    _mm_storeu_ps(dst, _mm_movelh_ps(_mm_cvtpd_ps(rlo), _mm_cvtpd_ps(rhi)));
                }
                else
                {
                    for (int c = 0; c < N; ++c)
                    {
                        const double v = IMtoFloat(src[c]);
                        dst[c] = IMfromWide<T>(v * diff + v * ambient + spec);
                    }
                }
            }
        }
    }

    void lineGeneral(T *dst, const T *src, const D *dir, int width, int channels, int dirStride)
    {
        for (int x = 0; x < width; ++x, dst += channels, src += channels, dir += dirStride)
        {
            myPixel.setSlope(IMtoFloat(dir[0]), IMtoFloat(dir[1]));
            for (int c = 0; c < channels; ++c)
                dst[c] = lit(src[c]);
        }
    }

    void lineFlagged(T *dst, const T *src, const D *dir, int width, int channels, int dirStride,
                     const uint8_t *flags)
    {
        for (int x = 0; x < width; ++x, dst += channels, src += channels, dir += dirStride)
        {
            myPixel.setSlope(IMtoFloat(dir[0]), IMtoFloat(dir[1]));
            for (int c = 0; c < channels; ++c)
                dst[c] = flags[c] ? lit(src[c]) : src[c];
        }
    }

    P myPixel;
};

#endif
