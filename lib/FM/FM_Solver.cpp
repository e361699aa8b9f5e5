#include "FM_Solver.h"

#include "FM_Analysis.h"
#include "FM_NodeLists.h"

#include <cmath>
#include <vector>

static_assert(FM_SYSTEM_ARRAYS <= FM_SHARED_ARRAYS, "the system's arrays are shared arrays");

namespace
{
// The arrays of one entry's system.
struct System
{
    float *const *a;
    FM_ThreadData *own;
    explicit System(FM_ArsData &entry, int share)
        : a(entry.shared), own(entry.thwd[size_t(share)])
    {
    }
    float *operator[](int i) const { return a[i]; }
};

// Runs f(system, entry) for every entry of the layer, the last first.
template <typename F>
void
forEntries(FM_StageJob &job, F &&f)
{
    forStageEntries(job, [&](int, FM_ArsData &entry, FM_ThreadData &) {
        f(System(entry, job.share), entry);
    });
}

inline void
clearSlots(const System &sys, int k)
{
    for (int i = 0; i < 8; ++i)
    {
        sys[FM_SLOTU + i][k] = 0.0f;
        sys[FM_SLOTV + i][k] = 0.0f;
    }
}

bool
solverStart(FM_StageJob &job)
{
    forEntries(job, [](const System &sys, FM_ArsData &) {
        float *ru = sys[FM_RU], *rv = sys[FM_RV], *pu = sys[FM_PU], *pv = sys[FM_PV];
        const float *bu = sys[FM_RHSU], *bv = sys[FM_RHSV], *xu = sys[FM_DVH], *xv = sys[FM_DVV];
        for (int i = 0; i < sys.own->nodeCount; ++i)
        {
            const int k = sys.own->nodes[i];
            ru[k] = bu[k];
            rv[k] = bv[k];
            pu[k] = xu[k];
            pv[k] = xv[k];
            clearSlots(sys, k);
        }
    });
    return true;
}

// The pair products C p: each pair adds to the slot of its direction at
// both its nodes, and no other pair writes those slot entries.
bool
couplingProduct(FM_StageJob &job)
{
    forEntries(job, [](const System &sys, FM_ArsData &) {
        const float *pu = sys[FM_PU], *pv = sys[FM_PV];
        for (int d = 0; d < FM_DIRECTIONS; ++d)
        {
            const float *cuu = sys[FM_CPUU + 3 * d], *cuv = sys[FM_CPUV + 3 * d],
                        *cvv = sys[FM_CPVV + 3 * d];
            float *fu = sys[FM_SLOTU + 2 * d], *fv = sys[FM_SLOTV + 2 * d];
            float *su = sys[FM_SLOTU + 2 * d + 1], *sv = sys[FM_SLOTV + 2 * d + 1];
            const int *first = sys.own->pairFirst[d], *second = sys.own->pairSecond[d];
            for (int i = 0; i < sys.own->coreCount[d]; ++i)
            {
                const int k1 = first[i], k2 = second[i];
                const float uu = cuu[k2], uv = cuv[k2], vv = cvv[k2];
                fu[k1] += uu * pu[k2] + uv * pv[k2];
                fv[k1] += vv * pv[k2] + uv * pu[k2];
                su[k2] += uu * pu[k1] + uv * pv[k1];
                sv[k2] += uv * pu[k1] + vv * pv[k1];
            }
        }
    });
    return true;
}

// q = slot 0 + (slots 1..7 + D p), stored in slot 0; with dot, the share's
// p.q as well.
template <bool Dot>
bool
diagonalProduct(FM_StageJob &job)
{
    forEntries(job, [](const System &sys, FM_ArsData &) {
        const float *pu = sys[FM_PU], *pv = sys[FM_PV];
        const float *duu = sys[FM_DGUU], *duv = sys[FM_DGUV], *dvv = sys[FM_DGVV];
        double pq = 0.0;
        for (int i = 0; i < sys.own->nodeCount; ++i)
        {
            const int k = sys.own->nodes[i];
            float u = sys[FM_SLOTU + 1][k], v = sys[FM_SLOTV + 1][k];
            for (int j = 2; j < 8; ++j)
            {
                u += sys[FM_SLOTU + j][k];
                v += sys[FM_SLOTV + j][k];
            }
            u += pu[k] * duu[k];
            u += pv[k] * duv[k];
            v += pu[k] * duv[k];
            v += pv[k] * dvv[k];
            const float qu = sys[FM_SLOTU][k] + u, qv = sys[FM_SLOTV][k] + v;
            sys[FM_SLOTU][k] = qu;
            sys[FM_SLOTV][k] = qv;
            if (Dot)
                pq += double(pu[k] * qu + pv[k] * qv);
        }
        if (Dot)
            sys.own->pdmsp[2] = pq;
    });
    return true;
}

inline void
precondition(const System &sys, int k)
{
    const float ru = sys[FM_RU][k], rv = sys[FM_RV][k];
    sys[FM_ZU][k] = sys[FM_PCUV][k] * rv + sys[FM_PCUU][k] * ru;
    sys[FM_ZV][k] = sys[FM_PCUV][k] * ru + sys[FM_PCVV][k] * rv;
}

bool
residualUpdate(FM_StageJob &job)
{
    forEntries(job, [](const System &sys, FM_ArsData &) {
        float *ru = sys[FM_RU], *rv = sys[FM_RV];
        double rr = 0.0;
        for (int i = 0; i < sys.own->nodeCount; ++i)
        {
            const int k = sys.own->nodes[i];
            ru[k] -= sys[FM_SLOTU][k];
            rv[k] -= sys[FM_SLOTV][k];
            precondition(sys, k);
            rr += double(ru[k] * ru[k] + rv[k] * rv[k]);
        }
        sys.own->pdmsp[3] = rr;
    });
    return true;
}

bool
rzProduct(FM_StageJob &job)
{
    forEntries(job, [](const System &sys, FM_ArsData &) {
        double rz = 0.0;
        for (int i = 0; i < sys.own->nodeCount; ++i)
        {
            const int k = sys.own->nodes[i];
            rz += double(sys[FM_RU][k] * sys[FM_ZU][k] + sys[FM_RV][k] * sys[FM_ZV][k]);
        }
        sys.own->pdmsp[1] = rz;
    });
    return true;
}

// p = z (first iteration) or p = beta p + z, the slots cleared.
template <bool First>
bool
directionUpdate(FM_StageJob &job)
{
    forEntries(job, [](const System &sys, FM_ArsData &entry) {
        const float beta = entry.beta;
        float *pu = sys[FM_PU], *pv = sys[FM_PV];
        for (int i = 0; i < sys.own->nodeCount; ++i)
        {
            const int k = sys.own->nodes[i];
            pu[k] = First ? sys[FM_ZU][k] : beta * pu[k] + sys[FM_ZU][k];
            pv[k] = First ? sys[FM_ZV][k] : beta * pv[k] + sys[FM_ZV][k];
            clearSlots(sys, k);
        }
    });
    return true;
}

bool
solutionUpdate(FM_StageJob &job)
{
    forEntries(job, [](const System &sys, FM_ArsData &entry) {
        const float alpha = entry.alpha;
        for (int i = 0; i < sys.own->nodeCount; ++i)
        {
            const int k = sys.own->nodes[i];
            sys[FM_DVH][k] += alpha * sys[FM_PU][k];
            sys[FM_DVV][k] += alpha * sys[FM_PV][k];
            sys[FM_RU][k] -= alpha * sys[FM_SLOTU][k];
            sys[FM_RV][k] -= alpha * sys[FM_SLOTV][k];
            precondition(sys, k);
        }
    });
    return true;
}
} // namespace

float
systemStage(FM_Analysis &analysis, FM_ArsData &base, int ncg, int solve)
{
    const FM_Engine &e = analysis.engine();
    const int nsp = e.nsp, nfl = e.nfl;
    FM_ArsData *entries = &base;
    FM_StageRecord stage;
    stage.data = entries;

    analysis.runStage(stage, solverStart);
    analysis.runStage(stage, couplingProduct);
    analysis.runStage(stage, diagonalProduct<false>);
    analysis.runStage(stage, residualUpdate);
    double rr = 0.0;
    for (int s = 0; s < nsp; ++s)
        rr += shareSum(entries[size_t(s) * size_t(nfl)], 3);
    const float E = float(std::sqrt(rr));
    if (solve <= 0)
        return E;

    std::vector<double> rz(size_t(nsp), 0.0), rzold(size_t(nsp), 0.0);
    for (int j = 0; j < ncg; ++j)
    {
        analysis.runStage(stage, rzProduct);
        for (int s = 0; s < nsp; ++s)
            rz[size_t(s)] = 0.0 + shareSum(entries[size_t(s) * size_t(nfl)], 1);
        if (j == 0)
            analysis.runStage(stage, directionUpdate<true>);
        else
        {
            for (int s = 0; s < nsp; ++s)
                entries[size_t(s) * size_t(nfl)].beta = float(rz[size_t(s)] / rzold[size_t(s)]);
            analysis.runStage(stage, directionUpdate<false>);
        }
        analysis.runStage(stage, couplingProduct);
        analysis.runStage(stage, diagonalProduct<true>);
        bool stop = false;
        for (int s = 0; s < nsp && !stop; ++s)
        {
            FM_ArsData &entry = entries[size_t(s) * size_t(nfl)];
            const double pq = shareSum(entry, 2);
            if (rz[size_t(s)] == 0.0 || pq == 0.0)
                stop = true;
            else
            {
                entry.alpha = float(rz[size_t(s)] / pq);
                rzold[size_t(s)] = rz[size_t(s)];
            }
        }
        if (stop)
            break;
        analysis.runStage(stage, solutionUpdate);
    }
    return E;
}
