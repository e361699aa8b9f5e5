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
    std::vector<double> rr;     // per position and share
    std::vector<double> rz, pq; // per iteration, position and share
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

// z = M r at node k.
inline void
precondition(float *const *a, int k)
{
    const float ru = a[FM_RU][k], rv = a[FM_RV][k];
    a[FM_ZU][k] = a[FM_PCUV][k] * rv + a[FM_PCUU][k] * ru;
    a[FM_ZV][k] = a[FM_PCUV][k] * ru + a[FM_PCVV][k] * rv;
}

// Phase 0: r = b - A x and z = M r, with the share's r.r and r.z.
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
        double rr = 0.0, rz = 0.0;
        for (int i = 0; i < own.nodeCount; ++i)
        {
            const int k = own.nodes[i];
            const int *partners = own.partners + 8 * i;
            float *row = rows + size_t(i) * FM_SOLVER_ROW;
            fillRow(a, k, partners, row);
            float qu, qv;
            product(row, k, partners, x, qu, qv);
            float &ru = a[FM_RU][k], &rv = a[FM_RV][k];
            ru = a[FM_RHSU][k];
            rv = a[FM_RHSV][k];
            ru -= qu;
            rv -= qv;
            precondition(a, k);
            rr += double(ru * ru + rv * rv);
            rz += double(ru * a[FM_ZU][k] + rv * a[FM_ZV][k]);
        }
        run.rr[run.at(0, s, job.share)] = rr;
        run.rz[run.at(0, s, job.share)] = rz;
    });
}

// Phase 1 + 2j: the direction p = z (j = 0) or p = beta p + z, and q = A p
// with the share's p.q. The new p goes to the other buffer, at the share's
// own nodes first; another share's p is formed from its old p and z where
// it is needed, so that no share waits for another's.
void
directionProduct(FM_StageJob &job, int j)
{
    SolverRun &run = runOf(job);
    if (run.stopped.load(std::memory_order_relaxed))
        return;
    const bool even = j % 2 == 0;
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        float *const *a = entry.shared;
        const float *zu = a[FM_ZU], *zv = a[FM_ZV];
        const float *ou = a[even ? FM_OPU : FM_PU], *ov = a[even ? FM_OPV : FM_PV];
        float *pu = a[even ? FM_PU : FM_OPU], *pv = a[even ? FM_PV : FM_OPV];
        float *qu = a[FM_QU], *qv = a[FM_QV];
        const float *rows = rowsOf(entry, own);
        double pq = 0.0;
        const auto loop = [&](const auto &p) {
            const auto inShare = [&](int, int n, float &nu, float &nv) {
                nu = pu[n];
                nv = pv[n];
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
                                    p(n, nu, nv);
                                else
                                    inShare(slot, n, nu, nv);
                            },
                            u, v);
                qu[k] = u;
                qv[k] = v;
                pq += double(pu[k] * u + pv[k] * v);
            }
        };
        if (j == 0)
        {
            const auto p = [&](int k, float &u, float &v) {
                u = zu[k];
                v = zv[k];
            };
            for (int i = 0; i < own.nodeCount; ++i)
                p(own.nodes[i], pu[own.nodes[i]], pv[own.nodes[i]]);
            loop(p);
        }
        else
        {
            const double rz = 0.0 + run.sum(run.rz, j, s, entry);
            const float beta = float(rz / run.sum(run.rz, j - 1, s, entry));
            const auto p = [&](int k, float &u, float &v) {
                u = beta * ou[k] + zu[k];
                v = beta * ov[k] + zv[k];
            };
            for (int i = 0; i < own.nodeCount; ++i)
                p(own.nodes[i], pu[own.nodes[i]], pv[own.nodes[i]]);
            loop(p);
        }
        run.pq[run.at(j, s, job.share)] = pq;
    });
}

// Phase 2 + 2j: unless a system has a vanishing r.z or p.q (then the solve
// stops for all), x += alpha p, r -= alpha q, z = M r, with the share's r.z
// for the next iteration.
void
solutionUpdate(FM_StageJob &job, int j)
{
    SolverRun &run = runOf(job);
    if (run.stopped.load(std::memory_order_relaxed))
        return;
    const FM_StageRecord &st = *job.stage;
    for (int s = 0; s < st.nsp; ++s)
    {
        const FM_ArsData &entry = st.data[size_t(s) * size_t(st.nfl)];
        if (run.sum(run.rz, j, s, entry) == 0.0 || run.sum(run.pq, j, s, entry) == 0.0)
        {
            run.stopped.store(true, std::memory_order_relaxed);
            return;
        }
    }
    const bool even = j % 2 == 0;
    forStageEntries(job, [&](int s, FM_ArsData &entry, FM_ThreadData &own) {
        float *const *a = entry.shared;
        const float alpha =
            float((0.0 + run.sum(run.rz, j, s, entry)) / run.sum(run.pq, j, s, entry));
        const float *pu = a[even ? FM_PU : FM_OPU], *pv = a[even ? FM_PV : FM_OPV];
        double rz = 0.0;
        for (int i = 0; i < own.nodeCount; ++i)
        {
            const int k = own.nodes[i];
            a[FM_DVH][k] += alpha * pu[k];
            a[FM_DVV][k] += alpha * pv[k];
            a[FM_RU][k] -= alpha * a[FM_QU][k];
            a[FM_RV][k] -= alpha * a[FM_QV][k];
            precondition(a, k);
            rz += double(a[FM_RU][k] * a[FM_ZU][k] + a[FM_RV][k] * a[FM_ZV][k]);
        }
        run.rz[run.at(j + 1, s, job.share)] = rz;
    });
}

bool
solverPhase(FM_StageJob &job)
{
    if (job.phase == 0)
        residual(job);
    else if (job.phase % 2 == 1)
        directionProduct(job, (job.phase - 1) / 2);
    else
        solutionUpdate(job, (job.phase - 2) / 2);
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
    run.rz.assign(size_t(run.ncg + 1) * run.rr.size(), 0.0);
    run.pq.assign(size_t(run.ncg + 1) * run.rr.size(), 0.0);
    for (int s = 0; s < nsp; ++s)
    {
        FM_ArsData &entry = entries[size_t(s) * size_t(nfl)];
        entry.rowList.resize(entry.nodeList.size() * size_t(FM_SOLVER_ROW));
    }
    FM_StageRecord stage;
    stage.data = entries;
    stage.params = &run;
    analysis.runPhases(stage, solverPhase, 1 + 2 * run.ncg, worthPooling(base, nsp, nfl));

    double rr = 0.0;
    for (int s = 0; s < nsp; ++s)
        rr += run.sum(run.rr, 0, s, entries[size_t(s) * size_t(nfl)]);
    return float(std::sqrt(rr));
}
