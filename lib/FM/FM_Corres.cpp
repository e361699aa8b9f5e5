/*
 * Estimates the motion vectors at the grid nodes, layer by layer and from coarse to fine. For each
 * layer, corres marks the nodes that see it and goes down the levels: levelIterate improves the
 * vectors on the current node lattice, and refineLattice fills in the nodes the next lattice adds.
 * If a level diverges, corres resets the layer's vectors and restarts its pyramid with changed
 * gains. The vectors stay in avh and avv, whose first node is at index 1, with start and best
 * copies in iter. The gains in corrParms outlive a call, so a call with m = 0 must come first.
 */
#include "FM_Corres.h"

#include "FM_Analysis.h"
#include "FM_Data.h"
#include "FM_Iteration.h"
#include "FM_NodeLists.h"
#include "FM_Regular.h"
#include "FM_Smooth.h"
#include "FM_Solver.h"
#include "OS_Printf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// The centres of the squares of step 2h: the mean of their four diagonal
// neighbours, upper left, upper right, lower left, lower right.
void
fillCentres(float *v, int nh, int nv, int h)
{
    // With nh = 5 and h = 1, d is 6, and the centre (1, 1) at index 7 reads indices 1, 3, 11 and
    // 13, the corners of its square.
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
    // The axial neighbours of a missing node all belong to the coarser lattice, so filling in
    // place never reads a value computed in this call.
    const int up = nh * h;
    auto at = [nh](int x, int y) { return x + 1 + nh * y; };
    // The top row has no neighbours above, so it uses the left and right ones alone.
    for (int x = h; x < nh; x += 2 * h)
        v[at(x, 0)] = (v[at(x, 0) - h] + v[at(x, 0) + h]) * 0.5f;
    int y = 2 * h;
    for (; y < nv - 2 * h; y += 2 * h)
        for (int x = h; x < nh; x += 2 * h)
        {
            const int k = at(x, y);
            v[k] = (v[k - h] + v[k - up] + v[k + up] + v[k + h]) * 0.25f;
        }
    // y is now the last row, which has no neighbours below. A grid of a single row skips this,
    // having been filled as the top row.
    if (y < nv)
        for (int x = h; x < nh; x += 2 * h)
            v[at(x, y)] = (v[at(x, y) - h] + v[at(x, y) + h]) * 0.5f;
    // The other half of the missing nodes lies in the rows between. Here the first and last
    // columns lack a side neighbour and use those above and below.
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

// Halves one of the two steps per call, in turn: (4, 4) becomes (2, 4), (2, 2), (1, 2) and (1, 1),
// where further calls change nothing. Returns 1, with vectors and steps untouched, when the steps
// form neither lattice or do not fit the grid.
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
        // base is the layer's entry at the first sequence position; the same layer at the next
        // position lies nfl entries further on.
        FM_ArsData &en = (&base)[size_t(s) * size_t(e.nfl)];
        for (float *v : {en.avh, en.avv})
        {
            if (square)
                fillCentres(v, nh, nv, lrow / 2);
            else
                fillAxial(v, nh, nv, lrow);
        }
    }
    // The steps change only after all positions are filled, since they share one lattice.
    if (square)
        lrow /= 2;
    else
        lcol = lrow;
    return 0;
}

namespace
{
// Runs f(entry, first, end) for every sequence position of the job's
// layer over the share's own nodes: once for the whole share where its
// nodes are the consecutive nodes [first, end) (on the finest lattices),
// else once per node, [k, k + 1).
template <typename F>
void
forShareRuns(FM_StageJob &job, F &&f)
{
    const FM_StageRecord &st = *job.stage;
    for (int s = 0; s < st.nsp; ++s)
    {
        FM_ArsData &en = st.data[size_t(s) * size_t(st.nfl)];
        if (size_t(job.share) >= en.thwd.size())
            continue;
        const FM_ThreadData &t = *en.thwd[size_t(job.share)];
        if (t.nodeCount <= 0)
            continue;
        const int first = t.nodes[0];
        bool consecutive = true;
        for (int i = 1; i < t.nodeCount && consecutive; ++i)
            consecutive = t.nodes[i] == first + i;
        // An ascending list without gaps needs a single call, so nodes 7, 8, 9 become f(en, 7, 10)
        // and the callbacks copy or add them in one run.
        if (consecutive)
        {
            f(en, first, first + t.nodeCount);
            continue;
        }
        for (int i = t.nodeCount - 1; i >= 0; --i)
            f(en, t.nodes[i], t.nodes[i] + 1);
    }
}

// Runs a stage that works on the shares' own nodes alone, on the pool only
// where the layer is large enough to gain from it (the shares' results are
// the same either way).
void
runOnNodes(FM_Analysis &analysis, FM_StageRecord &stage, FM_StageFunc func)
{
    const FM_Engine &e = analysis.engine();
    analysis.runPhases(stage, func, 1, worthPooling(*stage.data, e.nsp, e.nfl));
}


// Copies the vectors from (h, v) to (toH, toV) at the nodes [first, end).
void
copyVectors(const float *h, const float *v, float *toH, float *toV, int first, int end)
{
    // first and end are array indices, counted from 1 like the nodes, and apply to source and
    // target alike.
    const size_t n = size_t(end - first);
    std::memcpy(toH + first, h + first, n * sizeof(float));
    std::memcpy(toV + first, v + first, n * sizeof(float));
}

// Keeps the vectors the level begins with, so that restoreStart can undo all its steps.
bool
startLevel(FM_StageJob &job)
{
    forShareRuns(job, [](FM_ArsData &en, int first, int end) {
        copyVectors(en.avh, en.avv, en.iter[FM_IVH], en.iter[FM_IVV], first, end);
        std::fill(en.iter[FM_NST] + first, en.iter[FM_NST] + end, 0.0f);
    });
    return true;
}

bool
saveBest(FM_StageJob &job)
{
    forShareRuns(job, [](FM_ArsData &en, int first, int end) {
        copyVectors(en.avh, en.avv, en.iter[FM_BVH], en.iter[FM_BVV], first, end);
    });
    return true;
}

// Adds the solver's update times the step length held in the first position's entry. It usually
// runs from the pending list in the next iteration's job, so stepLen must stay as set until then.
bool
takeStep(FM_StageJob &job)
{
    const float sh = job.stage->data->stepLen[0], sv = job.stage->data->stepLen[1];
    forShareRuns(job, [sh, sv](FM_ArsData &en, int first, int end) {
        float *__restrict h = en.avh, *__restrict v = en.avv;
        // The updates must not overlap the vectors in memory: restrict promises the compiler that
        // they do not.
        const float *__restrict dh = en.shared[FM_DVH], *__restrict dv = en.shared[FM_DVV];
        for (int k = first; k < end; ++k)
        {
            h[k] = h[k] + sh * dh[k];
            v[k] = v[k] + sv * dv[k];
        }
    });
    return true;
}

bool
restoreStart(FM_StageJob &job)
{
    forShareRuns(job, [](FM_ArsData &en, int first, int end) {
        copyVectors(en.iter[FM_IVH], en.iter[FM_IVV], en.avh, en.avv, first, end);
    });
    return true;
}

// levelIterate saves the vectors in its first iteration and cannot diverge before the second, so a
// best copy exists whenever this runs.
bool
restoreBest(FM_StageJob &job)
{
    forShareRuns(job, [](FM_ArsData &en, int first, int end) {
        copyVectors(en.iter[FM_BVH], en.iter[FM_BVV], en.avh, en.avv, first, end);
    });
    return true;
}

// The initial motion of layer l in pixels.
float
motion(const std::vector<float> &t, int l)
{
    return size_t(l) < t.size() ? t[size_t(l)] : 0.0f;
}

// The top node lattice of an nlv-level pyramid.
void
topLattice(int nlv, int &lrow, int &lcol)
{
    // The steps double in turn, nlv - 3 times, the reverse of refineLattice. For nlv = 7 this
    // gives (4, 4), and one refinement after each level makes level 3 the first on the full grid.
    // With three levels or fewer the lattice is full from the start.
    lrow = lcol = 1;
    for (int i = 0; i < nlv - 3; ++i)
    {
        if (lcol == lrow)
            lcol = 2 * lrow;
        else
            lrow = lcol;
    }
}

// The label of a frame at (x, y): 0 outside, and in its last row and
// column.
uint8_t
labelAt(const uint8_t *fk, int w, int h, int x, int y)
{
    // Layers count from 1, so 0 matches none, and a node that falls outside a frame adds nothing
    // to the region.
    if (!fk || x < 0 || y < 0 || x > w - 2 || y > h - 2)
        return 0;
    return fk[size_t(y) * size_t(w) + size_t(x)];
}

// Marks in flga and flgb of every sequence position of layer l the
// octagon around the nodes that see the layer in either frame.
void
layerRegion(FM_Analysis &analysis, FM_ArsData &base, int l)
{
    FM_State &st = analysis.state();
    const FM_Engine &e = st.engine;
    const int nh = e.nh, nv = e.nv;
    const float T = motion(e.tau, l), V = motion(e.tav, l);
    const float rho = float(e.rho);
    const float *xnd = st.xnd(), *ynd = st.ynd();
    for (int s = 0; s < e.nsp; ++s)
    {
        FM_ArsData &en = (&base)[size_t(s) * size_t(e.nfl)];
        uint8_t *flga = en.thwd[0]->flga, *flgb = en.thwd[0]->flgb;
        for (int i = 0; i < e.nop; ++i)
        {
            const FM_OptFlow &o = en.optf[i];
            const FM_ImgData &fm = *o.imgm, &fp = *o.imgp;
            const uint8_t *fkm = o.derm.empty() ? nullptr : o.derm[0]->fk;
            const uint8_t *fkp = o.derp.empty() ? nullptr : o.derp[0]->fk;
            const float xm0 = float(fm.ic + fm.marginX), ym0 = float(fm.jc + fm.marginY);
            const float xp0 = float(fp.ic + fp.marginX), yp0 = float(fp.jc + fp.marginY);
            // The bounds start out empty. If no node sees the layer, minX stays at nh, the test
            // below fails everywhere and the flags become 0.
            int minX = nh, maxX = 0, minY = nv, maxY = 0;
            int minS = nh + nv, maxS = 0, minD = nh, maxD = -nv;
            for (int y = 0; y < nv; ++y)
                for (int x = 0; x < nh; ++x)
                {
                    const int k = x + 1 + nh * y;
                    // The node is moved back along the layer's initial motion into the earlier
                    // frame and, below, forward into the later one. The margins are added because
                    // the labels are looked up in padded planes.
                    const int xm = int(rho * o.dhm + xm0 - (o.dtm - o.dtc) * T + rho * xnd[k] + 0.5f);
                    const int ym = int(rho * o.dvm + ym0 - (o.dtm - o.dtc) * V + rho * ynd[k] + 0.5f);
                    const int xp = int(xp0 + rho * o.dhp + (o.dtc + o.dtp) * T + rho * xnd[k] + 0.5f);
                    const int yp = int((o.dtc + o.dtp) * V + yp0 + rho * o.dvp + rho * ynd[k] + 0.5f);
                    if (labelAt(fkm, fm.paddedWidth, fm.paddedHeight, xm, ym) != l &&
                        labelAt(fkp, fp.paddedWidth, fp.paddedHeight, xp, yp) != l)
                        continue;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                    // Bounds on x + y and x - y cut the corners off the box. If only (2, 0), (0,
                    // 2), (4, 2) and (2, 4) see the layer, (0, 0) is inside the box, but its sum 0
                    // is below the least sum 2, so it stays out.
                    minS = std::min(minS, x + y);
                    maxS = std::max(maxS, x + y);
                    minD = std::min(minD, x - y);
                    maxD = std::max(maxD, x - y);
                }
            for (int y = 0; y < nv; ++y)
                for (int x = 0; x < nh; ++x)
                {
                    const int k = x + 1 + nh * y;
                    const bool in = x >= minX && x <= maxX && y >= minY && y <= maxY &&
                                    x + y >= minS && x + y <= maxS && x - y >= minD && x - y <= maxD;
                    flga[k] = flgb[k] = in ? uint8_t(l) : uint8_t(0);
                }
        }
    }
}
} // namespace

bool
seedCorrParms(FM_Analysis &analysis)
{
    FM_State &st = analysis.state();
    const FM_Engine &e = st.engine;
    if (e.nspa * e.nfl > FM_PARM_ENTRIES || e.nspa < 0 || e.nfl < 0)
    {
        analysis.error(IM_Op::ERR_TEXT, "Too many layers for the motion analysis");
        return false;
    }
    FM_CorrParms &p = st.corrParms;
    p.lgainMax = 0.0f;
    for (int l = e.nfl; l >= 1; --l)
        for (int s = 0; s < e.nspa; ++s)
        {
            const size_t i = size_t(s) * size_t(e.nfl) + size_t(l) - 1;
            if (i >= st.arsd.size())
                continue;
            const FM_ArsData &en = st.arsd[i];
            // The largest gain of all layers and positions is the ceiling to which corres may
            // raise a gain again.
            p.lgainMax = std::max(p.lgainMax, en.lgain);
            p.lgain[i] = en.lgain;
            p.brk2[i] = en.brk2;
            p.brk1[i] = en.brk1;
        }
    return true;
}

// Returns 0 when the vectors can be used, 1 when the level diverged early and corres has to retry,
// and -1 when memory ran out. a is the level counted from 0 and may be negative.
int
levelIterate(FM_Analysis &analysis, FM_ArsData &base, float w0, float w1, float w2, int a,
             int nbd, int lrow, int lcol, int l)
{
    FM_State &st = analysis.state();
    const FM_Engine &e = st.engine;
    auto entry = [&](int s) -> FM_ArsData & { return (&base)[size_t(s) * size_t(e.nfl)]; };
    if (!attachIterArrays(analysis, base))
    {
        OSprintf("memory requested for array pdmsp failed,");
        return -1;
    }
    // The four gains are multiplied by lvfac per level: with lvfac 2, level 3 has 8 times the
    // gains of level 0. Negative levels keep those of level 0.
    const float q = float(std::pow(double(e.lvfac), double(std::max(a, 0))));
    for (int s = 0; s < e.nsp; ++s)
    {
        FM_ArsData &en = entry(s);
        for (FM_ThreadData *t : en.thwd)
            for (double &d : t->pdmsp)
                d = 0.0;
        en.rch1 = e.rgh1 * q * en.lgain;
        en.rch2 = e.rgh2 * q * en.lgain;
        en.rcv1 = e.rgv1 * q * en.lgain;
        en.rcv2 = e.rgv2 * q * en.lgain;
        buildNodeLists(analysis, en, nbd, lrow, lcol, l);
    }
    FM_StageRecord stage;
    stage.data = &base;
    runOnNodes(analysis, stage, startLevel);
    if (e.nit <= 0)
        return 0;
    float u = e.step0;
    // Each level below 0 multiplies the step by stepf once more: step0 = 1 and stepf = 0.5 give
    // 0.25 at a = -2.
    if (a < 0)
        u = float(double(e.step0) * std::pow(double(e.stepf), double(-a)));
    const double rho = double(e.rho);
    const double t0 = e.tau[0], v0 = e.tav[0];
    // tau[0] and tav[0] are divisors, so both must be present and non-zero. With 3 and 4, nbd 1,
    // rho 2 and lattice (2, 2), the weights are 4 / (5 * 4) = 0.2, 4 / (3 * 4) = 0.33 and 4 / (4 *
    // 4) = 0.25.
    const float swd = float(4.0 / (std::sqrt(t0 * t0 + v0 * v0) * (double(nbd * lrow) * rho)));
    const float swh = float(4.0 / (t0 * (double(nbd * lcol) * rho)));
    const float swv = float(4.0 / (v0 * (double(nbd * lcol) * rho)));
    for (int s = 0; s < e.nsp; ++s)
    {
        FM_ArsData &en = entry(s);
        en.layer = l;
        en.nbd = nbd;
        en.cwt = e.cwt;
        en.swd = swd;
        en.swh = swh;
        en.swv = swv;
        en.level = std::max(a, 0);
        en.lrow = lrow;
        en.lcol = lcol;
    }
    base.nch = e.nch;
    base.dataWeight[0] = w0;
    base.dataWeight[1] = w1;
    base.dataWeight[2] = w2;

    float D = 0.0f;
    // A level may start over once, with half the step; levels below 0 may not.
    bool restartAllowed = a >= 0;
    // What the iteration decided to do with the vectors, done at the start
    // of the next one's job (the steps touch the shares' own nodes only).
    std::vector<FM_Step> pending;
    // Each round applies the pending steps, measures the residual E at the resulting vectors and
    // solves for the next update. D is the smallest E since the level's last start.
    for (int j = 0; j < e.nit; ++j)
    {
        const int n = a < 0 ? j + 1 : j;
        // The first solve is part of the iteration's job; a pass without a
        // solve only measures the residual, which nothing uses once a
        // solve came before it.
        FM_Solver solve;
        if (!solve.start(analysis, base, e.ncg, e.nsolve))
        {
            OSprintf("memory requested for the solver failed,");
            return -1;
        }
        if (!levelStage(analysis, base, n, pending.data(), int(pending.size()), solve))
        {
            OSprintf("memory requested for array pdmsp failed,");
            return -1;
        }
        // levelStage has carried these steps out, so the exits below must not run them again.
        pending.clear();
        const float E = solve.norm();
        for (int k = e.nsolve - 1; k >= 1; --k)
            if (systemStage(analysis, base, e.ncg, k) < 0.0f)
            {
                OSprintf("memory requested for the solver failed,");
                return -1;
            }
        // A vanishing gradient is a solution: nothing is left to improve.
        if (E == 0.0f)
        {
            runOnNodes(analysis, stage, saveBest);
            return 0;
        }
        const bool better = j == 0 || E < D;
        // saveBest has to stand before takeStep in the list, or the best copy would already
        // include a step whose residual is not yet known.
        if (better)
            pending.push_back({saveBest, false});
        // accr sets how far E may grow before the level counts as diverging. With accr 0.5 and D =
        // 10, E = 15 goes on (7.5 < 10) without becoming the best, while E = 20 does not.
        if (j == 0 || E * e.accr < D)
        {
            base.stepLen[0] = base.stepLen[1] = u;
            pending.push_back({takeStep, false});
        }
        else if (restartAllowed && j <= 9)
        {
            // Goes back to the start vectors with half the step. Setting j to -1 makes the next
            // round j = 0, which accepts its E without comparing it to D.
            pending.push_back({restoreStart, false});
            u *= 0.5f;
            D = 0.0f;
            restartAllowed = false;
            j = -1;
            continue;
        }
        else
        {
            pending.push_back({restoreBest, false});
            // No further iteration will pick up the list, so it is run here, in order.
            for (const FM_Step &step : pending)
                runOnNodes(analysis, stage, step.func);
            // Divergence after iteration 9 counts as success, with the best vectors kept; only an
            // earlier one asks corres for a retry.
            return (a >= 0 && j <= 9) ? 1 : 0;
        }
        if (better)
            D = E;
    }
    // The last round's step is still applied, though its residual is never measured, so the level
    // ends with the latest vectors and not necessarily the best ones.
    for (const FM_Step &step : pending)
        runOnNodes(analysis, stage, step.func);
    return 0;
}

int
corres(FM_Analysis &analysis, int m)
{
    FM_State &st = analysis.state();
    FM_Engine &e = st.engine;
    FM_CorrParms &p = st.corrParms;
    if (e.nspa * e.nfl > FM_PARM_ENTRIES || size_t(e.nspa) * size_t(e.nfl) > st.arsd.size())
        return 1;
    auto index = [&](int s, int l) { return size_t(s) * size_t(e.nfl) + size_t(l) - 1; };
    if (m == 0 && !seedCorrParms(analysis))
        return 1;
    const float f = float(1.0 / double(e.rho));
    for (int l = e.nfl; l >= 1; --l)
    {
        for (int s = 0; s < e.nspa; ++s)
        {
            FM_ArsData &en = st.arsd[index(s, l)];
            // Takes back one reduction made by an earlier call, up to the ceiling: a gain left at
            // 0.75 returns to 1. The brk values start from their seeds again, so halving them
            // lasts for one call only.
            float g = float(p.lgain[index(s, l)] / 0.75);
            if (g > p.lgainMax)
                g = p.lgainMax;
            p.lgain[index(s, l)] = g;
            en.lgain = g;
            en.brk2 = p.brk2[index(s, l)];
            en.brk1 = p.brk1[index(s, l)];
        }
        FM_ArsData &base = st.arsd[index(0, l)];
        layerRegion(analysis, base, l);
        int lrow, lcol;
        topLattice(e.nlv, lrow, lcol);
        int retries = 0;
        int L = e.nlv;
        for (; L >= e.levmin; --L)
        {
            // The levels are tasks of the analysis share, read between them.
            if (IM_ShareOp::shareAborted())
                return 1;
            // The weight is 1 at levmin and falls by the factor 0.36 per level above it, to 0.36
            // and then about 0.13.
            const double lw = std::pow(0.36, double(std::max(0, L - e.levmin)));
            st.lwt1 = st.lwt2 = st.lwt3 = st.lwt4 = lw;
            // P is a power of b that stops growing at the fourth: with lpb = 2, b is 2, so L = 3
            // has P = 4 and L = 5 and above have 16.
            const double b = std::sqrt(e.lpb) * std::sqrt(2.0);
            const int ex = std::min(std::max(L - 1, 0), 4);
            const double P = ex == 0 ? 1.0 : std::pow(b, double(ex));
            const int r = levelIterate(analysis, base, e.dwt0, float(P * e.dwt1),
                                       float(P * e.dwt2), L - 1, e.nbd, lrow, lcol, l);
            // The level's arrays could not be had: the pair's vectors would
            // be left unfinished.
            if (r < 0)
                return 1;
            if (r > 1)
            {
                OSprintf("corres = %d has failed.\n", r);
                return 1;
            }
            if (r == 1)
            {
                ++retries;
                for (int s = 0; s < e.nsp; ++s)
                {
                    FM_ArsData &en = st.arsd[index(s, l)];
                    for (int k = 1; k <= e.nh * e.nv; ++k)
                    {
                        // Back to the layer's initial motion, with f turning pixels into node
                        // units: 8 pixels at rho 4 become 2.
                        en.avh[k] = motion(e.tau, l) * f;
                        en.avv[k] = motion(e.tav, l) * f;
                    }
                }
                for (int s = 0; s < e.nspa; ++s)
                {
                    FM_ArsData &en = st.arsd[index(s, l)];
                    // Each fifth retry halves the brk values and leaves the gain alone. After nine
                    // retries the gain is down by 0.75 to the eighth power, to about a tenth, and
                    // the brk values are at half.
                    if (retries % 5 == 0)
                    {
                        en.brk2 *= 0.5f;
                        en.brk1 *= 0.5f;
                    }
                    else
                        en.lgain *= 0.75f;
                }
                if (retries <= 9)
                {
                    // Restarts the layer's pyramid: the loop's decrement turns nlv + 1 into nlv.
                    // From the tenth retry on there is no restart, and the layer goes on down from
                    // the reset vectors.
                    topLattice(e.nlv, lrow, lcol);
                    L = e.nlv + 1;
                    continue;
                }
            }
            // Interpolates start values for the nodes the next level adds, so it has to follow
            // this level's iteration.
            if (L <= e.nlv && refineLattice(analysis, base, lrow, lcol) != 0)
                return 1;
        }
        // Levels below levmin are interpolated without iterating, until each node has a vector.
        // With nlv 7 and levmin 5 the lattice is (1, 2) here; one call makes it (1, 1) and the
        // others do nothing.
        for (; L > 0; --L)
            if (refineLattice(analysis, base, lrow, lcol) != 0)
                return 1;
        // Stores the gains as the retries left them, for the next call to start from.
        for (int s = 0; s < e.nspa; ++s)
            p.lgain[index(s, l)] = st.arsd[index(s, l)].lgain;
    }
    const int n = e.nh * e.nv;
    if (n >= 1 && !st.arsd.empty())
    {
        const FM_ArsData &first = st.arsd[index(0, e.nfl)];
        // The extremes start from a real vector and not from 0, so a range that excludes zero
        // comes out right.
        e.minH = e.maxH = first.avh[1];
        e.minV = e.maxV = first.avv[1];
        for (int l = e.nfl; l >= 1; --l)
            for (int s = 0; s < e.nsp; ++s)
            {
                const FM_ArsData &en = st.arsd[index(s, l)];
                for (int k = n; k >= 1; --k)
                {
                    e.minH = std::min(e.minH, en.avh[k]);
                    e.maxH = std::max(e.maxH, en.avh[k]);
                    e.minV = std::min(e.minV, en.avv[k]);
                    e.maxV = std::max(e.maxV, en.avv[k]);
                }
            }
    }
    return 0;
}
