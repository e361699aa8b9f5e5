#include "FM_Solver.h"

#include "FM_Analysis.h"
#include "FM_NodeLists.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

static_assert(FM_SYSTEM_ARRAYS <= FM_SHARED_ARRAYS, "the system's arrays are shared arrays");

namespace
{
// The sums of one solve, kept per iteration so that every task can form
// the step lengths itself from the shares' partial sums.
struct SolverRun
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

inline SolverRun &
runOf(FM_StageJob &job)
{
    return *static_cast<SolverRun *>(job.stage->params);
}

// The share's first row in the entry's rows.
inline float *
rowsOf(FM_ArsData &entry, const FM_ThreadData &own)
{
    return entry.rowList.data() + size_t(own.nodes - entry.nodeList.data()) * FM_SOLVER_ROW;
}

// Copies node k's coupling blocks, partner entry by partner entry, and its
// diagonal block into its row; the blocks of missing partners are zero and
// never read.
inline void
fillRow(float *const *a, int k, const int *partners, float *row)
{
    for (int d = 0; d < FM_DIRECTIONS; ++d)
    {
        const float *cuu = a[FM_CPUU + 3 * d], *cuv = a[FM_CPUV + 3 * d], *cvv = a[FM_CPVV + 3 * d];
        // Where the node is the pair's first node the block is kept at its
        // partner, where it is the second at the node itself.
        const int k2 = partners[2 * d];
        float *first = row + 3 * (2 * d), *second = row + 3 * (2 * d + 1);
        if (k2 >= 0)
        {
            first[0] = cuu[k2];
            first[1] = cuv[k2];
            first[2] = cvv[k2];
        }
        else
            first[0] = first[1] = first[2] = 0.0f;
        if (partners[2 * d + 1] >= 0)
        {
            second[0] = cuu[k];
            second[1] = cuv[k];
            second[2] = cvv[k];
        }
        else
            second[0] = second[1] = second[2] = 0.0f;
    }
    row[24] = a[FM_DGUU][k];
    row[25] = a[FM_DGUV][k];
    row[26] = a[FM_DGVV][k];
}

// q = A p at node k, whose partners are listed at partners and whose
// blocks are in row, p given by get(j, node, u, v) for partner entry j (-1
// for the node itself): the coupling terms of the node's pairs, direction
// by direction, as the pair's first and then as its second node, then the
// diagonal block. The terms are added in that fixed order whatever the
// shares.
template <typename P>
inline void
product(const float *row, int k, const int *partners, const P &get, float &qu, float &qv)
{
    float su[8], sv[8];
    for (int d = 0; d < FM_DIRECTIONS; ++d)
    {
        const int k2 = partners[2 * d];
        su[2 * d] = sv[2 * d] = 0.0f;
        if (k2 >= 0)
        {
            float u, v;
            get(2 * d, k2, u, v);
            const float *c = row + 3 * (2 * d);
            const float uu = c[0], uv = c[1], vv = c[2];
            su[2 * d] += uu * u + uv * v;
            sv[2 * d] += vv * v + uv * u;
        }
        const int k1 = partners[2 * d + 1];
        su[2 * d + 1] = sv[2 * d + 1] = 0.0f;
        if (k1 >= 0)
        {
            float u, v;
            get(2 * d + 1, k1, u, v);
            const float *c = row + 3 * (2 * d + 1);
            const float uu = c[0], uv = c[1], vv = c[2];
            su[2 * d + 1] += uu * u + uv * v;
            sv[2 * d + 1] += uv * u + vv * v;
        }
    }
    float pu, pv;
    get(-1, k, pu, pv);
    float u = su[1], v = sv[1];
    for (int j = 2; j < 8; ++j)
    {
        u += su[j];
        v += sv[j];
    }
    u += pu * row[24];
    u += pv * row[25];
    v += pu * row[25];
    v += pv * row[26];
    qu = su[0] + u;
    qv = sv[0] + v;
}

// u = M r at node k for the residual (ru, rv).
inline void
precondition(float *const *a, int k, float ru, float rv, float &uu, float &uv)
{
    uu = a[FM_PCUV][k] * rv + a[FM_PCUU][k] * ru;
    uv = a[FM_PCUV][k] * ru + a[FM_PCVV][k] * rv;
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

// The buffers of r, w and s that iteration j reads (its r_j, w_j and
// s_(j-1)) or writes.
struct Buffers
{
    int ru, rv, wu, wv, su, sv;
};

Buffers
buffersOf(int j, bool written)
{
    const bool second = (j % 2 == 1) != written;
    if (second)
        return {FM_RBU, FM_RBV, FM_QBU, FM_QBV, FM_APBU, FM_APBV};
    return {FM_RU, FM_RV, FM_QU, FM_QV, FM_APU, FM_APV};
}

// Phase 0: r = b - A x and u = M r, with the share's r.r and r.u.
void
residual(FM_StageJob &job)
{
    SolverRun &run = runOf(job);
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        float *const *a = entry.shared;
        const float *xu = a[FM_DVH], *xv = a[FM_DVV];
        const auto x = [&](int, int k, float &u, float &v) {
            u = xu[k];
            v = xv[k];
        };
        float *rows = rowsOf(entry, own);
        double rr = 0.0, ru = 0.0;
        for (int i = 0; i < own.nodeCount; ++i)
        {
            const int k = own.nodes[i];
            const int *partners = own.partners + 8 * i;
            float *row = rows + size_t(i) * FM_SOLVER_ROW;
            fillRow(a, k, partners, row);
            float qu, qv;
            product(row, k, partners, x, qu, qv);
            float &rU = a[FM_RU][k], &rV = a[FM_RV][k];
            rU = a[FM_RHSU][k];
            rV = a[FM_RHSV][k];
            rU -= qu;
            rV -= qv;
            precondition(a, k, rU, rV, a[FM_ZU][k], a[FM_ZV][k]);
            rr += double(rU * rU + rV * rV);
            ru += double(rU * a[FM_ZU][k] + rV * a[FM_ZV][k]);
        }
        run.rr[run.at(0, s, job.share)] = rr;
        run.ru[run.at(0, s, job.share)] = ru;
    });
}

// w = A u at the share's own nodes into (wu, wv), with the share's w.u for
// iteration j; u at another share's node comes from foreignU.
template <typename F>
void
productOfU(FM_ThreadData &own, const float *rows, float *const *a, float *wu, float *wv,
           const F &foreignU, double &sum)
{
    const float *zu = a[FM_ZU], *zv = a[FM_ZV];
    const auto inShare = [&](int, int n, float &nu, float &nv) {
        nu = zu[n];
        nv = zv[n];
    };
    for (int i = 0; i < own.nodeCount; ++i)
    {
        const int k = own.nodes[i];
        const unsigned foreign = own.foreign[i];
        const float *row = rows + size_t(i) * FM_SOLVER_ROW;
        const int *partners = own.partners + 8 * i;
        float u, v;
        // Most nodes have all their partners in the share.
        if (foreign == 0)
            product(row, k, partners, inShare, u, v);
        else
            product(row, k, partners,
                    [&](int slot, int n, float &nu, float &nv) {
                        if (slot >= 0 && (foreign >> slot & 1u))
                            foreignU(n, nu, nv);
                        else
                            inShare(slot, n, nu, nv);
                    },
                    u, v);
        wu[k] = u;
        wv[k] = v;
        sum += double(zu[k] * u + zv[k] * v);
    }
}

// Phase 1: w = A u from the residual's u, with the share's w.u.
void
firstProduct(FM_StageJob &job)
{
    SolverRun &run = runOf(job);
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        float *const *a = entry.shared;
        double wu = 0.0;
        productOfU(own, rowsOf(entry, own), a, a[FM_QU], a[FM_QV],
                   [&](int n, float &nu, float &nv) {
                       nu = a[FM_ZU][n];
                       nv = a[FM_ZV][n];
                   },
                   wu);
        run.wu[run.at(0, s, job.share)] = wu;
    });
}

// Phase 2 + j, unless a system has a vanishing r.u or p.A p (then the solve
// stops for all): p = u + beta p and s = w + beta s (p = u and s = w on the
// first iteration), x += alpha p, r -= alpha s and u = M r at the share's
// own nodes; then, but for the last iteration, w = A u with the share's
// r.u and w.u for the next. The new r, w and s go to the other buffers;
// u at another share's node is formed from the values its share replaces.
void
iteration(FM_StageJob &job, int j)
{
    SolverRun &run = runOf(job);
    if (run.stopped.load(std::memory_order_relaxed))
        return;
    const FM_StageRecord &st = *job.stage;
    for (int s = 0; s < st.nsp; ++s)
    {
        const FM_ArsData &entry = st.data[size_t(s) * size_t(st.nfl)];
        float beta, alpha;
        if (!stepLengths(run, j, s, entry, beta, alpha))
        {
            run.stopped.store(true, std::memory_order_relaxed);
            return;
        }
    }
    const Buffers in = buffersOf(j, false), out = buffersOf(j, true);
    const bool first = j == 0, last = j + 1 == run.ncg;
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        float *const *a = entry.shared;
        float beta, alpha;
        stepLengths(run, j, s, entry, beta, alpha);
        const float *rU = a[in.ru], *rV = a[in.rv], *wU = a[in.wu], *wV = a[in.wv];
        const float *sU = a[in.su], *sV = a[in.sv];
        float *nrU = a[out.ru], *nrV = a[out.rv], *nsU = a[out.su], *nsV = a[out.sv];
        float *pU = a[FM_PU], *pV = a[FM_PV], *zU = a[FM_ZU], *zV = a[FM_ZV];
        // s at node n from the buffers read, and r and u from it.
        const auto direction = [&](int n, float &su, float &sv) {
            if (first)
            {
                su = wU[n];
                sv = wV[n];
            }
            else
            {
                su = beta * sU[n] + wU[n];
                sv = beta * sV[n] + wV[n];
            }
        };
        const auto update = [&](int n, float su, float sv, float &ru, float &rv, float &uu,
                                float &uv) {
            ru = rU[n] - alpha * su;
            rv = rV[n] - alpha * sv;
            precondition(a, n, ru, rv, uu, uv);
        };
        double ru = 0.0;
        for (int i = 0; i < own.nodeCount; ++i)
        {
            const int k = own.nodes[i];
            if (first)
            {
                pU[k] = zU[k];
                pV[k] = zV[k];
            }
            else
            {
                pU[k] = beta * pU[k] + zU[k];
                pV[k] = beta * pV[k] + zV[k];
            }
            float su, sv;
            direction(k, su, sv);
            nsU[k] = su;
            nsV[k] = sv;
            a[FM_DVH][k] += alpha * pU[k];
            a[FM_DVV][k] += alpha * pV[k];
            update(k, su, sv, nrU[k], nrV[k], zU[k], zV[k]);
            ru += double(nrU[k] * zU[k] + nrV[k] * zV[k]);
        }
        if (last)
            return;
        double wu = 0.0;
        productOfU(own, rowsOf(entry, own), a, a[out.wu], a[out.wv],
                   [&](int n, float &nu, float &nv) {
                       float su, sv, r1, r2;
                       direction(n, su, sv);
                       update(n, su, sv, r1, r2, nu, nv);
                   },
                   wu);
        run.ru[run.at(j + 1, s, job.share)] = ru;
        run.wu[run.at(j + 1, s, job.share)] = wu;
    });
}

bool
solverPhase(FM_StageJob &job)
{
    if (job.phase == 0)
        residual(job);
    else if (job.phase == 1)
        firstProduct(job);
    else
        iteration(job, job.phase - 2);
    return true;
}
} // namespace

float
systemStage(FM_Analysis &analysis, FM_ArsData &base, int ncg, int solve)
{
    const FM_Engine &e = analysis.engine();
    const int nsp = e.nsp, nfl = e.nfl;
    FM_ArsData *entries = &base;
    SolverRun run;
    run.ncg = solve > 0 ? std::max(ncg, 0) : 0;
    run.nsp = nsp;
    run.shares = std::max(analysis.state().shares, 1);
    run.rr.assign(size_t(nsp) * size_t(run.shares), 0.0);
    run.ru.assign(size_t(run.ncg + 1) * run.rr.size(), 0.0);
    run.wu.assign(size_t(run.ncg + 1) * run.rr.size(), 0.0);
    for (int s = 0; s < nsp; ++s)
    {
        FM_ArsData &entry = entries[size_t(s) * size_t(nfl)];
        entry.rowList.resize(entry.nodeList.size() * size_t(FM_SOLVER_ROW));
    }
    FM_StageRecord stage;
    stage.data = entries;
    stage.params = &run;
    // Without iterations the residual alone is wanted.
    const int phases = run.ncg > 0 ? 2 + run.ncg : 1;
    analysis.runPhases(stage, solverPhase, phases, worthPooling(base, nsp, nfl));

    double rr = 0.0;
    for (int s = 0; s < nsp; ++s)
        rr += run.sum(run.rr, 0, s, entries[size_t(s) * size_t(nfl)]);
    return float(std::sqrt(rr));
}
