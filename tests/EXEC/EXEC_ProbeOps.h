#ifndef EXEC_ProbeOps_h
#define EXEC_ProbeOps_h

// Small operations for planning and running tests: one-channel 8-bit
// images whose pixels follow a known pattern, and counters of the rows each
// operation computed.

#include "EXEC_ProcessList.h"
#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Op.h"

#include <atomic>
#include <functional>
#include <vector>

inline unsigned char
EXECpattern(int x, int y)
{
    return (unsigned char)(x * 3 + y * 7 + 1);
}

// Base: runs on the calling thread and counts the rows it computed.
class EXEC_ProbeOp : public IM_Op
{
public:
    bool threadedExecute(int) override { return true; }
    std::atomic<int> myRows{0};
    std::atomic<int> myRuns{0};
    // Called in every execute, before the work; false fails it.
    std::function<bool()> myHook;
};

// A source of w x h pixels holding the pattern.
class EXEC_Gen : public EXEC_ProbeOp
{
public:
    EXEC_Gen(int w, int h) : myW(w), myH(h) {}
    int getNumInputs() const override { return 0; }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result) override
    {
        result = IM_ImgDesc(IM_Region(myW, myH), IM_BitDepth::UINT8, 1);
        return true;
    }
    bool computeInputDescs(const IM_Region &, std::vector<IM_Region> &) override { return true; }
    bool execute(IM_Img *result, const std::vector<IM_Img *> &) override
    {
        ++myRuns;
        if (myHook && !myHook())
            return false;
        for (int y = result->getY(); y <= result->getTopY(); ++y)
        {
            auto *p = static_cast<unsigned char *>(result->getLineAddr(y));
            for (int x = result->getX(); x <= result->getLastX(); ++x)
                p[x - result->getX()] = EXECpattern(x, y);
            ++myRows;
        }
        return true;
    }
    int myW, myH;
};

// Adds one to every pixel of its input; may run in place.
class EXEC_AddOne : public EXEC_ProbeOp
{
public:
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override
    {
        needed.push_back(wanted);
        return true;
    }
    bool canRunInPlace(int) const override { return myInPlace; }
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        ++myRuns;
        if (myHook && !myHook())
            return false;
        IM_Img *in = inputs.empty() ? nullptr : inputs[0];
        if (!in)
            return false;
        for (int y = result->getY(); y <= result->getTopY(); ++y)
        {
            auto *p = static_cast<unsigned char *>(result->getLineAddr(y));
            auto *q = static_cast<const unsigned char *>(in->getPixelAddr(result->getX(), y));
            for (int x = 0; x < result->getWidth(); ++x)
                p[x] = (unsigned char)(q[x] + 1);
            ++myRows;
        }
        return true;
    }
    bool myInPlace = false;
};

// Reads its two inputs over the lowest rows of the wanted window (heights
// given per input) and checks that each holds the pattern there.
class EXEC_Pair : public EXEC_ProbeOp
{
public:
    EXEC_Pair(int h0, int h1) : myH{h0, h1} {}
    int getNumInputs() const override { return 2; }
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override
    {
        for (int h : myH)
            needed.emplace_back(wanted.getWidth(), h, wanted.getX(), wanted.getY());
        return true;
    }
    bool execute(IM_Img *, const std::vector<IM_Img *> &inputs) override
    {
        ++myRuns;
        for (size_t i = 0; i < 2; ++i)
        {
            IM_Img *in = inputs[i];
            if (!in || in->getHeight() < myH[i])
                return myCorrect = false;
            for (int y = in->getY(); y < in->getY() + myH[i]; ++y)
                for (int x = in->getX(); x <= in->getLastX(); ++x)
                    if (*static_cast<unsigned char *>(in->getPixelAddr(x, y)) != EXECpattern(x, y))
                        return myCorrect = false;
        }
        return true;
    }
    int myH[2];
    bool myCorrect = true;
};

#endif
