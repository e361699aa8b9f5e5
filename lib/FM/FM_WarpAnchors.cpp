// The side anchors of the warp's whole-motion refinement: blocks at a side
// of the frame whose best whole motion stands out from every other, and
// the kept blocks along their edges that take the anchors' motions.

#include "FM_WarpPrivate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace FM_WarpParts
{
namespace
{
// A shape with a stepped edge (a thin band at a slant, drawn in whole
// pixels) matches itself under a family of motions: shifted along its own
// edge the steps fall onto steps, and a colour that runs along the band can
// match better under such a shift than under the band's own motion, so no
// choice by match over a block tells the band's motion. Where the band
// reaches a side of the frame the shifted motions fetch from beyond it,
// and the band's own motion alone matches there. So:
//
// - a searched block within theAnchorSide pixels of the output band's left
//   or right side (the frame's: bands span its width) looks further, every
//   whole motion within theAnchorReach pixels of its rounded vector; when
//   the best matches by theAnchorMargin better (and a quarter of
//   theStillCodes a channel on average) than every motion not next to it,
//   better than the block's kept motion and within what a kept motion may
//   differ, it anchors the edge through the block;
// - a block that kept a motion b (or, when it kept none, whose rounded
//   vector b reaches beyond the search's reach) takes the motion a of the nearest anchor
//   within theAnchorSpan pixels that lies within theAnchorOffset pixels of
//   the line through the block along a - b (the family of shifted motions
//   runs along the edge, as does the band that carries the anchor's
//   motion), where a differs from b by at least theAnchorApart pixels,
//   when the block matches under a within what a kept motion may differ.
const int theAnchorReach = 6;
const float theAnchorMargin = 4.0f;
const float theAnchorSpan = 160.0f;
const float theAnchorOffset = 24.0f;
const float theAnchorApart = 2.0f;
} // namespace

template <int NC>
void
findAnchor(const WarpSetup &s, int x0, int y0, int x1, int y1, float cx, float cy, float bound,
           float codes, int bx, int by, std::vector<EdgeBlock> &anchors)
{
    float first = std::numeric_limits<float>::infinity(), second = first;
    float fx = 0.0f, fy = 0.0f;
    for (int j = -theAnchorReach; j <= theAnchorReach; ++j)
        for (int i = -theAnchorReach; i <= theAnchorReach; ++i)
        {
            const float dx = cx + float(i), dy = cy + float(j);
            const float e = rectMismatch<NC>(s, fetchFor(s, x0, y0, dx, dy), x1 - x0, y1 - y0,
                                             std::numeric_limits<float>::max());
            const bool apart = std::max(std::fabs(dx - fx), std::fabs(dy - fy)) > 1.0f;
            if (e < first)
            {
                if (apart)
                    second = first;
                first = e;
                fx = dx;
                fy = dy;
            }
            else if (e < second && apart)
                second = e;
        }
    if (first < bound && theAnchorMargin * first + 0.25f * codes < second)
        anchors.push_back({bx, by, fx, fy, first});
}

template <int NC>
void
carryAnchors(const WarpSetup &s, const std::vector<EdgeBlock> &keptBlocks,
             const std::vector<EdgeBlock> &anchors, std::vector<float> &table, int across)
{
    const FM_OutputBand &out = *s.out;
    for (const EdgeBlock &b : keptBlocks)
    {
        float nearest = theAnchorSpan * theAnchorSpan;
        const EdgeBlock *from = nullptr;
        for (const EdgeBlock &a : anchors)
        {
            const float ux = a.dx - b.dx, uy = a.dy - b.dy;
            const float apart = std::sqrt(ux * ux + uy * uy);
            if (apart < theAnchorApart)
                continue;
            const float px = float((a.bx - b.bx) * theRefineBlock);
            const float py = float((a.by - b.by) * theRefineBlock);
            const float d2 = px * px + py * py;
            if (d2 < nearest && std::fabs(px * uy - py * ux) <= theAnchorOffset * apart)
            {
                nearest = d2;
                from = &a;
            }
        }
        if (!from)
            continue;
        const int x0 = b.bx * theRefineBlock, y0 = b.by * theRefineBlock;
        const int x1 = std::min(x0 + theRefineBlock, out.w);
        const int y1 = std::min(y0 + theRefineBlock, out.h);
        if (rectMismatch<NC>(s, fetchFor(s, x0, y0, from->dx, from->dy), x1 - x0, y1 - y0,
                             b.bound) < b.bound)
        {
            float *kept = &table[size_t(2 * (b.by * across + b.bx))];
            kept[0] = from->dx;
            kept[1] = from->dy;
        }
    }
}

template void findAnchor<1>(const WarpSetup &, int, int, int, int, float, float, float, float,
                            int, int, std::vector<EdgeBlock> &);
template void findAnchor<2>(const WarpSetup &, int, int, int, int, float, float, float, float,
                            int, int, std::vector<EdgeBlock> &);
template void findAnchor<3>(const WarpSetup &, int, int, int, int, float, float, float, float,
                            int, int, std::vector<EdgeBlock> &);
template void carryAnchors<1>(const WarpSetup &, const std::vector<EdgeBlock> &,
                              const std::vector<EdgeBlock> &, std::vector<float> &, int);
template void carryAnchors<2>(const WarpSetup &, const std::vector<EdgeBlock> &,
                              const std::vector<EdgeBlock> &, std::vector<float> &, int);
template void carryAnchors<3>(const WarpSetup &, const std::vector<EdgeBlock> &,
                              const std::vector<EdgeBlock> &, std::vector<float> &, int);
} // namespace FM_WarpParts
