#ifndef IM_SepConvolveIntPels_h
#define IM_SepConvolveIntPels_h

// The fixed-point appliers of the separable convolution (8- and 16-bit
// pixels, int32 samples, exact 64-bit sums); see IM_SepConvolvePels.

#include "IM_SepConvolvePels.h"

// Box: L equal taps; the running sum divided by L, rounded.
template <typename T, typename Clamp>
class IM_SCBoxInt : public IM_SepConvolvePels
{
public:
    IM_SCBoxInt(int length, uint32_t scale, uint8_t shift)
        : myLength(length), myScale(scale), myShift(shift), myDivide(length)
    {
    }
    ~IM_SCBoxInt() override = default;
    void convolveLine(void *dst, const void *src, void *const *, int n, int dstOffset,
                      int dstStep) const override
    {
        if (n <= 0)
            return;
        T *out = static_cast<T *>(dst) + dstOffset;
        const int32_t *in = static_cast<const int32_t *>(src);
        int64_t s = 0;
        for (int k = 0; k < myLength; ++k)
            s += in[k];
        for (int i = 0;; ++i)
        {
            out[i * dstStep] = myDivide(s);
            if (i + 1 >= n)
                break;
            s += int64_t(in[i + myLength]) - in[i];
        }
    }

private:
    int myLength;
    uint32_t myScale;
    uint8_t myShift;
    IM_SC::RoundedDivider<Clamp> myDivide;
};

// Triangle: weights 1, 2, ..., h + 1, ..., 2, 1 (sum (h + 1)^2), none
// stored; the running sum divided by the weight sum, rounded.
template <typename T, typename Clamp>
class IM_SCLinearInt : public IM_SepConvolvePels
{
public:
    IM_SCLinearInt(int length, uint32_t scale, uint8_t shift)
        : myLength(length), myScale(scale), myShift(shift),
          myDivide(int64_t((length >> 1) + 1) * ((length >> 1) + 1)), myTent(length)
    {
    }
    ~IM_SCLinearInt() override = default;
    void convolveLine(void *dst, const void *src, void *const *, int n, int dstOffset,
                      int dstStep) const override
    {
        if (n <= 0)
            return;
        T *out = static_cast<T *>(dst) + dstOffset;
        const int32_t *in = static_cast<const int32_t *>(src);
        int64_t s, left, right;
        // The right half sum reads one sample past the first window; a run
        // of one output has only the window.
        if (n == 1)
        {
            s = 0;
            int h = myLength >> 1;
            for (int k = 0; k < myLength; ++k)
                s += int64_t(k <= h ? k + 1 : myLength - k) * in[k];
            out[0] = myDivide(s);
            return;
        }
        myTent.start(in, s, left, right);
        for (int i = 0;; ++i)
        {
            out[i * dstStep] = myDivide(s);
            if (i + 1 >= n)
                break;
            // The move to the last window reads in[i + L + 1] = in[n + L - 1]
            // only when another move follows.
            if (i + 2 < n)
                myTent.step(in, i, s, left, right);
            else
                s += right - left;
        }
    }

private:
    int myLength;
    uint32_t myScale;
    uint8_t myShift;
    IM_SC::RoundedDivider<Clamp> myDivide;
    IM_SCTent<int32_t, int64_t> myTent;
};

// Any kernel from its fixed-point weights (summing to 2^shift); symmetric
// kernels take one product per pair of taps.
template <typename T>
class IM_SCGenericInt : public IM_SepConvolvePels
{
public:
    IM_SCGenericInt(const int32_t *weights, int length, uint8_t shift, bool symmetric)
        : myWeights(weights), myLength(length), myShift(shift), mySymmetric(symmetric)
    {
    }
    ~IM_SCGenericInt() override = default;
    void convolveLine(void *dst, const void *src, void *const *, int n, int dstOffset,
                      int dstStep) const override
    {
        T *out = static_cast<T *>(dst) + dstOffset;
        const int32_t *in = static_cast<const int32_t *>(src);
        const int32_t *w = myWeights;
        int len = myLength, h = myLength >> 1;
        for (int i = 0; i < n; ++i)
        {
            const int32_t *x = in + i;
            int64_t s = 0;
            if (mySymmetric)
            {
                s = int64_t(w[h]) * x[h];
                for (int k = 0; k < h; ++k)
                    s += int64_t(w[k]) * (int64_t(x[k]) + x[len - 1 - k]);
            }
            else
            {
                for (int k = 0; k < len; ++k)
                    s += int64_t(w[k]) * x[k];
            }
            out[i * dstStep] = IM_SC::fromFixed<T>(s, myShift);
        }
    }

private:
    const int32_t *myWeights;
    int myLength;
    uint8_t myShift;
    bool mySymmetric;
};

// Erode (DILATE false): the weighted minimum. A tap of full weight
// (2^shift) takes part with its sample, a tap of weight 0 not at all, a
// partial tap with its sample blended towards the top level.
// Dilate: the weighted maximum, from 0.
template <typename T, bool DILATE>
class IM_SCExtremeInt : public IM_SepConvolvePels
{
public:
    IM_SCExtremeInt(const int32_t *weights, int length, uint8_t shift)
        : myWeights(weights), myLength(length), myShift(shift)
    {
    }
    ~IM_SCExtremeInt() override = default;
    void convolveLine(void *dst, const void *src, void *const *, int n, int dstOffset,
                      int dstStep) const override
    {
        T *out = static_cast<T *>(dst) + dstOffset;
        const int32_t *in = static_cast<const int32_t *>(src);
        const int64_t top = int64_t(IM_SCMax<T>::value);
        const int64_t full = top << myShift;
        for (int i = 0; i < n; ++i)
        {
            int64_t m = DILATE ? 0 : full;
            for (int k = 0; k < myLength; ++k)
            {
                if constexpr (DILATE)
                {
                    int64_t v = int64_t(myWeights[k]) * in[i + k];
                    m = v > m ? v : m;
                }
                else
                {
                    int64_t v = full - int64_t(myWeights[k]) * (top - in[i + k]);
                    m = v < m ? v : m;
                }
            }
            out[i * dstStep] = IM_SC::fromFixed<T>(m, myShift);
        }
    }

private:
    const int32_t *myWeights;
    int myLength;
    uint8_t myShift;
};

template <typename T>
using IM_SCErodeInt = IM_SCExtremeInt<T, false>;
template <typename T>
using IM_SCDilateInt = IM_SCExtremeInt<T, true>;

#endif
