#ifndef FM_NodeSampler_h
#define FM_NodeSampler_h

// Bilinear sampling of a per-node field on the node lattice (lrow, lcol)
// at single places, the lattice's constants formed once: what nodeSampler
// does for a list of nodes, for a stage that samples node by node inside
// its own loop.

#include <algorithm>
#include <cmath>

class FM_NodeSampler
{
public:
    // The nh x nv node grid and the lattice (lrow, lcol).
    FM_NodeSampler(int nh, int nv, int lrow, int lcol)
        : myNh(nh), myNv(nv), myRow(lrow), myCol(lcol), myHiX(float(nh) - 1.001f),
          myHiY(float(nv) - 1.001f)
    {
        // Dividing by a power of two is multiplying by its exact inverse:
        // the same result, without the division.
        const int d = lcol == lrow ? lrow : lcol;
        myDivisor = float(d);
        myExact = d > 0 && (d & (d - 1)) == 0;
        myInverse = myExact ? 1.0f / myDivisor : 0.0f;
    }

    // The corner nodes c[0..3] and their weights w[0..3] of the place
    // (x, y) in node units, clamped to the grid.
    void sample(float x, float y, int c[4], float w[4]) const
    {
        const int nh = myNh, nv = myNv;
        const float px = std::min(std::max(x, 0.001f), myHiX);
        const float py = std::min(std::max(y, 0.001f), myHiY);
        int c1, c2, c3, c4;
        float f1, f2;
        if (myCol == myRow)
        {
            const int s = myRow;
            const float gx = divide(px), gy = divide(py);
            const float ix = std::floor(gx), iy = std::floor(gy);
            const int x0 = s * int(ix), y0 = s * int(iy);
            c1 = x0 + y0 * nh + 1;
            c2 = c1 + s;
            c3 = c1 + s * nh;
            c4 = c3 + s;
            f1 = gx - ix;
            f2 = gy - iy;
        }
        else
        {
            const int g = myRow;
            const float t = divide(px + py);
            const float v = divide(py - px);
            const float fa = std::floor(t);
            const int a = int(fa);
            const int b = int(std::floor(v + float(a + 1)));
            const int A = g * (2 * a - b + 1), B = g * (b - 1), C = g + B;
            c1 = A + B * nh + 1;
            c2 = A + g + C * nh + 1;
            c3 = A - g + C * nh + 1;
            c4 = A + (myCol + B) * nh + 1;
            if (C == 0)
                c1 = c4;
            if (nv == C + 1)
                c4 = c1;
            if (A == 0)
                c3 = c2;
            if (nh == A + 1)
                c2 = c3;
            f1 = t - fa;
            f2 = v - float(b - a - 1);
        }
        c[0] = c1;
        c[1] = c2;
        c[2] = c3;
        c[3] = c4;
        w[0] = (1.0f - f1) * (1.0f - f2);
        w[1] = f1 * (1.0f - f2);
        w[2] = (1.0f - f1) * f2;
        w[3] = f1 * f2;
    }

private:
    float divide(float v) const { return myExact ? v * myInverse : v / myDivisor; }

    int myNh, myNv, myRow, myCol;
    float myHiX, myHiY, myDivisor, myInverse;
    bool myExact;
};

#endif
