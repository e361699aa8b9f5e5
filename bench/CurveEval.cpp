/*
 * Builds one set of key times and values, loads it into an FC_Curve and also hands it to a
 * hand-written interpolation, then samples both at the same 1024 times. The two loops run back to
 * back in each iteration and are timed separately by a steady clock, because the benchmark's own
 * time covers both together. The run is done with one channel and with four.
 */
#include "FC_Curve.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

// Evaluating a keyed curve with linear segments against a plain linear
// interpolation over the same keys, both in one run: the counter "ratio"
// is curve time / plain time. The curve has eight keys; the times sweep
// across all of them and a little beyond both ends.

namespace {

const int theKeys = 8;
const int theSamples = 1024;

struct Keys
{
    std::vector<float> times;
    std::vector<float> values; // channels per key, key after key
};

Keys
makeKeys(int channels)
{
    Keys keys;
    for (int i = 0; i < theKeys; ++i)
    {
        // Times are 0, 2, 6, 12, 20, 30, 42, 56: strictly rising, which the segment search and the
        // division in lerp rely on, and unevenly spaced.
        keys.times.push_back(float(i * i) + float(i));
        for (int k = 0; k < channels; ++k)
            keys.values.push_back(float((i * 7 + k * 3) % 5) * 0.25f);
    }
    return keys;
}

FC_Curve
makeCurve(const Keys &keys, int channels)
{
    FC_Curve curve(channels == 1 ? UT_Value::FLOAT : UT_Value::FLOATVEC);
    for (int i = 0; i < theKeys; ++i)
    {
        UT_Value value;
        if (channels == 1)
            value = UT_Value(keys.values[size_t(i)]);
        else
            value = UT_Value(channels, &keys.values[size_t(i * channels)]);
        // Key i takes its channels from values[i * channels] onwards, the same layout lerp reads.
        curve.setKey(value, keys.times[size_t(i)], 0);
    }
    return curve;
}

// The plain form: find the segment, clamp, blend each channel.
void
lerp(const Keys &keys, int channels, float t, float *out)
{
    const float *v = keys.values.data();
    int n = theKeys;
    if (t <= keys.times[0])
    {
        for (int k = 0; k < channels; ++k)
            out[k] = v[k];
        return;
    }
    if (t >= keys.times[size_t(n - 1)])
    {
        for (int k = 0; k < channels; ++k)
            out[k] = v[(n - 1) * channels + k];
        return;
    }
    int i = 1;
    // The clamps above leave t strictly between the first and last key, so this stops at the last
    // index at the latest. For t = 3 it stops at i = 2 (time 6), giving u = (3 - 2) / (6 - 2) =
    // 0.25. A t equal to an inner key starts the next segment with u = 0.
    while (keys.times[size_t(i)] <= t)
        ++i;
    float t0 = keys.times[size_t(i - 1)], t1 = keys.times[size_t(i)];
    float u = (t - t0) / (t1 - t0);
    const float *a = v + (i - 1) * channels, *b = v + i * channels;
    for (int k = 0; k < channels; ++k)
        out[k] = a[k] + (b[k] - a[k]) * u;
}

void
BM_CurveVsLerp(benchmark::State &state)
{
    const int channels = int(state.range(0));
    const Keys keys = makeKeys(channels);
    const FC_Curve curve = makeCurve(keys, channels);
    const float first = keys.times.front() - 2.0f;
    // Samples start at -2 and advance by 62 / 1024, ending just short of 60, so both clamped ends
    // are covered.
    const float step = (keys.times.back() + 4.0f - first) / float(theSamples);

    using Clock = std::chrono::steady_clock;
    Clock::duration curveTime{}, plainTime{};
    UT_Value value;
    // Room for up to eight channels; a larger argument needs a larger array.
    float out[8] = {};
    float sum = 0;
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        for (int i = 0; i < theSamples; ++i)
        {
            curve.evaluate(value, UT_Frame(first + float(i) * step));
            sum += channels == 1 ? value.getFloat() : value.getFloatElement(channels - 1);
        }
        auto t1 = Clock::now();
        for (int i = 0; i < theSamples; ++i)
        {
            lerp(keys, channels, first + float(i) * step, out);
            sum += out[channels - 1];
        }
        auto t2 = Clock::now();
        curveTime += t1 - t0;
        plainTime += t2 - t1;
        benchmark::DoNotOptimize(sum);
    }
    const double samples = double(state.iterations()) * theSamples;
    const double curveNs = std::chrono::duration<double, std::nano>(curveTime).count();
    const double plainNs = std::chrono::duration<double, std::nano>(plainTime).count();
    state.counters["curve_ns"] = curveNs / samples;
    state.counters["plain_ns"] = plainNs / samples;
    state.counters["ratio"] = plainNs > 0 ? curveNs / plainNs : 0;
}

} // namespace

BENCHMARK(BM_CurveVsLerp)->Arg(1)->Arg(4);
