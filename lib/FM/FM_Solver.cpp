#include "FM_Solver.h"

#include "FM_Analysis.h"
#include "FM_NodeLists.h"
#include "FM_SolverPrivate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

static_assert(FM_SYSTEM_ARRAYS <= FM_SHARED_ARRAYS, "the system's arrays are shared arrays");

// The sums of one solve, kept per iteration so that every task can form
// the step lengths itself from the shares' partial sums.
struct FM_SolverRun
{
    int ncg = 0;
    int nsp = 0;
    int shares = 1;
    std::vector<double> rr;         // per position and share
    std::vector<double> ru, wu;     // r.u and w.u per iteration, position and share
    std::atomic<bool> stopped{false};

    size_t at(int j, int s, int t) const
    {
        return (size_t(j) * size_t(nsp) + size_t(s)) * size_t(shares) + size_t(t);
    }
    // The sum over the entry's shares, the last first.
    double sum(const std::vector<double> &part, int j, int s, const FM_ArsData &entry) const
    {
        double total = 0.0;
        for (size_t t = std::min(entry.thwd.size(), size_t(shares)); t-- > 0;)
            total += part[at(j, s, int(t))];
        return total;
    }
};

namespace
{
typedef FM_SolverRun SolverRun;
typedef FM_SolverStorage Storage;
typedef FM_SolverRun8 Run;

// How many places the products follow the updates past the farthest
// partner of the share.
const int theProductLag = 16;
// How many nodes are updated at a time before the products that follow.
const int theUpdateBlock = 64;
// Spare floats past a storage array's last place.
const size_t theSlack = 16;

// The floats of one array of an entry with that many places: whole cache
// lines.
inline size_t
strideOf(size_t places)
{
    return (places + 15) / 16 * 16;
}

// Room for count floats, kept from call to call; false when the memory
// cannot be had. The first call makes room for most floats, the most any
// level of the analysis needs, so that the finer levels that follow find
// it made. The room is mapped memory that reads zero until written, so
// pages that a solve never writes (the values kept for the other shares,
// with one share) are never touched; where it grows, what it held is kept.
bool
ensureSize(FM_Array<float> &v, size_t count, size_t most)
{
    if (v.size() >= count + theSlack)
        return true;
    FM_Array<float> grown;
    if (!grown.allocate(std::max(count, most) + theSlack, FM::theKeptMappedBytes))
        return false;
    if (!v.empty())
        std::memcpy(grown.data(), v.data(), v.bytes());
    v = std::move(grown);
    return true;
}

inline SolverRun &
runOf(FM_StageJob &job)
{
    return *static_cast<SolverRun *>(job.stage->params);
}

inline Storage
storageOf(FM_ArsData &entry)
{
    const size_t places = entry.nodeList.size() + 1;
    return {entry.solver.rows.data(), entry.solver.state.data(), entry.solver.halo.data(), places,
            strideOf(places)};
}

// A share's runs of regular nodes (own.solverRuns) and the nodes outside
// them (own.solverSingles), in order: per node its index in the share, its
// foreign bits and its eight partner places, so that the products read
// them from one short list. The residual's phase finds them where the
// share's lists are new.

// The ints of one node's entry in the singles list.
const int theSingle = 10;

// The entry of share node i in the singles list, from cursor on (the nodes
// are asked for in order).
inline const int *
singleAt(const std::vector<int> &singles, size_t &cursor, int i)
{
    while (singles[cursor] < i)
        cursor += theSingle;
    return singles.data() + cursor;
}

// Walks the share's nodes from..to - 1 in order, and returns where it
// stopped: the groups of eight that lie in one run go to wide(i, groups,
// run, skip) a run piece at a time (node i first), every other node to
// one(i). The last nodes of a run go as one group ending at its end whose
// first skip nodes were formed already; the last nodes before to of a run
// that goes on past it are left to the next call. cursor is the first run
// not yet passed.
template <typename W, typename O>
inline int
forNodes(const std::vector<Run> &runs, size_t &cursor, int from, int to, const W &wide,
         const O &one)
{
    int i = from;
    while (i < to)
    {
        while (cursor < runs.size() && runs[cursor].end <= i)
            ++cursor;
        if (cursor < runs.size() && runs[cursor].begin <= i)
        {
            const Run &r = runs[cursor];
            const int groups = (std::min(r.end, to) - i) / 8;
            if (groups > 0)
            {
                wide(i, groups, r, 0);
                i += 8 * groups;
                continue;
            }
            if (r.end > to)
                return i;
            wide(r.end - 8, 1, r, 8 - (r.end - i));
            i = r.end;
            continue;
        }
        one(i);
        ++i;
    }
    return i;
}

// The eight partial sums added in a fixed order.
inline double
total(const double sum[8])
{
    double t = 0.0;
    for (int k = 0; k < 8; ++k)
        t += sum[k];
    return t;
}

// q = A p from the coupling terms (su, sv) of the eight partner entries,
// the diagonal block (d0, d1, d2) and the node's own p = (pu, pv): the
// terms of entries 1 to 7, the diagonal terms, then entry 0's, in that
// fixed order (the kernels' order too).
inline __attribute__((always_inline)) void
sumTerms(const float su[8], const float sv[8], float d0, float d1, float d2, float pu, float pv,
         float &qu, float &qv)
{
    float u = su[1], v = sv[1];
    for (int j = 2; j < 8; ++j)
    {
        u += su[j];
        v += sv[j];
    }
    u += pu * d0;
    u += pv * d1;
    v += pu * d1;
    v += pv * d2;
    qu = su[0] + u;
    qv = sv[0] + v;
}

// u = M r for the residual (ru, rv) and the preconditioner block (uu, uv,
// vv).
inline void
precondition(float muu, float muv, float mvv, float ru, float rv, float &uu, float &uv)
{
    uu = muv * rv + muu * ru;
    uv = muv * ru + mvv * rv;
}

// The step lengths of iteration j of position s, formed by every task alike
// from the shares' sums: beta (0 on the first iteration) and alpha.
// False when r.u or p.A p vanishes: the solve is over.
bool
stepLengths(const SolverRun &run, int j, int s, const FM_ArsData &entry, float &beta, float &alpha)
{
    double b = 0.0, denominator = 0.0, previous = 0.0;
    for (int i = 0; i <= j; ++i)
    {
        const double ru = 0.0 + run.sum(run.ru, i, s, entry);
        const double wu = run.sum(run.wu, i, s, entry);
        if (ru == 0.0)
            return false;
        if (i == 0)
        {
            b = 0.0;
            denominator = wu;
        }
        else
        {
            b = ru / run.sum(run.ru, i - 1, s, entry);
            denominator = wu - b * ru / previous;
        }
        if (denominator == 0.0)
            return false;
        previous = ru / denominator;
    }
    beta = float(b);
    alpha = float(previous);
    return true;
}

// Phase 0: the rows of the share's nodes, their x and preconditioner, r =
// b - A x and u = M r, with the share's r.r and r.u; r goes to the halo
// buffer the first iteration reads. The rows of the other shares are being
// filled meanwhile, so at a partner of another share the block of the pair
// and x come from the system's arrays.
void
residual(FM_StageJob &job)
{
    SolverRun &run = runOf(job);
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        float *const *a = entry.shared;
        const Storage st = storageOf(entry);
        const bool wide = fmSolverWide();
        if (!own.solverRunsFound || own.solverRunsWide != wide)
        {
            fmSolverFindRuns(entry, own, own.solverRuns, own.solverSingles);
            own.solverRunsFound = true;
            own.solverRunsWide = wide;
        }
        const std::vector<Run> &runs = own.solverRuns;
        size_t cursor = 0;
        forNodes(
            runs, cursor, 0, own.nodeCount,
            [&](int i, int groups, const Run &r, int) {
                if (r.nodeStep == 1)
                    fmSolverWideCopy(st, size_t(own.firstPlace + i), groups, a, own.nodes[i],
                                     r.nodeOffset);
                else
                    for (int n = i; n < i + 8 * groups; ++n)
                        fmSolverCopyNode(st, a, own, n);
            },
            [&](int i) { fmSolverCopyNode(st, a, own, i); });
        const float *xu = a[FM_DVH], *xv = a[FM_DVV];
        double rr = 0.0, ru = 0.0, sums[16] = {};
        const auto one = [&](int i) {
            const int k = own.nodes[i];
            const int place = own.firstPlace + i;
            const int *partners = own.partners + 8 * i;
            float su[8], sv[8];
            for (int j = 0; j < 8; ++j)
            {
                su[j] = sv[j] = 0.0f;
                const int k2 = partners[j];
                if (k2 < 0)
                    continue;
                // The block of a pair where the node is the second
                // node is kept at the node itself.
                const int d = j / 2, at = j % 2 == 0 ? k2 : k;
                const float uu = a[FM_CPUU + 3 * d][at], uv = a[FM_CPUV + 3 * d][at],
                            vv = a[FM_CPVV + 3 * d][at];
                const float u = xu[k2], v = xv[k2];
                su[j] = uu * u + uv * v;
                sv[j] = vv * v + uv * u;
            }
            float qu, qv;
            sumTerms(su, sv, st.row(FM_SR_DUU)[place], st.row(FM_SR_DUV)[place],
                     st.row(FM_SR_DVV)[place], st.vec(FM_SS_XU)[place],
                     st.vec(FM_SS_XV)[place], qu, qv);
            const float rU = st.vec(FM_SS_SU)[place] - qu;
            const float rV = st.vec(FM_SS_SV)[place] - qv;
            float zU, zV;
            precondition(st.vec(FM_SS_MUU)[place], st.vec(FM_SS_MUV)[place],
                         st.vec(FM_SS_MVV)[place], rU, rV, zU, zV);
            st.vec(FM_SS_RU)[place] = rU;
            st.vec(FM_SS_RV)[place] = rV;
            st.vec(FM_SS_ZU)[place] = zU;
            st.vec(FM_SS_ZV)[place] = zV;
            rr += double(rU * rU + rV * rV);
            ru += double(rU * zU + rV * zV);
            if (own.foreign[i] != 0)
            {
                st.kept(0, FM_SH_RU)[place] = rU;
                st.kept(0, FM_SH_RV)[place] = rV;
                st.kept(0, FM_SH_ZU)[place] = zU;
                st.kept(0, FM_SH_ZV)[place] = zV;
            }
        };
        cursor = 0;
        // The nodes with partners of another share go one by one: the
        // other shares are filling their rows meanwhile.
        forNodes(
            runs, cursor, 0, own.nodeCount,
            [&](int i, int groups, const Run &r, int skip) {
                if (r.foreign == 0)
                    fmSolverWideResidual(st, size_t(own.firstPlace + i), groups, r.offset, skip,
                                         sums);
                else
                    for (int n = i + skip; n < i + 8 * groups; ++n)
                        one(n);
            },
            one);
        run.rr[run.at(0, s, job.share)] = rr + total(sums);
        run.ru[run.at(0, s, job.share)] = ru + total(sums + 8);
    });
}

// w = A u at the node of the singles entry, into its vectors; returns its
// u.w. Partner entry j is at place partners[j]: a missing partner is the place past the last
// node, whose block and u are zero, so its terms are the zeros they would
// be without it. u at another share's node comes from foreignU(place, u,
// v). The terms are added as the kernels add them.
template <typename F>
inline __attribute__((always_inline)) double
productOfU(const Storage &st, const FM_ThreadData &own, const int *single, const F &foreignU)
{
    const int place = own.firstPlace + single[0];
    const unsigned foreign = unsigned(single[1]);
    const int *partners = single + 2;
    const float *zu = st.vec(FM_SS_ZU), *zv = st.vec(FM_SS_ZV);
    float pu[8], pv[8];
    // Most nodes have all their partners in the share. u at another
    // share's node is never read here: that share is writing it.
    if (foreign == 0)
        for (int j = 0; j < 8; ++j)
        {
            pu[j] = zu[partners[j]];
            pv[j] = zv[partners[j]];
        }
    else
        for (int j = 0; j < 8; ++j)
        {
            if (foreign >> j & 1u)
                foreignU(partners[j], pu[j], pv[j]);
            else
            {
                pu[j] = zu[partners[j]];
                pv[j] = zv[partners[j]];
            }
        }
    float su[8], sv[8];
    for (int d = 0; d < FM_DIRECTIONS; ++d)
    {
        const float *uu = st.row(3 * d), *uv = st.row(3 * d + 1), *vv = st.row(3 * d + 2);
        su[2 * d] = uu[place] * pu[2 * d] + uv[place] * pv[2 * d];
        sv[2 * d] = vv[place] * pv[2 * d] + uv[place] * pu[2 * d];
        const int e = partners[2 * d + 1];
        su[2 * d + 1] = uu[e] * pu[2 * d + 1] + uv[e] * pv[2 * d + 1];
        sv[2 * d + 1] = uv[e] * pu[2 * d + 1] + vv[e] * pv[2 * d + 1];
    }
    const float u0 = zu[place], v0 = zv[place];
    float u, v;
    sumTerms(su, sv, st.row(FM_SR_DUU)[place], st.row(FM_SR_DUV)[place],
             st.row(FM_SR_DVV)[place], u0, v0, u, v);
    st.vec(FM_SS_WU)[place] = u;
    st.vec(FM_SS_WV)[place] = v;
    return double(u0 * u + v0 * v);
}

// Phase 1: w = A u from the residual's u, with the share's w.u; w goes to
// the halo buffer the first iteration reads, which also holds the u of
// another share's node.
void
firstProduct(FM_StageJob &job)
{
    SolverRun &run = runOf(job);
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        const Storage st = storageOf(entry);
        const std::vector<Run> &runs = own.solverRuns;
        const std::vector<int> &singles = own.solverSingles;
        double wu = 0.0, sums[8] = {};
        size_t cursor = 0, single = 0;
        forNodes(
            runs, cursor, 0, own.nodeCount,
            [&](int i, int groups, const Run &r, int skip) {
                const FM_SolverForeign other = {r.foreign, 0, 0, true, false, 0.0f, 0.0f};
                fmSolverWideProduct(st, size_t(own.firstPlace + i), groups, r.offset, skip, sums,
                                    other);
            },
            [&](int i) {
                const int *node = singleAt(singles, single, i);
                wu += productOfU(st, own, node, [&](int n, float &nu, float &nv) {
                    nu = st.kept(0, FM_SH_ZU)[n];
                    nv = st.kept(0, FM_SH_ZV)[n];
                });
                if (node[1] != 0)
                {
                    const int place = own.firstPlace + i;
                    st.kept(0, FM_SH_WU)[place] = st.vec(FM_SS_WU)[place];
                    st.kept(0, FM_SH_WV)[place] = st.vec(FM_SS_WV)[place];
                }
            });
        run.wu[run.at(0, s, job.share)] = wu + total(sums);
    });
}

// x of the share's nodes from..to - 1 back into the system's arrays.
void
storeSolution(const Storage &st, FM_ArsData &entry, const FM_ThreadData &own, int from, int to)
{
    const float *xu = st.vec(FM_SS_XU), *xv = st.vec(FM_SS_XV);
    for (int i = from; i < to; ++i)
    {
        const size_t place = size_t(own.firstPlace + i);
        entry.shared[FM_DVH][own.nodes[i]] = xu[place];
        entry.shared[FM_DVV][own.nodes[i]] = xv[place];
    }
}

// The update of iteration j at own node i (see iteration); returns its r.u.
inline double
updateNode(const Storage &st, int place, float beta, float alpha, bool first)
{
    const size_t p = size_t(place);
    float *x[2] = {st.vec(FM_SS_XU) + p, st.vec(FM_SS_XV) + p};
    float *pp[2] = {st.vec(FM_SS_PU) + p, st.vec(FM_SS_PV) + p};
    float *r[2] = {st.vec(FM_SS_RU) + p, st.vec(FM_SS_RV) + p};
    float *s[2] = {st.vec(FM_SS_SU) + p, st.vec(FM_SS_SV) + p};
    const float *w[2] = {st.vec(FM_SS_WU) + p, st.vec(FM_SS_WV) + p};
    float *z[2] = {st.vec(FM_SS_ZU) + p, st.vec(FM_SS_ZV) + p};
    for (int c = 0; c < 2; ++c)
    {
        if (first)
        {
            *pp[c] = *z[c];
            *s[c] = *w[c];
        }
        else
        {
            *pp[c] = beta * *pp[c] + *z[c];
            *s[c] = beta * *s[c] + *w[c];
        }
        *x[c] += alpha * *pp[c];
        *r[c] = *r[c] - alpha * *s[c];
    }
    precondition(st.vec(FM_SS_MUU)[p], st.vec(FM_SS_MUV)[p], st.vec(FM_SS_MVV)[p], *r[0], *r[1],
                 *z[0], *z[1]);
    return double(*r[0] * *z[0] + *r[1] * *z[1]);
}

// Phase 2 + j, unless a system has a vanishing r.u or p.A p (then the solve
// stops for all, and x is stored): p = u + beta p and s = w + beta s (p = u
// and s = w on the first iteration), x += alpha p, r -= alpha s and u = M r
// at the share's own nodes; then, but for the last iteration, w = A u with
// the share's r.u and w.u for the next. The products follow the updates
// a little more than partnerReach places behind, once u is new at every
// partner in the share. u at another share's node is formed from the r, s
// and w that share kept for iteration j; the share keeps its own new ones
// in the other buffer. The last iteration stores x.
void
iteration(FM_StageJob &job, int j)
{
    SolverRun &run = runOf(job);
    const FM_StageRecord &sr = *job.stage;
    bool stop = run.stopped.load(std::memory_order_relaxed);
    for (int s = 0; s < sr.nsp && !stop; ++s)
    {
        const FM_ArsData &entry = sr.data[size_t(s) * size_t(sr.nfl)];
        float beta, alpha;
        if (!stepLengths(run, j, s, entry, beta, alpha))
        {
            run.stopped.store(true, std::memory_order_relaxed);
            stop = true;
        }
    }
    // Every share sees the same sums and stops in the same phase; those of
    // a later phase store the same x again.
    if (stop)
    {
        forStageEntries(job, [&](int, FM_ArsData &entry, FM_ThreadData &own) {
            storeSolution(storageOf(entry), entry, own, 0, own.nodeCount);
        });
        return;
    }
    const int in = j % 2, out = 1 - in;
    const bool first = j == 0, last = j + 1 == run.ncg;
    const bool wide = fmSolverWide();
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        float beta, alpha;
        stepLengths(run, j, s, entry, beta, alpha);
        const Storage store = storageOf(entry);
        float *const *a = entry.shared;
        const std::vector<Run> &runs = own.solverRuns;
        // u at another share's node from what it kept for this iteration.
        const auto foreignU = [&](int n, float &nu, float &nv) {
            const auto kept = [&](int q) { return store.kept(in, q)[n]; };
            float su, sv;
            if (first)
            {
                su = kept(FM_SH_WU);
                sv = kept(FM_SH_WV);
            }
            else
            {
                su = beta * kept(FM_SH_SU) + kept(FM_SH_WU);
                sv = beta * kept(FM_SH_SV) + kept(FM_SH_WV);
            }
            const float ru = kept(FM_SH_RU) - alpha * su;
            const float rv = kept(FM_SH_RV) - alpha * sv;
            // The preconditioner from the system's arrays, which no share
            // writes during the solve.
            const int k = entry.nodeList[size_t(n)];
            precondition(a[FM_PCUU][k], a[FM_PCUV][k], a[FM_PCVV][k], ru, rv, nu, nv);
        };
        double ru = 0.0, wu = 0.0, ruSums[8] = {}, wuSums[8] = {};
        size_t cursor = 0;
        const auto wideProduct = [&](int i, int groups, const Run &r, int skip) {
            const FM_SolverForeign other = {r.foreign, in, out, false, first, beta, alpha};
            fmSolverWideProduct(store, size_t(own.firstPlace + i), groups, r.offset, skip,
                                wuSums, other);
        };
        const std::vector<int> &singles = own.solverSingles;
        size_t single = 0;
        const auto multiply = [&](int i) {
            const int *node = singleAt(singles, single, i);
            wu += productOfU(store, own, node, foreignU);
            if (node[1] != 0)
            {
                const size_t place = size_t(own.firstPlace + i);
                const int from[6] = {FM_SS_RU, FM_SS_RV, FM_SS_SU, FM_SS_SV, FM_SS_WU, FM_SS_WV};
                const int to[6] = {FM_SH_RU, FM_SH_RV, FM_SH_SU, FM_SH_SV, FM_SH_WU, FM_SH_WV};
                for (int c = 0; c < 6; ++c)
                    store.kept(out, to[c])[place] = store.vec(from[c])[place];
            }
        };
        // A few places more than the farthest partner, so that the u a
        // product reads was stored a while before, not just now.
        const int reach = own.partnerReach + theProductLag;
        int next = 0; // the first node whose product is not formed
        for (int i = 0; i < own.nodeCount; i += theUpdateBlock)
        {
            const int end = std::min(i + theUpdateBlock, own.nodeCount);
            int from = i;
            if (wide)
            {
                const int groups = (end - i) / 8;
                fmSolverWideUpdate(store, size_t(own.firstPlace + i), groups, beta, alpha,
                                   first, ruSums);
                from += 8 * groups;
            }
            for (int n = from; n < end; ++n)
                ru += updateNode(store, own.firstPlace + n, beta, alpha, first);
            if (last)
            {
                storeSolution(store, entry, own, i, end);
                continue;
            }
            const int upto = end == own.nodeCount ? end : end - reach;
            if (upto > next)
                next = forNodes(runs, cursor, next, upto, wideProduct, multiply);
        }
        if (last)
            return;
        run.ru[run.at(j + 1, s, job.share)] = ru + total(ruSums);
        run.wu[run.at(j + 1, s, job.share)] = wu + total(wuSums);
    });
}

bool
solverPhase(FM_StageJob &job)
{
    FM_Solver::phase(job, job.phase);
    return true;
}
} // namespace

FM_Solver::FM_Solver() = default;
FM_Solver::~FM_Solver() = default;

bool
FM_Solver::start(FM_Analysis &analysis, FM_ArsData &base, int ncg, int solve)
{
    const FM_Engine &e = analysis.engine();
    const int nsp = e.nsp, nfl = e.nfl;
    myBase = &base;
    myNsp = nsp;
    myNfl = nfl;
    myRun.reset(new FM_SolverRun);
    FM_SolverRun &run = *myRun;
    run.ncg = solve > 0 ? std::max(ncg, 0) : 0;
    run.nsp = nsp;
    // Room for every share an entry has, whatever the analysis' count.
    run.shares = std::max(analysis.state().shares, 1);
    for (int s = 0; s < nsp; ++s)
        run.shares = std::max(run.shares, int((&base)[size_t(s) * size_t(nfl)].thwd.size()));
    run.rr.assign(size_t(nsp) * size_t(run.shares), 0.0);
    run.ru.assign(size_t(run.ncg + 1) * run.rr.size(), 0.0);
    run.wu.assign(size_t(run.ncg + 1) * run.rr.size(), 0.0);
    for (int s = 0; s < nsp; ++s)
    {
        FM_ArsData &entry = (&base)[size_t(s) * size_t(nfl)];
        const size_t places = entry.nodeList.size() + 1, stride = strideOf(places);
        // A level lists each node of the grid at most once.
        const size_t most = strideOf(std::max(e.nnd, places));
        if (!ensureSize(entry.solver.rows, stride * FM_SOLVER_ROW_ARRAYS,
                        most * FM_SOLVER_ROW_ARRAYS) ||
            !ensureSize(entry.solver.state, stride * FM_SOLVER_STATE_ARRAYS,
                        most * FM_SOLVER_STATE_ARRAYS) ||
            !ensureSize(entry.solver.halo, stride * size_t(2 * FM_SOLVER_HALO_FLOATS),
                        most * size_t(2 * FM_SOLVER_HALO_FLOATS)))
            return false;
        // The missing partners' place.
        const Storage st = storageOf(entry);
        for (int k = 0; k < FM_SOLVER_ROW_ARRAYS; ++k)
            st.row(k)[places - 1] = 0.0f;
        for (int k = 0; k < FM_SOLVER_STATE_ARRAYS; ++k)
            st.vec(k)[places - 1] = 0.0f;
    }
    return true;
}

int
FM_Solver::phases() const
{
    // Without iterations the residual alone is wanted.
    return !myRun ? 0 : myRun->ncg > 0 ? 2 + myRun->ncg : 1;
}

void
FM_Solver::phase(FM_StageJob &job, int p)
{
    if (p == 0)
        residual(job);
    else if (p == 1)
        firstProduct(job);
    else
        iteration(job, p - 2);
}

float
FM_Solver::norm() const
{
    double rr = 0.0;
    for (int s = 0; myRun && s < myNsp; ++s)
        rr += myRun->sum(myRun->rr, 0, s, myBase[size_t(s) * size_t(myNfl)]);
    return float(std::sqrt(rr));
}

float
systemStage(FM_Analysis &analysis, FM_ArsData &base, int ncg, int solve)
{
    FM_Solver system;
    if (!system.start(analysis, base, ncg, solve))
        return -1.0f;
    FM_StageRecord stage;
    stage.data = &base;
    stage.params = system.params();
    const FM_Engine &e = analysis.engine();
    analysis.runPhases(stage, solverPhase, system.phases(), worthPooling(base, e.nsp, e.nfl));
    return system.norm();
}
