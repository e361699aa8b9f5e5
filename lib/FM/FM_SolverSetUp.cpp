/*
 * Sorts a share's nodes into runs that can be handled eight at a time and a list of singles, and
 * copies one node's matrix rows and vectors into the solver's storage. Storage is indexed by
 * place, firstPlace + i, and the source arrays by node number, own.nodes[i]; a run keeps offsets
 * of both kinds, so either can be followed without a lookup. Each node of the share lands in
 * exactly one of the two lists.
 */
#include "FM_SolverPrivate.h"

#include "FM_NodeLists.h"
#include "FM_Solver.h"
#include "FM_State.h"

#include <vector>

namespace
{
// The share's nodes outside the runs into the singles list.
void
listSingles(const FM_ThreadData &own, const std::vector<FM_SolverRun8> &runs,
            std::vector<int> &singles)
{
    singles.clear();
    size_t r = 0;
    for (int i = 0; i < own.nodeCount; ++i)
    {
        while (r < runs.size() && runs[r].end <= i)
            ++r;
        if (r < runs.size() && runs[r].begin <= i)
            continue;
        // A record takes ten ints: the index, its foreign entry and the eight partner places. The
        // closing nodeCount is larger than any index, so it cannot be mistaken for a node.
        singles.push_back(i);
        singles.push_back(own.foreign[i]);
        singles.insert(singles.end(), own.partnerPlaces + 8 * i, own.partnerPlaces + 8 * i + 8);
    }
    // The end.
    singles.push_back(own.nodeCount);
}
} // namespace

void
fmSolverFindRuns(const FM_ArsData &entry, const FM_ThreadData &own,
                 std::vector<FM_SolverRun8> &runs, std::vector<int> &singles)
{
    runs.clear();
    if (!fmSolverWide())
    {
        listSingles(own, runs, singles);
        return;
    }
    const int missing = int(entry.nodeList.size());
    const auto regular = [&](int i) {
        for (int j = 0; j < 8; ++j)
            if (own.partnerPlaces[8 * i + j] == missing)
                return false;
        return true;
    };
    // With firstPlace 100, node 3 and a partner at place 110 give offset 7; node 4 can join only
    // if its partner is at 111.
    const auto offsetsOf = [&](int i, FM_SolverRun8 &r) {
        for (int j = 0; j < 8; ++j)
            r.offset[j] = own.partnerPlaces[8 * i + j] - (own.firstPlace + i);
        for (int d = 0; d < FM_DIRECTIONS; ++d)
            r.nodeOffset[d] = own.partners[8 * i + 2 * d] - own.nodes[i];
    };
    const auto sameAs = [&](int i, const FM_SolverRun8 &r) {
        bool same = own.foreign[i] == r.foreign;
        for (int j = 0; j < 8; ++j)
            same &= own.partnerPlaces[8 * i + j] - (own.firstPlace + i) == r.offset[j];
        for (int d = 0; d < FM_DIRECTIONS; ++d)
            same &= own.partners[8 * i + 2 * d] - own.nodes[i] == r.nodeOffset[d];
        return same;
    };
    for (int i = 0; i < own.nodeCount;)
    {
        if (!regular(i))
        {
            ++i;
            continue;
        }
        FM_SolverRun8 r;
        r.begin = i;
        r.foreign = own.foreign[i];
        offsetsOf(i, r);
        r.nodeStep = i + 1 < own.nodeCount ? own.nodes[i + 1] - own.nodes[i] : 0;
        int e = i + 1;
        while (e < own.nodeCount && regular(e) && own.nodes[e] - own.nodes[e - 1] == r.nodeStep &&
               sameAs(e, r))
            ++e;
        r.end = e;
        // Shorter stretches go to the singles because the wide kernels load eight nodes at once.
        if (e - i >= 8)
            runs.push_back(r);
        i = e;
    }
    listSingles(own, runs, singles);
}

void
fmSolverCopyNode(const FM_SolverStorage &st, FM_SolverArrays a, const FM_ThreadData &own, int i)
{
    const int k = own.nodes[i];
    const size_t place = size_t(own.firstPlace + i);
    const int *partners = own.partners + 8 * i;
    for (int d = 0; d < FM_DIRECTIONS; ++d)
    {
        // A negative partner has no source to read, so its coupling is zero and adds nothing to
        // the product.
        const int k2 = partners[2 * d];
        for (int c = 0; c < 3; ++c)
            st.row(3 * d + c)[place] = k2 >= 0 ? a[FM_CPUU + 3 * d + c][k2] : 0.0f;
    }
    st.row(FM_SR_DUU)[place] = a[FM_DGUU][k];
    st.row(FM_SR_DUV)[place] = a[FM_DGUV][k];
    st.row(FM_SR_DVV)[place] = a[FM_DGVV][k];
    st.vec(FM_SS_XU)[place] = a[FM_DVH][k];
    st.vec(FM_SS_XV)[place] = a[FM_DVV][k];
    st.vec(FM_SS_SU)[place] = a[FM_RHSU][k];
    st.vec(FM_SS_SV)[place] = a[FM_RHSV][k];
    st.vec(FM_SS_MUU)[place] = a[FM_PCUU][k];
    st.vec(FM_SS_MUV)[place] = a[FM_PCUV][k];
    st.vec(FM_SS_MVV)[place] = a[FM_PCVV][k];
}
