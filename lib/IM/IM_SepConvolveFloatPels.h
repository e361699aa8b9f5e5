#ifndef IM_SepConvolveFloatPels_h
#define IM_SepConvolveFloatPels_h

// The float appliers of the separable convolution (every pixel type, float
// samples, double sums); see IM_SepConvolvePels.

#include "IM_SepConvolveBoxSeries.h"


// Fractional box of the kernel size: the weights sum to 1 for any size.
template <typename T, typename Clamp>
class IM_SCBoxFloat : public IM_SepConvolvePels
{
public:
    IM_SCBoxFloat(float size, int length) : mySize(size), myLength(length) {}
    ~IM_SCBoxFloat() override = default;
    void convolveLine(void *dst, const void *src, void *const *, int n, int dstOffset,
                      int dstStep) const override
    {
        if (n <= 0)
            return;
        T *out = static_cast<T *>(dst) + dstOffset;
        IM_SC::fractionalBox(static_cast<const float *>(src), n, myLength, double(mySize),
                             [out, dstStep](int i, double v)
                             { out[i * dstStep] = Clamp::fromRunningSum(v); });
    }

    bool canConvolveRuns() const override { return true; }
    size_t getRunScratch(int runs) const override { return series().scratch(runs); }
    void convolveRuns(void *dst, int dstRunOffset, int dstStep, const void *src, int runs,
                      void *scratch, int n) const override
    {
        IM_SC::ArrayRows rows{static_cast<const float *>(src), size_t(runs)};
        IM_SC::PutPixels<T, Clamp, false> put{static_cast<T *>(dst), dstRunOffset, dstStep, runs};
        series().run(n, runs, rows, put, scratch);
    }
    void convolveRows(IM_SCRowSource &source, IM_SCRowSink &sink, int runs, void *scratch,
                      int n) const override
    {
        IM_SC::SourceRows rows{source};
        IM_SC::PutSink<T, Clamp, false> put{sink, runs};
        series().run(n, runs, rows, put, scratch);
    }
    int getRowsReadAhead() const override { return series().readAhead(); }
    void convolveRowInPlace(void *dst, float *row, int runs, void *scratch, int n) const override
    {
        series().template runRow<T, Clamp, false>(static_cast<T *>(dst), row, n, runs, scratch);
    }

private:
    IM_SC::BoxSeries series() const { return IM_SC::BoxSeries{1, myLength, double(mySize)}; }

    float mySize;
    int myLength;
};

// Long triangle: the padded integer tent 0, 1, ..., h, ..., 1, 0 of the
// builder, divided by its sum h^2 (myScale).
template <typename T, typename Clamp>
class IM_SCLinearFloat : public IM_SepConvolvePels
{
public:
    IM_SCLinearFloat(float, int length, const float *weights, int32_t scale)
        : myLength(length), myWeights(weights), myScale(scale), myTent(length - 2)
    {
    }
    ~IM_SCLinearFloat() override = default;
    void convolveLine(void *dst, const void *src, void *const *, int n, int dstOffset,
                      int dstStep) const override
    {
        if (n <= 0)
            return;
        T *out = static_cast<T *>(dst) + dstOffset;
        // The end taps are 0: the tent of L - 2 taps over in[1 ...].
        const float *in = static_cast<const float *>(src) + 1;
        double f = double(1.0f / float(myScale));
        double s, left, right;
        myTent.start(in, s, left, right);
        for (int i = 0;; ++i)
        {
            out[i * dstStep] = Clamp::fromRunningSum(f * s);
            if (i + 1 >= n)
                break;
            myTent.step(in, i, s, left, right);
        }
    }

private:
    int myLength;
    const float *myWeights;
    int32_t myScale;
    IM_SCTent<float, double> myTent;
};

// Long parabola: the padded integer weights k (2h - k) of the builder
// (0 at both ends), divided by their sum (myScale). With U the plain sum
// and V the sum weighted by position of taps 1 ... L - 1, the sum moves by
// 2V - (2h + 1) U per output; samples of integer pixels keep every sum
// exact in double precision.
template <typename T, typename Clamp>
class IM_SCQuadraticFloat : public IM_SepConvolvePels
{
public:
    IM_SCQuadraticFloat(float, int length, const float *weights, int32_t scale)
        : myLength(length), myWeights(weights), myScale(scale)
    {
    }
    ~IM_SCQuadraticFloat() override = default;
    void convolveLine(void *dst, const void *src, void *const *, int n, int dstOffset,
                      int dstStep) const override
    {
        if (n <= 0)
            return;
        T *out = static_cast<T *>(dst) + dstOffset;
        const float *in = static_cast<const float *>(src);
        const int len = myLength, h = len >> 1;
        double f = double(1.0f / float(myScale));
        double s = 0.0, u = 0.0, v = 0.0;
        for (int k = 1; k < len - 1; ++k)
            s += double(k) * (2 * h - k) * in[k];
        for (int j = 1; j < len; ++j)
        {
            u += in[j];
            v += double(j) * in[j];
        }
        for (int i = 0;; ++i)
        {
            out[i * dstStep] = Clamp::fromRunningSum(f * s);
            if (i + 1 >= n)
                break;
            s += 2.0 * v - double(2 * h + 1) * u;
            if (i + 2 < n)
            {
                // The next window's sums, of taps 1 ... L - 1 from i + 1.
                v += double(len - 1) * in[i + len] - u;
                u += double(in[i + len]) - in[i + 1];
            }
        }
    }

private:
    int myLength;
    const float *myWeights;
    int32_t myScale;
};

// Any kernel from its float weights; symmetric kernels fold pairs of taps.
template <typename T, typename Clamp>
class IM_SCGenericFloat : public IM_SepConvolvePels
{
public:
    IM_SCGenericFloat(const float *weights, int length, bool symmetric)
        : myWeights(weights), myLength(length), mySymmetric(symmetric)
    {
    }
    ~IM_SCGenericFloat() override = default;
    void convolveLine(void *dst, const void *src, void *const *, int n, int dstOffset,
                      int dstStep) const override
    {
        T *out = static_cast<T *>(dst) + dstOffset;
        const float *in = static_cast<const float *>(src);
        if (mySymmetric)
            folded(out, in, n, dstStep, myWeights, myLength);
        else
        {
            for (int i = 0; i < n; ++i)
            {
                double s = 0.0;
                for (int k = 0; k < myLength; ++k)
                    s += double(myWeights[k]) * in[i + k];
                out[i * dstStep] = Clamp::fromDouble(s);
            }
        }
    }
    // The symmetric sum w_h x_h + sum over k < h of w_k (x_k + x_(L-1-k)).
    static void folded(T *out, const float *in, int n, int dstStep, const float *w, int len)
    {
        int h = len >> 1;
        for (int i = 0; i < n; ++i)
        {
            const float *x = in + i;
            double s = double(w[h]) * x[h];
            for (int k = 0; k < h; ++k)
                s += double(w[k]) * (double(x[k]) + x[len - 1 - k]);
            out[i * dstStep] = Clamp::fromDouble(s);
        }
    }

private:
    const float *myWeights;
    int myLength;
    bool mySymmetric;
};

// Erode: the top level minus the largest weighted complement, so the
// result never exceeds the top level (1.0 for floats).
template <typename T, typename Clamp>
class IM_SCErodeFloat : public IM_SepConvolvePels
{
public:
    IM_SCErodeFloat(const float *weights, int length) : myWeights(weights), myLength(length) {}
    ~IM_SCErodeFloat() override = default;
    void convolveLine(void *dst, const void *src, void *const *, int n, int dstOffset,
                      int dstStep) const override
    {
        T *out = static_cast<T *>(dst) + dstOffset;
        const float *in = static_cast<const float *>(src);
        const double top = IM_SCMax<T>::value;
        for (int i = 0; i < n; ++i)
        {
            double m = 0.0;
            for (int k = 0; k < myLength; ++k)
            {
                double v = (top - in[i + k]) * myWeights[k];
                m = v > m ? v : m;
            }
            out[i * dstStep] = Clamp::fromDouble(top - m);
        }
    }

private:
    const float *myWeights;
    int myLength;
};

// Dilate: the largest weighted sample, from 0.
template <typename T, typename Clamp>
class IM_SCDilateFloat : public IM_SepConvolvePels
{
public:
    IM_SCDilateFloat(const float *weights, int length) : myWeights(weights), myLength(length) {}
    ~IM_SCDilateFloat() override = default;
    void convolveLine(void *dst, const void *src, void *const *, int n, int dstOffset,
                      int dstStep) const override
    {
        T *out = static_cast<T *>(dst) + dstOffset;
        const float *in = static_cast<const float *>(src);
        for (int i = 0; i < n; ++i)
        {
            double m = 0.0;
            for (int k = 0; k < myLength; ++k)
            {
                double v = double(myWeights[k]) * in[i + k];
                m = v > m ? v : m;
            }
            out[i * dstStep] = Clamp::fromDouble(m);
        }
    }

private:
    const float *myWeights;
    int myLength;
};

namespace IM_SC {

// The box-pass width of a Gaussian of that size, the five-step series:
// b = s; five times e = 0.2 b, b = e + 0.2 e; the sum of the e (the
// running sum kept in single precision), about 0.263 s.
inline double
gaussianPassWidth(float size)
{
    long double b = size, e = 0.0L;
    float c = 0.0f, before = 0.0f;
    for (int k = 0; k < 5; ++k)
    {
        e = b * 0.2f;
        before = c;
        c = float(c + e);
        long double f = (long double)float(e) * 0.2f;
        b = e + f;
    }
    return double(e + before);
}

// The width of each of the five fractional box passes that stand for a
// Gaussian of that size, and their number of taps. The passes' variances
// add up to the Gaussian's, sigma = size / (4 sqrt 2), so the blur's width
// follows its size continuously. A fractional box of width w over
// 2h + 1 taps (2h - 1 < w <= 2h + 1) has the variance
// h^2 - h (4h^2 - 1) / (3w), which grows with w from (h - 1) h / 3 to
// h (h + 1) / 3; the fewest taps that reach one pass's share are taken.
inline double
gaussianBoxWidth(float size, int &taps)
{
    const double share = double(size) * double(size) / 160.0;
    double h = std::ceil((std::sqrt(1.0 + 12.0 * share) - 1.0) * 0.5);
    if (h < 1.0)
        h = 1.0;
    while (h * (h + 1.0) / 3.0 < share)
        h += 1.0;
    while (h > 1.0 && (h - 1.0) * h / 3.0 >= share)
        h -= 1.0;
    taps = int(2.0 * h + 1.0);
    const double width = h * (4.0 * h * h - 1.0) / (3.0 * (h * h - share));
    return width < double(taps) ? width : double(taps);
}

} // namespace IM_SC

// Gaussian. A size whose five-step series (about 0.263 times it) exceeds
// 1.5 runs five fractional boxes over b taps (L = 5b - 4) through the two
// work lines, their width chosen so that the blur has the Gaussian's
// variance; otherwise the symmetric weights are applied directly.
template <typename T, typename Clamp>
class IM_SCGaussianFloat : public IM_SepConvolvePels
{
public:
    IM_SCGaussianFloat(float size, int length, const float *weights)
        : myPassWidth(0.0f), myBoxWidth(0), myLength(length), myWeights(weights)
    {
        if (passWidth(size) > 1.5)
        {
            int taps = 0;
            myPassWidth = float(IM_SC::gaussianBoxWidth(size, taps));
            myBoxWidth = taps;
        }
    }
    ~IM_SCGaussianFloat() override = default;

    // The five-step series of a size: b = s; five times e = 0.2 b,
    // b = e + 0.2 e (the sum kept in single precision as the builder does).
    static double passWidth(float size) { return IM_SC::gaussianPassWidth(size); }

    int getNumWorkLines() const override { return 2; }
    int getWorkLineLength(int n) const override
    {
        return myBoxWidth ? n + 5 * myBoxWidth - 5 : 0;
    }
    float getPassWidth() const { return myPassWidth; }
    int getBoxWidth() const { return myBoxWidth; }

    void convolveLine(void *dst, const void *src, void *const *work, int n, int dstOffset,
                      int dstStep) const override
    {
        if (n <= 0)
            return;
        T *out = static_cast<T *>(dst) + dstOffset;
        const float *in = static_cast<const float *>(src);
        if (!myBoxWidth)
        {
            IM_SCGenericFloat<T, Clamp>::folded(out, in, n, dstStep, myWeights, myLength);
            return;
        }
        const int b = myBoxWidth;
        const double size = myPassWidth;
        float *lines[2] = {static_cast<float *>(work[0]), static_cast<float *>(work[1])};
        const float *from = in;
        for (int p = 1; p <= 4; ++p)
        {
            float *to = lines[(p - 1) & 1];
            IM_SC::fractionalBox(from, n + (5 - p) * (b - 1), b, size,
                                 [to](int i, double v) { to[i] = float(v); });
            from = to;
        }
        IM_SC::fractionalBox(from, n, b, size,
                             [out, dstStep](int i, double v)
                             { out[i * dstStep] = Clamp::fromRunningSum(double(float(v))); });
    }

    // Only the box passes run side by side.
    bool canConvolveRuns() const override { return myBoxWidth != 0; }
    size_t getRunScratch(int runs) const override { return series().scratch(runs); }
    void convolveRuns(void *dst, int dstRunOffset, int dstStep, const void *src, int runs,
                      void *scratch, int n) const override
    {
        IM_SC::ArrayRows rows{static_cast<const float *>(src), size_t(runs)};
        IM_SC::PutPixels<T, Clamp, true> put{static_cast<T *>(dst), dstRunOffset, dstStep, runs};
        series().run(n, runs, rows, put, scratch);
    }
    void convolveRows(IM_SCRowSource &source, IM_SCRowSink &sink, int runs, void *scratch,
                      int n) const override
    {
        IM_SC::SourceRows rows{source};
        IM_SC::PutSink<T, Clamp, true> put{sink, runs};
        series().run(n, runs, rows, put, scratch);
    }
    int getRowsReadAhead() const override { return myBoxWidth ? series().readAhead() : -1; }
    void convolveRowInPlace(void *dst, float *row, int runs, void *scratch, int n) const override
    {
        series().template runRow<T, Clamp, true>(static_cast<T *>(dst), row, n, runs, scratch);
    }

private:
    IM_SC::BoxSeries series() const { return IM_SC::BoxSeries{5, myBoxWidth, double(myPassWidth)}; }

    float myPassWidth;
    int32_t myBoxWidth;
    int myLength;
    const float *myWeights;
};

#endif
