/*
 * Builds the records and arrays that the analysis of a frame pair works on. allocFrameRecords
 * sizes the record vectors and wires the pointers between them; once frames and band records are
 * linked in, initptr lays out the pyramid through layOutPyramid and levelSize, allocates by the
 * resulting counts, hands out pointers into the blocks and sets node positions and initial motion.
 * The counts live in the engine and the storage in the state, so the steps must run in that order.
 * Arrays whose size still fits are kept from pair to pair, contents included.
 */
#include "FM_State.h"

#include "FM_Analysis.h"
#include "OS_Printf.h"
#include "UT_ThreadPool.h"

#include <cmath>
#include <new>

namespace
{
// Rounds toward minus infinity where plain division rounds toward zero, so offsets below zero step
// evenly: floorDiv(-24, 5) is -5, not -4.
int
floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return int(q);
}

} // namespace

// Multiplies the rows and columns at the level's step; where factor and step differ, only every
// second point counts, rounded up. Step 1, factor 2 and extents 9 by 5 give 45 points, halved to
// 23. Extents must be at least 1, since a negative difference would become huge in the cast.
size_t
levelLatticePoints(const FM_LevelData &level)
{
    size_t b = size_t(level.step);
    size_t count = (size_t(level.yExtent - 1) / b + 1) * (size_t(level.xExtent - 1) / b + 1);
    if (level.factor != level.step)
        count = (count - 1) / 2 + 1;
    return count;
}

namespace
{
// An array of the wanted length, allocated unless it already has it; the
// analysis keeps these for all its pairs.
template <typename A>
bool
ensure(A &array, size_t length)
{
    // A matching length leaves the old contents in place, so callers cannot count on zeros.
    return array.size() == length || array.allocate(length, FM::theKeptMappedBytes);
}

// Count and length must both match; the same total in another shape is allocated again.
template <typename T>
bool
ensureBlock(FM_Block<T> &block, size_t arrays, size_t length)
{
    return (block.count() == arrays && block.length() == length && !block.empty()) ||
           block.allocate(arrays, length, FM::theKeptMappedBytes);
}
// made tells whether the points were made anew (all zero).
bool
ensurePoints(FM_Points<int16_t> &points, size_t values, size_t length, bool &made)
{
    made = false;
    if (points.count() == values && points.length() == length && !points.empty())
        return true;
    // made stays false for kept points and for a failed allocation, so the caller sets ggZero only
    // for fresh zeros.
    made = points.allocate(values, length, FM::theKeptMappedBytes);
    return made;
}
} // namespace

void
setEngineDefaults(FM_Analysis &analysis)
{
    FM_Engine &e = analysis.engine();
    // A fresh engine drops every earlier setting, so callers must set their own afterwards. Slot 0
    // of tau and tav is the node spacing that initptr uses; the slots from 1 on are the layers'
    // initial motion.
    e = FM_Engine();
    e.tau.assign(size_t(e.nfl) + 2, 0.0f);
    e.tav.assign(size_t(e.nfl) + 2, 0.0f);
    e.tau[0] = 4.0f;
    e.tav[0] = 4.0f;
}

// Gives level lv its step b and factor c. It climbs from (1, 1) to the coarsest level, doubling c
// and b in turn, then walks back down to lv. For nlv 5, levels 4 to 0 get (4, 4), (2, 4), (2, 2),
// (1, 2) and (1, 1), so c is either b or 2b.
void
pyramidFactors(int nlv, int lv, int &b, int &c)
{
    b = c = 1;
    for (int i = 0; i < nlv - 1; ++i)
    {
        if (c == b)
            c = 2 * c;
        else
            b = c;
    }
    for (int l = nlv - 1; l > lv; --l)
    {
        if (b == c)
            b = b / 2;
        else
            c = b;
    }
}

namespace
{
bool makeFrameRecords(FM_Analysis &analysis, int bands, int nspa, int nop, int nfl, int frames,
                      int nlv);
} // namespace

bool
allocFrameRecords(FM_Analysis &analysis, int bands, int nspa, int nop, int nfl, int frames, int nlv)
{
    if (bands < 1 || nspa < 1 || nop < 1 || nfl < 1 || frames < 1 || nlv < 1)
        return false;
    try
    {
        return makeFrameRecords(analysis, bands, nspa, nop, nfl, frames, nlv);
    }
    catch (const std::bad_alloc &)
    {
        // A range of more frames than memory holds.
        FM_State &st = analysis.state();
        // The records point into one another, so all four vectors go together. With arsd empty, a
        // later initptr returns 1 before it touches any record.
        st.imgd.clear();
        st.optf.clear();
        st.thwd.clear();
        st.arsd.clear();
        return false;
    }
}

namespace
{
bool
makeFrameRecords(FM_Analysis &analysis, int bands, int nspa, int nop, int nfl, int frames, int nlv)
{
    FM_State &st = analysis.state();
    const int shares = analysis.getShareCount() > 0 ? analysis.getShareCount() : 1;
    // Entry e is s * nfl + f, so the layers of one s lie side by side. With nop 3, entry 2 owns
    // optf records 6 to 8.
    const size_t entries = size_t(nspa) * size_t(nfl);

    st.imgd.clear();
    st.imgd.resize(size_t(frames));
    for (FM_ImgData &frame : st.imgd)
    {
        frame.lvd.clear();
        frame.lvd.resize(size_t(nlv));
    }

    st.optf.clear();
    st.optf.resize(entries * size_t(nop));
    st.thwd.clear();
    st.thwd.resize(entries * size_t(shares));
    st.arsd.clear();
    st.arsd.resize(entries);
    for (size_t e = 0; e < entries; ++e)
    {
        FM_ArsData &a = st.arsd[e];
        // These pointers are taken only after optf and thwd have their final size; resizing either
        // one later would leave them dangling.
        a.optf = &st.optf[e * size_t(nop)];
        a.thwd.resize(size_t(shares));
        for (int t = 0; t < shares; ++t)
            a.thwd[size_t(t)] = &st.thwd[e * size_t(shares) + size_t(t)];
    }
    for (FM_OptFlow &o : st.optf)
    {
        o.derm.assign(size_t(bands), nullptr);
        o.derp.assign(size_t(bands), nullptr);
        o.derw.assign(size_t(bands), nullptr);
    }
    st.bands = bands;
    st.shares = shares;
    // Makes the next initptr go through the tg, bcn and cg arrays as well, even without force.
    st.arraysReady = false;
    return true;
}
} // namespace

// Fits one level's lattice into a frame and stores its offsets and extents. Returns 0 if it fits,
// -1 or -2 if it covers too little of the width or height, which makes layOutPyramid try fewer
// levels, and a positive code for other failures. flag is 0 for the coarsest level, which fixes
// the frame's margins; finer levels read them, so the coarsest must come first.
int
levelSize(FM_Analysis &analysis, FM_ImgData &frame, double extraH, double extraV, double boundH,
          double boundV, int factor, int lv, int flag)
{
    const int r = analysis.engine().rho;
    if (lv < 0 || size_t(lv) >= frame.lvd.size() || r < 1 || factor < 1)
        return 1;
    FM_LevelData &level = frame.lvd[size_t(lv)];
    // The bounds are rounded up before scaling: boundH 1.5 at factor 4 gives ki = 4 * 3 * 2 = 24.
    const int mh = factor * int(std::floor(3.0 * std::ceil(extraH)));
    const int ki = factor * int(std::floor(3.0 * std::ceil(boundH)));
    const int mv = factor * int(std::floor(3.0 * std::ceil(extraV)));
    const int kj = factor * int(std::floor(3.0 * std::ceil(boundV)));
    // With r 1, width 100, ic 0, no extra and ki 24 at factor 4, colOffset is -24, across is
    // floorDiv(51, 4) = 12 and xExtent is 49.
    const int colOffset = floorDiv(int64_t(mh) + frame.ic - ki, r);
    const int rowOffset = floorDiv(int64_t(mv) + frame.jc - kj, r);
    const int across = floorDiv(int64_t(frame.width) + int64_t(r) * colOffset + mh - frame.ic - ki - 1,
                                int64_t(factor) * r);
    const int down = floorDiv(int64_t(frame.height) + int64_t(r) * rowOffset + mv - frame.jc - kj - 1,
                              int64_t(factor) * r);
    level.colOffset = colOffset;
    level.rowOffset = rowOffset;
    level.xExtent = factor * across + 1;
    level.yExtent = factor * down + 1;

    // The lattice must span at least a quarter of the frame. At factor 8 the same bound gives ki
    // 48 and across 0, and 0 < 100 rejects the level. The product is formed in 64 bits to keep it
    // from overflowing int.
    if (4 * int64_t(factor) * r * across < frame.width)
        return -1;
    if (4 * int64_t(factor) * r * down < frame.height)
        return -2;
    if (across < 1 || down < 1)
    {
        OSprintf("\nNo processing can occur since : width = %d; height = %d;\n", across, down);
        return 1;
    }
    if (flag == 0)
    {
        frame.marginX = ki + r * colOffset - frame.ic;
        frame.marginY = kj + r * rowOffset - frame.jc;
        level.ki = ki;
        level.kj = kj;
    }
    else
    {
        // Turns the margin equation of the coarsest level round to get ki, so all levels keep one
        // margin while colOffset differs. The result may exceed this level's own bound but must
        // not fall below it.
        level.ki = frame.marginX + frame.ic - r * colOffset;
        if (level.ki < ki)
        {
            OSprintf("ki[lv] = %d; ki = %d;\n", level.ki, ki);
            return 1;
        }
        level.kj = frame.marginY + frame.jc - r * rowOffset;
        if (level.kj < kj)
        {
            OSprintf("kj[lv] = %d; kj = %d;\n", level.kj, kj);
            return 3;
        }
    }
    frame.paddedWidth = frame.width;
    frame.paddedHeight = frame.height;
    return 0;
}

namespace
{
// Lays out every level of the linked pair, lowering nlv while the coarsest
// level does not fit.
int
layOutPyramid(FM_Analysis &analysis)
{
    FM_State &st = analysis.state();
    FM_Engine &e = st.engine;
    for (;;)
    {
        bool restart = false;
        for (FM_ArsData &a : st.arsd)
        {
            // npl starts again for each entry, so it ends as one entry's total and not a sum over
            // entries. Levels are laid coarsest first, which puts the coarsest at offset 0.
            e.npl = 0;
            for (int lv = e.nlv - 1; lv >= 0 && !restart; --lv)
            {
                int b, c;
                pyramidFactors(e.nlv, lv, b, c);
                size_t count = 0;
                for (int i = 0; i < e.nop; ++i)
                {
                    FM_OptFlow &o = a.optf[i];
                    if (!o.imgm || !o.imgp)
                        return 1;
                    const int flag = e.nlv - lv - 1;
                    int rm = levelSize(analysis, *o.imgm, 0, 0, e.scaleBoundH, e.scaleBoundV, c, lv, flag);
                    int rp = rm < 0 ? rm
                                    : levelSize(analysis, *o.imgp, 0, 0, e.scaleBoundH, e.scaleBoundV,
                                                c, lv, flag);
                    // Steps, factors and margins all depend on the number of levels, so one frame
                    // that does not fit sends every entry back to the start. nlv stays lowered for
                    // the caller; with a single level there is nothing left to drop and the layout
                    // fails.
                    if (rm < 0 || rp < 0)
                    {
                        if (e.nlv - 1 < 1)
                            return rm < 0 ? -1 : -2;
                        --e.nlv;
                        restart = true;
                        break;
                    }
                    if (rm > 0)
                        return 1;
                    if (rp > 0)
                        return 2;
                    if (o.imgm->paddedWidth != o.imgp->paddedWidth)
                        return 3;
                    if (o.imgm->paddedHeight != o.imgp->paddedHeight)
                        return 4;
                    FM_LevelData &lm = o.imgm->lvd[size_t(lv)];
                    FM_LevelData &lp = o.imgp->lvd[size_t(lv)];
                    lm.step = lp.step = b;
                    lm.factor = lp.factor = c;
                    // Needs the step and factor set just above. Both frames must have the same
                    // count because they share one offset per level.
                    count = levelLatticePoints(lm);
                    if (levelLatticePoints(lp) != count)
                        return 5;
                    for (FM_LevelData *l : {&lm, &lp})
                    {
                        // The geometric mean puts a (1, 2) level at about 1.41, between its
                        // neighbours' 1 and 2.
                        l->scale = std::sqrt(double(b) * double(c));
                        l->sgmg = e.scaleBoundH;
                        l->sgdg = e.scaleBoundV;
                        l->offset = int(e.npl);
                    }
                }
                if (!restart)
                    e.npl += count;
            }
            if (restart)
                break;
        }
        if (!restart)
            return 0;
    }
}
} // namespace

// Returns 0 when the pair is ready, the code of layOutPyramid if the layout fails, and 6 to 8 for
// failed allocations; 8 also means too few band records. Every successful call resets node
// positions and motion vectors, even if all arrays were kept.
int
initptr(FM_Analysis &analysis, bool force)
{
    FM_State &st = analysis.state();
    FM_Engine &e = st.engine;
    if (e.nh < 1 || e.nv < 1 || st.arsd.empty())
        return 1;
    // Nodes are numbered from 1, so node arrays have one slot more than there are nodes.
    e.nnd = size_t(e.nh) * size_t(e.nv) + 1;
    if (int r = layOutPyramid(analysis))
        return r;

    const FM_ImgData &first = *st.arsd[0].optf[0].imgm;
    e.npx = size_t(first.paddedWidth) * size_t(first.paddedHeight);

    const size_t nnd = e.nnd;
    const size_t entries = st.arsd.size();
    const size_t nspa = size_t(e.nspa);
    const size_t nop = size_t(e.nop);
    const size_t nfl = size_t(e.nfl);
    // Rounded up to a multiple of four: an nnd of 5 gives 8.
    const size_t flagLength = (nnd + 3) / 4 * 4;
    if (!ensureBlock(st.nodes, 8, nnd) || !ensureBlock(st.vectors, 2 * entries, nnd) ||
        !ensureBlock(st.flags, 2 * entries, flagLength))
    {
        OSprintf("memory requested for array csp failed,");
        return 6;
    }
    if (!ensureBlock(st.sharedArrays, FM_SHARED_ARRAYS * nspa, nnd) ||
        !ensureBlock(st.optArrays, FM_OPT_ARRAYS * nspa * nop, nnd) ||
        !ensureBlock(st.threadArrays, 9 * nspa, nnd) || !ensureBlock(st.derivWork, 5, e.npx))
    {
        OSprintf("memory requested for array cgg failed,");
        return 7;
    }
    size_t msp = st.sharedArrays.bytes() + st.optArrays.bytes() + st.threadArrays.bytes() +
                 st.derivWork.bytes();

    // The frame records of both frames of the pair.
    const bool make = !st.arraysReady || force;
    const size_t nch = size_t(e.nch);
    for (int side = 0; side < 2; ++side)
    {
        std::vector<std::unique_ptr<FM_DerData>> &recs = side == 0 ? st.derm : st.derp;
        const char *which = side == 0 ? "derm" : "derp";
        for (size_t i = 0; i < nop; ++i)
        {
            if (recs.size() < (i + 1) * nch || nch == 0)
                return 8;
            FM_DerData &head = *recs[i * nch];
            if (!ensure(head.fkStore, e.npx))
            {
                OSprintf("memory requested for array popt->%s[0]->fk failed, msp = %zu\n", which, msp);
                return 8;
            }
            msp += head.fkStore.bytes();
            // tg and bcn belong to the side's first record and cg to its first nch records.
            // fkStore and fg are checked on every call instead.
            if (make && i == 0)
            {
                if (!ensure(head.tg, nnd))
                {
                    OSprintf("memory requested for array tg failed, msp = %zu\n", msp);
                    return 8;
                }
                msp += head.tg.bytes();
                if (!ensure(head.bcn, nnd))
                {
                    OSprintf("memory requested for array bcn failed, msp = %zu\n", msp);
                    return 8;
                }
                msp += head.bcn.bytes();
                for (size_t k = 0; k < nch; ++k)
                {
                    FM_DerData &rec = *recs[k];
                    if (!ensureBlock(rec.cg, 6, nnd))
                    {
                        OSprintf("memory requested for array %s failed, msp = %zu\n",
                                 side == 0 ? "cgm" : "cgp", msp);
                        return 8;
                    }
                    msp += rec.cg.bytes();
                }
            }
            for (size_t k = 0; k < nch; ++k)
            {
                FM_DerData &rec = *recs[i * nch + k];
                // npl changes when layOutPyramid drops a level, so the length is compared even if
                // nothing is forced.
                if (make || rec.gg.length() != e.npl)
                {
                    bool made = false;
                    if (!ensurePoints(rec.gg, FM_DERIV_ARRAYS, e.npl, made) ||
                        !ensure(rec.lmap, e.npl))
                    {
                        OSprintf("memory requested for array %s[%zu] failed, msp = %zu\n",
                                 side == 0 ? "ggm" : "ggp", i * nch + k, msp);
                        return 8;
                    }
                    // Kept points may hold the last pair's values, so their flag is left alone.
                    if (made)
                        rec.ggZero = true;
                    msp += rec.gg.bytes() + rec.lmap.bytes();
                }
                if (!ensure(rec.fg, e.npx))
                {
                    OSprintf("memory requested for array popt->%s[%zu]->fg failed, msp = %zu\n",
                             which, i * nch + k, msp);
                    return 8;
                }
                msp += rec.fg.bytes();
                // The nch records of one i share the head's store. The pointer is set on every
                // call because a new allocation can move the store.
                rec.fk = head.fkStore.data();
            }
        }
    }

    // Every record's arrays.
    for (size_t en = 0; en < entries; ++en)
    {
        FM_ArsData &a = st.arsd[en];
        // Vectors and flags are separate for each entry, while the shared, opt and thread arrays
        // go by s, so the layers of one s use the same memory. With nfl 2, entry 3 has s 1 and
        // takes vectors 6 and 7.
        const size_t s = en / nfl;
        a.avh = st.vectors.array(2 * en);
        a.avv = st.vectors.array(2 * en + 1);
        for (int j = 0; j < FM_SHARED_ARRAYS; ++j)
            a.shared[j] = st.sharedArrays.array(s * FM_SHARED_ARRAYS + size_t(j));
        for (size_t i = 0; i < nop; ++i)
            for (int j = 0; j < FM_OPT_ARRAYS; ++j)
                a.optf[i].arrays[j] = st.optArrays.array((s * nop + i) * FM_OPT_ARRAYS + size_t(j));
        for (size_t t = 0; t < a.thwd.size(); ++t)
        {
            FM_ThreadData &w = *a.thwd[t];
            w.flga = st.flags.array(2 * en);
            w.flgb = st.flags.array(2 * en + 1);
            // There is one set of nine for each s, and it goes to share 0; the other shares'
            // pointers are null and must not be read through.
            for (int j = 0; j < 9; ++j)
                w.arrays[j] = t == 0 ? st.threadArrays.array(s * 9 + size_t(j)) : nullptr;
        }
    }

    // Node positions and the layers' initial motion.
    float *xnd = st.xnd();
    float *ynd = st.ynd();
    for (int y = 0; y < e.nv; ++y)
        for (int x = 0; x < e.nh; ++x)
        {
            // With nh 10 and spacing 4, x 2 and y 3 give node 33 at (8, 12).
            size_t k = size_t(x) + 1 + size_t(e.nh) * size_t(y);
            xnd[k] = float(x) * e.tau[0];
            ynd[k] = float(y) * e.tav[0];
        }
    for (size_t en = 0; en < entries; ++en)
    {
        // Slot 0 is the node spacing, so the first layer reads slot 1. A layer past the end of tau
        // or tav starts at rest.
        const size_t f = en % nfl + 1;
        const float h = f < e.tau.size() ? e.tau[f] / float(e.rho) : 0.0f;
        const float v = f < e.tav.size() ? e.tav[f] / float(e.rho) : 0.0f;
        FM_ArsData &a = st.arsd[en];
        for (size_t k = 1; k < nnd; ++k)
        {
            a.avh[k] = h;
            a.avv[k] = v;
        }
    }
    st.arraysReady = true;
    return 0;
}

// Falls back to 1 without a pool or with an empty one, so the result can be used as a divisor.
int
poolThreadCount()
{
    UT_ThreadPool *pool = IM_Op::getThreadPool();
    int n = pool ? pool->getNumThreads() : 0;
    return n > 0 ? n : 1;
}
