// Fit in the curve editor: the bounds of one ease curve in an 800-pixel
// canvas, once with its keys at frames -1000000 and 1000000 and once with
// its keys at 0 and 100. A curve is sampled at most once per pixel column,
// so the far keys cost about what the near ones do; the ratio of the two
// times (the quickest of each run) is printed as x_of_near (within 2x).

#include "CE_AbsCurve.h"
#include "CE_CurvesFeel.h"
#include "CE_State.h"
#include "FC_Curve.h"
#include "FC_Interp.h"
#include "MSG_Address.h"
#include "UT_CharString.h"
#include "UT_Frame.h"
#include "UT_Value.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

const int theCanvas = 800;

class EaseCurve : public CE_AbsCurve
{
public:
    EaseCurve(float ta, float tb) : myCurve(UT_Value::FLOAT)
    {
        for (float t : {ta, tb})
        {
            const unsigned i = myCurve.insertKey(UT_Frame(t), 0);
            myCurve.getKey(i).setValue(UT_Value(t == ta ? -1.0f : 1.0f));
        }
        myCurve.setSegment(0, FC_Interp::create(FC_INTERP_EASE));
    }
    void commitChange() override {}
    void moveSelected(float, float) override {}
    void deleteSelected() override {}
    void clearSelection() override {}
    void selectInBox(int, int, int, int) override {}
    void saveDragCopy() override {}
    void commitIfSelected() override {}
    bool isKeySelected(int) const override { return false; }
    int getNumKeys() const override { return int(myCurve.getNumKeys()); }
    void getKey(int index, float &time, float &value) const override
    {
        time = float(myCurve.getKey(unsigned(index)).getTime());
        value = myCurve.getKey(unsigned(index)).getValue().getFloat();
    }
    void setKey(int, float, float) override {}
    void deleteKey(int) override {}
    const FC_Interp *getSegmentInterp(int index) const override
    {
        return myCurve.getSegment(unsigned(index));
    }
    float getConstantValue() const override { return 0.0f; }
    const char *getCurveName() const override { return "ease"; }
    bool evaluate(float time, float &value) const override
    {
        UT_Value out;
        if (!myCurve.evaluate(out, UT_Frame(time)))
            return false;
        value = out.getFloat();
        return true;
    }
    bool getCurveText(UT_CharString &) const override { return false; }
    bool setFromText(const char *) override { return false; }

private:
    FC_Curve myCurve;
};

double theSeconds[2] = {0.0, 0.0};

void
BM_CEBoundsFit(benchmark::State &state)
{
    const bool far = state.range(0) == 1;
    CE_State editor(nullptr);
    CE_CurvesFeel canvas(nullptr, &editor);
    canvas.setGeometry(0, 0, theCanvas, 300);
    canvas.addCurve(far ? new EaseCurve(-1000000.0f, 1000000.0f) : new EaseCurve(0.0f, 100.0f),
                    nullptr, MSG_Address(1));
    double best = 1e30;
    float t0 = 0, v0 = 0, t1 = 0, v1 = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        canvas.getBounds(t0, v0, t1, v1);
        benchmark::DoNotOptimize(v1);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    theSeconds[far ? 1 : 0] = best;
    if (far && theSeconds[0] > 0.0)
        state.counters["x_of_near"] = theSeconds[1] / theSeconds[0];
}

} // namespace

BENCHMARK(BM_CEBoundsFit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
