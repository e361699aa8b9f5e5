#ifndef FM_LevelSampler_h
#define FM_LevelSampler_h

// Bilinear sampling of one pyramid level's lattice image at single places,
// the level's constants formed once: what levelSampling does for a list of
// nodes, for a stage that samples node by node inside its own loop.

#include "FM_State.h"

#include <cstdint>

class FM_LevelSampler
{
public:
    explicit FM_LevelSampler(const FM_LevelData &level)
    {
        const int b = level.step, c = level.factor;
        const int W = level.xExtent, H = level.yExtent;
        myKind = (c == b && b > 0) ? SQUARE : (c == 2 * b && b > 0) ? QUINCUNX : NEITHER;
        myColumns = b > 0 ? (W - 1) / b + 1 : 0;
        myRight = (myColumns + 1) / 2;
        myDown = (myColumns - 1) / 2;
        myColOffset = float(level.colOffset);
        myRowOffset = float(level.rowOffset);
        myR = float(2 * c);
        myInvR = float(1.0 / double(myR));
        myInvC = float(1.0 / double(c));
        myLastX = float(W - 1);
        myLastY = float(H - 1);
        myLow = float(b);
        myHighX = float(W - b - 1);
        myHighY = float(H - b - 1);
    }

    // The place (xs, ys) in units of rho: cf multiplied by the confidence
    // near the level's borders (0 outside), the four corner indices within
    // the level and their weights (0 and 0 on a level of neither kind).
    void sample(float xs, float ys, float &cf, int32_t ci[4], float wi[4]) const
    {
        float x = myColOffset + xs;
        float y = myRowOffset + ys;
        float c = cf;
        if (!(x > 0.0f))
            c = 0.0f;
        else if (x < myR)
            c *= x * myInvR;
        if (!(x < myLastX))
            c = 0.0f;
        else if (x > myLastX - myR)
            c *= (myLastX - x) * myInvR;
        if (!(y > 0.0f))
            c = 0.0f;
        else if (y < myR)
            c *= y * myInvR;
        if (!(y < myLastY))
            c = 0.0f;
        else if (y > myLastY - myR)
            c *= (myLastY - y) * myInvR;
        cf = c;
        float fu, fv;
        int tl, tr, bl, br;
        if (myKind == SQUARE)
        {
            x = clampTo(x, 0.0f, myLastX);
            y = clampTo(y, 0.0f, myLastY);
            const float u = x * myInvC, v = y * myInvC;
            const int iu = int(u), jv = int(v);
            fu = u - float(iu);
            fv = v - float(jv);
            tl = jv * myColumns + iu;
            tr = tl + (fu != 0.0f ? 1 : 0);
            bl = tl + (fv != 0.0f ? myColumns : 0);
            br = tl + (fu != 0.0f ? 1 : 0) + (fv != 0.0f ? myColumns : 0);
        }
        else if (myKind == QUINCUNX)
        {
            x = clampTo(x, myLow, myHighX);
            y = clampTo(y, myLow, myHighY);
            const float u = (x + y) * myInvC, v = (y - x) * myInvC;
            const int iu = int(u);
            const int jv = int(v + float(iu + 1)) - iu - 1;
            fu = u - float(iu);
            fv = v - float(jv);
            tl = ((jv + iu) * myColumns + (iu - jv)) / 2;
            const int right = fu != 0.0f ? myRight : 0;
            const int down = fv != 0.0f ? myDown : 0;
            tr = tl + right;
            bl = tl + down;
            br = tl + right + down;
        }
        else
        {
            for (int q = 0; q < 4; ++q)
            {
                ci[q] = 0;
                wi[q] = 0.0f;
            }
            return;
        }
        ci[0] = tl;
        ci[1] = tr;
        ci[2] = bl;
        ci[3] = br;
        const float gu = 1.0f - fu, gv = 1.0f - fv;
        wi[0] = gu * gv;
        wi[1] = fu * gv;
        wi[2] = gu * fv;
        wi[3] = fu * fv;
    }

private:
    // Clamps v to [lo, hi]; a NaN becomes lo.
    static float clampTo(float v, float lo, float hi) { return v > lo ? (v < hi ? v : hi) : lo; }

    enum Kind
    {
        NEITHER,
        SQUARE,
        QUINCUNX
    };
    Kind myKind;
    int myColumns, myRight, myDown;
    float myColOffset, myRowOffset, myR, myInvR, myInvC, myLastX, myLastY, myLow, myHighX, myHighY;
};

#endif
