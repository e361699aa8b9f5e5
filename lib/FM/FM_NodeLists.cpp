/*
 * Finds the nodes that count for one layer and turns them into flat lists that the shares work on
 * in parallel. A mark bit set beside each node's label drives everything: own nodes are marked
 * first, then border pairs, and the lists are gathered from the marks. The order matters, since
 * the node list fixes each node's place, and the partner tables are built from the places and the
 * pair lists. The shares receive pointers into the entry's vectors, not copies.
 */
#include "FM_NodeLists.h"

#include "FM_Analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// The mark sits in the top bit of the label byte, so only layer numbers 0 to 127 can match a
// label.
const uint8_t theMark = 0x80;

inline uint8_t
label(uint8_t b)
{
    return b & 0x7f;
}

// The lattice's pairs of one direction, first node in lattice order.
template <typename F>
void
forEachPair(int nh, int nv, int lrow, int lcol, int nbd, int direction, F &&f)
{
    // With lrow 1, lcol 2 and nbd 1, a diagonal partner is one row and one column away, but a
    // horizontal or vertical one is two nodes away, which keeps both ends on the lattice.
    const int A = nbd * lrow, B = nbd * lcol;
    for (int y = 0; y < nv; y += lrow)
        for (int x = y % lcol; x < nh; x += lcol)
        {
            int px = x, py = y;
            switch (direction)
            {
            case FM_DIAGONAL:
                px = x + A;
                py = y + A;
                break;
            case FM_HORIZONTAL:
                px = x + B;
                break;
            case FM_ANTIDIAGONAL:
                px = x + A;
                py = y - A;
                break;
            default:
                py = y - B;
                break;
            }
            // The column offset is never negative, so only the right edge needs a test, while rows
            // can leave the grid at either end. A node near the edge simply has fewer pairs.
            if (px > nh - 1 || py < 0 || py > nv - 1)
                continue;
            // Node numbers start at 1, row by row.
            f(x + 1 + nh * y, px + 1 + nh * py);
        }
}

// ceil(n / shares), the quotient taken in floating point.
inline int
perShare(int n, int shares)
{
    return int(std::ceil(double(n) / double(shares)));
}
} // namespace

void
buildNodeLists(FM_Analysis &analysis, FM_ArsData &entry, int nbd, int lrow, int lcol, int l)
{
    const FM_Engine &e = analysis.engine();
    const int nh = e.nh, nv = e.nv;
    const int shares = int(entry.thwd.size());
    if (shares < 1 || !entry.thwd[0])
        return;
    uint8_t *flga = entry.thwd[0]->flga;
    uint8_t *flgb = entry.thwd[0]->flgb;
    const uint8_t want = uint8_t(l);
    // The lists change: what the solver and the regularisation found in
    // them is found anew.
    for (FM_ThreadData *t : entry.thwd)
        t->solverRunsFound = t->regularAlikeFound = false;
    if (lrow < 1 || lcol < 1 || nbd < 1 || !flga || !flgb)
    {
        // Zero counts leave the stages no work, so they do not run on the lists of an earlier
        // call.
        for (FM_ThreadData *t : entry.thwd)
        {
            t->nodeCount = 0;
            t->firstPlace = t->partnerReach = 0;
            for (int d = 0; d < FM_DIRECTIONS; ++d)
                t->coreCount[d] = 0;
        }
        return;
    }

    // The layer's own nodes.
    for (int y = 0; y < nv; y += lrow)
        for (int x = y % lcol; x < nh; x += lcol)
        {
            const int k = x + 1 + nh * y;
            for (uint8_t *f : {flgb, flga})
            {
                // Marks left from an earlier layer are cleared at this lattice's nodes only. This
                // pass must finish before the border pairs are marked, or it would wipe their
                // marks.
                f[k] &= uint8_t(~theMark);
                if (f[k] == want)
                    f[k] = want | theMark;
            }
        }
    // The nodes paired with one of them across the layer's border.
    for (int d = 0; d < FM_DIRECTIONS; ++d)
        forEachPair(nh, nv, lrow, lcol, nbd, d, [&](int k1, int k2) {
            // Labels are compared without the mark, because earlier pairs of this same pass may
            // already have marked either node.
            const uint8_t a = label(flgb[k1]), b = label(flgb[k2]);
            // Only a pair with exactly one end in the layer crosses its border.
            if ((a == want) == (b == want))
                return;
            flgb[k1] |= theMark;
            flgb[k2] |= theMark;
            // The other label field is marked only where it agrees with flgb at both ends.
            if (label(flga[k1]) == a && label(flga[k2]) == b)
            {
                flga[k1] |= theMark;
                flga[k2] |= theMark;
            }
        });

    // Room for the finest level's lists from the first level on: each node
    // is listed at most once, and each pair of a direction once, so that
    // the lists grow in place from level to level (what is not reached
    // stays unwritten memory).
    if (entry.nodeList.capacity() < e.nnd)
    {
        entry.nodeList.reserve(e.nnd);
        for (int d = 0; d < FM_DIRECTIONS; ++d)
        {
            entry.pairFirstList[d].reserve(e.nnd);
            entry.pairSecondList[d].reserve(e.nnd);
        }
        entry.partnerList.reserve(e.nnd * 2 * FM_DIRECTIONS);
        entry.partnerPlaceList.reserve(e.nnd * 2 * FM_DIRECTIONS);
        entry.foreignList.reserve(e.nnd);
    }

    // The active nodes, share by share.
    entry.nodeList.clear();
    for (int y = 0; y < nv; y += lrow)
        for (int x = y % lcol; x < nh; x += lcol)
            if (flgb[x + 1 + nh * y] & theMark)
                entry.nodeList.push_back(x + 1 + nh * y);
    const int n = int(entry.nodeList.size());
    const int per = perShare(n, shares);
    for (int t = 0, start = 0; t < shares; ++t)
    {
        // The last shares take what is left, possibly nothing: 10 nodes over 4 shares give 3, 3, 3
        // and 1, and 5 nodes give 2, 2, 1 and 0.
        const int count = std::min(per, n - start);
        entry.thwd[size_t(t)]->nodes = entry.nodeList.data() + start;
        entry.thwd[size_t(t)]->nodeCount = count;
        start += count;
    }

    // The core pairs of every direction, share by share.
    for (int d = 0; d < FM_DIRECTIONS; ++d)
    {
        std::vector<int> &first = entry.pairFirstList[d];
        std::vector<int> &second = entry.pairSecondList[d];
        first.clear();
        second.clear();
        // Two marked nodes form a core pair even when both lie outside the layer. The pairs are
        // divided by their own count, so a share's pairs need not touch its nodes.
        forEachPair(nh, nv, lrow, lcol, nbd, d, [&](int k1, int k2) {
            if ((flgb[k1] & theMark) && (flgb[k2] & theMark))
            {
                first.push_back(k1);
                second.push_back(k2);
            }
        });
        const int c1 = int(first.size());
        const int perPairs = perShare(c1, shares);
        for (int t = 0, start = 0; t < shares; ++t)
        {
            const int count = std::min(perPairs, c1 - start);
            entry.thwd[size_t(t)]->pairFirst[d] = first.data() + start;
            entry.thwd[size_t(t)]->pairSecond[d] = second.data() + start;
            entry.thwd[size_t(t)]->coreCount[d] = count;
            start += count;
        }
    }

    // Every active node's partners, for the solver's products node by node.
    if (entry.nodePlace.size() < e.nnd)
        entry.nodePlace.resize(e.nnd);
    // Only nodes active in this call get a valid place; other entries may be left from earlier
    // calls and must not be read.
    for (int i = 0; i < n; ++i)
        entry.nodePlace[size_t(entry.nodeList[size_t(i)])] = i;
    // Eight slots per node, two per direction, with -1 for no partner.
    entry.partnerList.assign(size_t(n) * 2 * FM_DIRECTIONS, -1);
    for (int d = 0; d < FM_DIRECTIONS; ++d)
    {
        const std::vector<int> &first = entry.pairFirstList[d];
        const std::vector<int> &second = entry.pairSecondList[d];
        for (size_t i = 0; i < first.size(); ++i)
        {
            const int k1 = first[i], k2 = second[i];
            // Slot 2d holds the partner for which the node comes first in the pair, slot 2d + 1
            // the one for which it comes second.
            entry.partnerList[size_t(entry.nodePlace[size_t(k1)]) * 8 + size_t(2 * d)] = k2;
            entry.partnerList[size_t(entry.nodePlace[size_t(k2)]) * 8 + size_t(2 * d + 1)] = k1;
        }
    }
    entry.foreignList.assign(size_t(n), 0);
    // A slot without a partner keeps n, one past the last valid place.
    entry.partnerPlaceList.assign(entry.partnerList.size(), n);
    for (FM_ThreadData *t : entry.thwd)
    {
        const int start = int(t->nodes - entry.nodeList.data());
        t->partners = entry.partnerList.data() + size_t(start) * 8;
        t->partnerPlaces = entry.partnerPlaceList.data() + size_t(start) * 8;
        t->foreign = entry.foreignList.data() + start;
        t->firstPlace = start;
        // Stays 0 unless a partner lies ahead within the same share, as earlier partners give a
        // negative distance.
        t->partnerReach = 0;
        for (int i = 0; i < t->nodeCount; ++i)
            for (int j = 0; j < 8; ++j)
            {
                const int k = t->partners[8 * i + j];
                if (k < 0)
                    continue;
                const int place = entry.nodePlace[size_t(k)];
                entry.partnerPlaceList[size_t(start + i) * 8 + size_t(j)] = place;
                // If a share holds places 3 to 5, a partner of place 4 at place 7 in slot 1 sets
                // bit 1 of its foreign byte, while one at place 5 raises the reach to 1.
                if (place < start || place >= start + t->nodeCount)
                    entry.foreignList[size_t(start + i)] |= uint8_t(1u << j);
                else
                    t->partnerReach = std::max(t->partnerReach, place - (start + i));
            }
    }
}
