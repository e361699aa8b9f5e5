#include "FM_Corres.h"

#include "FM_Analysis.h"

namespace
{
// The centres of the squares of step 2h: the mean of their four diagonal
// neighbours, upper left, upper right, lower left, lower right.
void
fillCentres(float *v, int nh, int nv, int h)
{
    const int d = (nh + 1) * h;
    for (int y = h; y < nv; y += 2 * h)
        for (int x = h; x < nh; x += 2 * h)
        {
            const int k = x + 1 + nh * y;
            v[k] = (v[k - d] + v[k - d + 2 * h] + v[k + d - 2 * h] + v[k + d]) * 0.25f;
        }
}

// The nodes of the square lattice of step h missing from the quincunx
// lattice (h, 2h), from their axial neighbours at distance h.
void
fillAxial(float *v, int nh, int nv, int h)
{
    const int up = nh * h;
    auto at = [nh](int x, int y) { return x + 1 + nh * y; };
    for (int x = h; x < nh; x += 2 * h)
        v[at(x, 0)] = (v[at(x, 0) - h] + v[at(x, 0) + h]) * 0.5f;
    int y = 2 * h;
    for (; y < nv - 2 * h; y += 2 * h)
        for (int x = h; x < nh; x += 2 * h)
        {
            const int k = at(x, y);
            v[k] = (v[k - h] + v[k - up] + v[k + up] + v[k + h]) * 0.25f;
        }
    if (y < nv)
        for (int x = h; x < nh; x += 2 * h)
            v[at(x, y)] = (v[at(x, y) - h] + v[at(x, y) + h]) * 0.5f;
    for (int yy = h; yy < nv; yy += 2 * h)
    {
        v[at(0, yy)] = (v[at(0, yy) - up] + v[at(0, yy) + up]) * 0.5f;
        int x = 2 * h;
        for (; x < nh - 2 * h; x += 2 * h)
        {
            const int k = at(x, yy);
            v[k] = (v[k - h] + v[k - up] + v[k + up] + v[k + h]) * 0.25f;
        }
        if (x < nh)
            v[at(x, yy)] = (v[at(x, yy) - up] + v[at(x, yy) + up]) * 0.5f;
    }
}
} // namespace

int
refineLattice(FM_Analysis &analysis, FM_ArsData &base, int &lrow, int &lcol)
{
    const FM_Engine &e = analysis.engine();
    const int nh = e.nh, nv = e.nv;
    if (lrow == 1 && lcol == 1)
        return 0;
    const bool square = lrow == lcol && lrow % 2 == 0 && lrow > 0;
    const bool quincunx = lcol == 2 * lrow && lrow > 0;
    if (!square && !quincunx)
        return 1;
    // Every neighbour read must lie inside the grid: the node counts less
    // one are multiples of the coarser step.
    const int coarse = square ? lrow : lcol;
    if (nh < 1 || nv < 1 || (nh - 1) % coarse != 0 || (nv - 1) % coarse != 0)
        return 1;
    for (int s = 0; s < e.nsp; ++s)
    {
        FM_ArsData &en = (&base)[size_t(s) * size_t(e.nfl)];
        for (float *v : {en.avh, en.avv})
        {
            if (square)
                fillCentres(v, nh, nv, lrow / 2);
            else
                fillAxial(v, nh, nv, lrow);
        }
    }
    if (square)
        lrow /= 2;
    else
        lcol = lrow;
    return 0;
}
