#include "FM_Solver.h"

#include "FM_Analysis.h"
#include "FM_NodeLists.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <new>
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

// How many places the products follow the updates past the farthest
// partner of the share.
const int theProductLag = 16;

// Room for count floats from the first cache line of the vector, kept from
// call to call; false when the memory cannot be had.
bool
ensureSize(std::vector<float> &v, size_t count)
{
    if (v.size() >= count + size_t(FM_SOLVER_SLACK))
        return true;
    try
    {
        v.resize(count + size_t(FM_SOLVER_SLACK));
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    return true;
}

// The first cache line of the vector's storage.
inline float *
alignedStart(std::vector<float> &v)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(v.data());
    const uintptr_t line = 64;
    return v.data() + ((line - at % line) % line) / sizeof(float);
}

inline SolverRun &
runOf(FM_StageJob &job)
{
    return *static_cast<SolverRun *>(job.stage->params);
}

// The places of a node's solver vectors (FM_SOLVER_STATE floats each).
enum StateSlot
{
    XU, XV, PU, PV, RU, RV, SU, SV, ZU, ZV, WU, WV, MUU, MUV, MVV
};

// The places of the halo values of a node (FM_SOLVER_HALO floats each).
enum HaloSlot
{
    HRU, HRV, HSU, HSV, HWU, HWV, HZU, HZV
};

// The solver storage of an entry, by place.
struct Storage
{
    float *rows;
    float *state;
    float *halo;
    size_t places;

    float *row(int place) const { return rows + size_t(place) * FM_SOLVER_ROW; }
    float *vec(int place) const { return state + size_t(place) * FM_SOLVER_STATE; }
    // Buffer b of the values a node keeps for the other shares: the
    // buffers apart, so that a share writing one shares no cache line with
    // another reading the other.
    float *kept(int place, int b) const
    {
        return halo + (size_t(b) * places + size_t(place)) * FM_SOLVER_HALO;
    }
};

inline Storage
storageOf(FM_ArsData &entry)
{
    return {alignedStart(entry.solverRows), alignedStart(entry.solverState),
            alignedStart(entry.solverHalo), entry.nodeList.size() + 1};
}

// q = A p from the coupling terms (su, sv) of the eight partner entries,
// the diagonal block diag and the node's own p = (pu, pv): the terms of
// entries 1 to 7, the diagonal terms, then entry 0's, in that fixed order.
inline __attribute__((always_inline)) void
sumTerms(const float su[8], const float sv[8], const float *diag, float pu, float pv, float &qu,
         float &qv)
{
    float u = su[1], v = sv[1];
    for (int j = 2; j < 8; ++j)
    {
        u += su[j];
        v += sv[j];
    }
    u += pu * diag[0];
    u += pv * diag[1];
    v += pu * diag[1];
    v += pv * diag[2];
    qu = su[0] + u;
    qv = sv[0] + v;
}

// q = A p at a node whose partner entries (2d where it is the first node
// of the pair of direction d, 2d + 1 where it is the second) are present
// where has(j), with the pair's coupling block block(j) and p at the
// partner value(j, u, v); diag is the node's diagonal block and (pu, pv)
// its own p. The coupling terms of the node's pairs, direction by
// direction, as the pair's first and then as its second node, then the
// diagonal block: the terms are added in that fixed order whatever the
// shares.
template <typename H, typename B, typename P>
inline void
product(const H &has, const B &block, const P &value, const float *diag, float pu, float pv,
        float &qu, float &qv)
{
    float su[8], sv[8];
    for (int d = 0; d < FM_DIRECTIONS; ++d)
    {
        su[2 * d] = sv[2 * d] = 0.0f;
        if (has(2 * d))
        {
            float u, v;
            value(2 * d, u, v);
            const float *c = block(2 * d);
            const float uu = c[0], uv = c[1], vv = c[2];
            su[2 * d] += uu * u + uv * v;
            sv[2 * d] += vv * v + uv * u;
        }
        su[2 * d + 1] = sv[2 * d + 1] = 0.0f;
        if (has(2 * d + 1))
        {
            float u, v;
            value(2 * d + 1, u, v);
            const float *c = block(2 * d + 1);
            const float uu = c[0], uv = c[1], vv = c[2];
            su[2 * d + 1] += uu * u + uv * v;
            sv[2 * d + 1] += uv * u + vv * v;
        }
    }
    sumTerms(su, sv, diag, pu, pv, qu, qv);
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
// filled meanwhile, so the blocks of the pairs where the node is the
// second node, and x at the partners, come from the system's arrays.
void
residual(FM_StageJob &job)
{
    SolverRun &run = runOf(job);
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        float *const *a = entry.shared;
        const Storage st = storageOf(entry);
        const float *xu = a[FM_DVH], *xv = a[FM_DVV];
        double rr = 0.0, ru = 0.0;
        for (int i = 0; i < own.nodeCount; ++i)
        {
            const int k = own.nodes[i], place = own.firstPlace + i;
            const int *partners = own.partners + 8 * i;
            float *row = st.row(place);
            float *vec = st.vec(place);
            // Where the node is the pair's first node the block is kept at
            // its partner, where it is the second at the node itself.
            for (int d = 0; d < FM_DIRECTIONS; ++d)
            {
                const int k2 = partners[2 * d];
                float *c = row + 3 * d;
                if (k2 >= 0)
                {
                    c[0] = a[FM_CPUU + 3 * d][k2];
                    c[1] = a[FM_CPUV + 3 * d][k2];
                    c[2] = a[FM_CPVV + 3 * d][k2];
                }
                else
                    c[0] = c[1] = c[2] = 0.0f;
            }
            row[12] = a[FM_DGUU][k];
            row[13] = a[FM_DGUV][k];
            row[14] = a[FM_DGVV][k];
            row[15] = 0.0f;
            float second[FM_DIRECTIONS][3];
            for (int d = 0; d < FM_DIRECTIONS; ++d)
            {
                second[d][0] = a[FM_CPUU + 3 * d][k];
                second[d][1] = a[FM_CPUV + 3 * d][k];
                second[d][2] = a[FM_CPVV + 3 * d][k];
            }
            float qu, qv;
            product([&](int j) { return partners[j] >= 0; },
                    [&](int j) -> const float * {
                        return j % 2 == 0 ? row + 3 * (j / 2) : second[j / 2];
                    },
                    [&](int j, float &u, float &v) {
                        u = xu[partners[j]];
                        v = xv[partners[j]];
                    },
                    row + 12, xu[k], xv[k], qu, qv);
            vec[XU] = xu[k];
            vec[XV] = xv[k];
            vec[MUU] = a[FM_PCUU][k];
            vec[MUV] = a[FM_PCUV][k];
            vec[MVV] = a[FM_PCVV][k];
            vec[15] = 0.0f;
            float rU = a[FM_RHSU][k], rV = a[FM_RHSV][k];
            rU -= qu;
            rV -= qv;
            vec[RU] = rU;
            vec[RV] = rV;
            precondition(vec[MUU], vec[MUV], vec[MVV], rU, rV, vec[ZU], vec[ZV]);
            rr += double(rU * rU + rV * rV);
            ru += double(rU * vec[ZU] + rV * vec[ZV]);
            if (own.foreign[i] != 0)
            {
                float *kept = st.kept(place, 0);
                kept[HRU] = rU;
                kept[HRV] = rV;
                kept[HZU] = vec[ZU];
                kept[HZV] = vec[ZV];
            }
        }
        run.rr[run.at(0, s, job.share)] = rr;
        run.ru[run.at(0, s, job.share)] = ru;
    });
}

// w = A u at own node i, into its vectors; returns its u.w. Partner entry
// j is at place partners[j]: a missing partner is the place past the last
// node, whose block and u are zero, so its terms are the zeros they would
// be without it. u at another share's node comes from foreignU(place, u,
// v). The terms are added as product adds them.
template <typename F>
inline __attribute__((always_inline)) double
productOfU(const Storage &st, const FM_ThreadData &own, int i, const F &foreignU)
{
    const int place = own.firstPlace + i;
    const int *partners = own.partnerPlaces + 8 * i;
    const unsigned foreign = own.foreign[i];
    const float *row = st.row(place);
    float *vec = st.vec(place);
    float pu[8], pv[8];
    for (int j = 0; j < 8; ++j)
    {
        const float *n = st.vec(partners[j]);
        pu[j] = n[ZU];
        pv[j] = n[ZV];
    }
    // Most nodes have all their partners in the share.
    if (foreign != 0)
        for (int j = 0; j < 8; ++j)
            if (foreign >> j & 1u)
                foreignU(partners[j], pu[j], pv[j]);
    float su[8], sv[8];
    for (int d = 0; d < FM_DIRECTIONS; ++d)
    {
        const float *c = row + 3 * d;
        su[2 * d] = 0.0f + (c[0] * pu[2 * d] + c[1] * pv[2 * d]);
        sv[2 * d] = 0.0f + (c[2] * pv[2 * d] + c[1] * pu[2 * d]);
        const float *e = st.row(partners[2 * d + 1]) + 3 * d;
        su[2 * d + 1] = 0.0f + (e[0] * pu[2 * d + 1] + e[1] * pv[2 * d + 1]);
        sv[2 * d + 1] = 0.0f + (e[1] * pu[2 * d + 1] + e[2] * pv[2 * d + 1]);
    }
    const float zu = vec[ZU], zv = vec[ZV];
    float u, v;
    sumTerms(su, sv, row + 12, zu, zv, u, v);
    vec[WU] = u;
    vec[WV] = v;
    return double(zu * u + zv * v);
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
        double wu = 0.0;
        for (int i = 0; i < own.nodeCount; ++i)
        {
            wu += productOfU(st, own, i, [&](int n, float &nu, float &nv) {
                nu = st.kept(n, 0)[HZU];
                nv = st.kept(n, 0)[HZV];
            });
            if (own.foreign[i] != 0)
            {
                const float *vec = st.vec(own.firstPlace + i);
                float *kept = st.kept(own.firstPlace + i, 0);
                kept[HWU] = vec[WU];
                kept[HWV] = vec[WV];
            }
        }
        run.wu[run.at(0, s, job.share)] = wu;
    });
}

// x of the share's nodes back into the system's arrays.
void
storeSolution(FM_StageJob &job)
{
    forStageEntries(job, [&](int, FM_ArsData &entry, FM_ThreadData &own) {
        const Storage st = storageOf(entry);
        for (int i = 0; i < own.nodeCount; ++i)
        {
            const float *vec = st.vec(own.firstPlace + i);
            entry.shared[FM_DVH][own.nodes[i]] = vec[XU];
            entry.shared[FM_DVV][own.nodes[i]] = vec[XV];
        }
    });
}

// Phase 2 + j, unless a system has a vanishing r.u or p.A p (then the solve
// stops for all, and x is stored): p = u + beta p and s = w + beta s (p = u
// and s = w on the first iteration), x += alpha p, r -= alpha s and u = M r
// at the share's own nodes; then, but for the last iteration, w = A u with
// the share's r.u and w.u for the next. The products follow the updates
// a little more than partnerReach places behind, once u is new at every
// partner in the share. u at another share's node is formed from the r, s and w that
// share kept for iteration j; the share keeps its own new ones in the
// other buffer. The last iteration stores x.
void
iteration(FM_StageJob &job, int j)
{
    SolverRun &run = runOf(job);
    const FM_StageRecord &st = *job.stage;
    bool stop = run.stopped.load(std::memory_order_relaxed);
    for (int s = 0; s < st.nsp && !stop; ++s)
    {
        const FM_ArsData &entry = st.data[size_t(s) * size_t(st.nfl)];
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
        storeSolution(job);
        return;
    }
    const int in = j % 2, out = 1 - in;
    const bool first = j == 0, last = j + 1 == run.ncg;
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        float beta, alpha;
        stepLengths(run, j, s, entry, beta, alpha);
        const Storage store = storageOf(entry);
        float *const *a = entry.shared;
        // u at another share's node from what it kept for this iteration.
        const auto foreignU = [&](int n, float &nu, float &nv) {
            const float *kept = store.kept(n, in);
            float su, sv;
            if (first)
            {
                su = kept[HWU];
                sv = kept[HWV];
            }
            else
            {
                su = beta * kept[HSU] + kept[HWU];
                sv = beta * kept[HSV] + kept[HWV];
            }
            const float ru = kept[HRU] - alpha * su;
            const float rv = kept[HRV] - alpha * sv;
            // The preconditioner from the system's arrays, which no share
            // writes during the solve.
            const int k = entry.nodeList[size_t(n)];
            precondition(a[FM_PCUU][k], a[FM_PCUV][k], a[FM_PCVV][k], ru, rv, nu, nv);
        };
        double ru = 0.0, wu = 0.0;
        const auto multiply = [&](int i) __attribute__((always_inline)) {
            wu += productOfU(store, own, i, foreignU);
            if (own.foreign[i] != 0)
            {
                const float *vec = store.vec(own.firstPlace + i);
                float *kept = store.kept(own.firstPlace + i, out);
                kept[HRU] = vec[RU];
                kept[HRV] = vec[RV];
                kept[HSU] = vec[SU];
                kept[HSV] = vec[SV];
                kept[HWU] = vec[WU];
                kept[HWV] = vec[WV];
            }
        };
        // A few places more than the farthest partner, so that the u a
        // product reads was stored a while before, not just now: a load
        // of two floats that two stores in flight hold waits for both.
        const int reach = own.partnerReach + theProductLag;
        for (int i = 0; i < own.nodeCount; ++i)
        {
            float *vec = store.vec(own.firstPlace + i);
            if (first)
            {
                vec[PU] = vec[ZU];
                vec[PV] = vec[ZV];
                vec[SU] = vec[WU];
                vec[SV] = vec[WV];
            }
            else
            {
                vec[PU] = beta * vec[PU] + vec[ZU];
                vec[PV] = beta * vec[PV] + vec[ZV];
                vec[SU] = beta * vec[SU] + vec[WU];
                vec[SV] = beta * vec[SV] + vec[WV];
            }
            vec[XU] += alpha * vec[PU];
            vec[XV] += alpha * vec[PV];
            vec[RU] = vec[RU] - alpha * vec[SU];
            vec[RV] = vec[RV] - alpha * vec[SV];
            precondition(vec[MUU], vec[MUV], vec[MVV], vec[RU], vec[RV], vec[ZU], vec[ZV]);
            ru += double(vec[RU] * vec[ZU] + vec[RV] * vec[ZV]);
            if (last)
            {
                a[FM_DVH][own.nodes[i]] = vec[XU];
                a[FM_DVV][own.nodes[i]] = vec[XV];
            }
            else if (i >= reach)
                multiply(i - reach);
        }
        if (last)
            return;
        for (int i = std::max(own.nodeCount - reach, 0); i < own.nodeCount; ++i)
            multiply(i);
        run.ru[run.at(j + 1, s, job.share)] = ru;
        run.wu[run.at(j + 1, s, job.share)] = wu;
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
    run.shares = std::max(analysis.state().shares, 1);
    run.rr.assign(size_t(nsp) * size_t(run.shares), 0.0);
    run.ru.assign(size_t(run.ncg + 1) * run.rr.size(), 0.0);
    run.wu.assign(size_t(run.ncg + 1) * run.rr.size(), 0.0);
    for (int s = 0; s < nsp; ++s)
    {
        FM_ArsData &entry = (&base)[size_t(s) * size_t(nfl)];
        const size_t places = entry.nodeList.size() + 1;
        if (!ensureSize(entry.solverRows, places * size_t(FM_SOLVER_ROW)) ||
            !ensureSize(entry.solverState, places * size_t(FM_SOLVER_STATE)) ||
            !ensureSize(entry.solverHalo, places * size_t(2 * FM_SOLVER_HALO)))
            return false;
        const Storage st = storageOf(entry);
        std::fill_n(st.row(int(places) - 1), FM_SOLVER_ROW, 0.0f);
        std::fill_n(st.vec(int(places) - 1), FM_SOLVER_STATE, 0.0f);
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
