#ifndef FM_SolverPrivate_h
#define FM_SolverPrivate_h

// The solver's storage of one entry and the kernels that work on runs of
// regular nodes, eight at a time (FM_SolverWide.cpp).
//
// Every quantity is an array by place in the entry's node list, one place
// more for the missing partners (whose rows and vectors are zero): the
// rows of the system, copied once per solve, the vectors of the iteration
// and, at the nodes that are partners of another share's, the values that
// share reads while these are replaced. A node's partners at fixed place
// offsets then make eight neighbouring nodes' values one load each.

#include "FM_State.h"

#include <cstddef>
#include <vector>

// The arrays of the rows: the symmetric coupling block (uu, uv, vv) of each
// pair direction d where the node is the pair's first node at 3d, 3d + 1,
// 3d + 2 (the block where it is the second node is its partner's), then the
// diagonal block.
enum FM_SolverRowArray
{
    FM_SR_DUU = 12, FM_SR_DUV, FM_SR_DVV, FM_SOLVER_ROW_ARRAYS
};

// The arrays of the iteration's vectors: x, p, r, s, u (= M r) and w (= A u),
// u and v each, then the preconditioner block M.
enum FM_SolverStateArray
{
    FM_SS_XU, FM_SS_XV, FM_SS_PU, FM_SS_PV, FM_SS_RU, FM_SS_RV, FM_SS_SU, FM_SS_SV,
    FM_SS_ZU, FM_SS_ZV, FM_SS_WU, FM_SS_WV, FM_SS_MUU, FM_SS_MUV, FM_SS_MVV,
    FM_SOLVER_STATE_ARRAYS
};

// The halo values of a node, an array each per buffer: r, s, w and (for the
// first product) u, u and v each.
enum FM_SolverHalo
{
    FM_SH_RU, FM_SH_RV, FM_SH_SU, FM_SH_SV, FM_SH_WU, FM_SH_WV, FM_SH_ZU, FM_SH_ZV,
    FM_SOLVER_HALO_FLOATS
};

struct FM_SolverStorage
{
    float *rows;
    float *state;
    float *halo;
    size_t places;
    size_t stride; // floats from one array to the next, whole cache lines

    float *row(int array) const { return rows + size_t(array) * stride; }
    float *vec(int array) const { return state + size_t(array) * stride; }
    // Value q (FM_SolverHalo) of buffer b of the values the nodes keep for
    // the other shares: the buffers apart, so that a share writing one
    // shares no cache line with another reading the other.
    float *kept(int b, int q) const
    {
        return halo + (size_t(b) * FM_SOLVER_HALO_FLOATS + size_t(q)) * stride;
    }
};

// How a product reaches the partners of another share (partner entries
// whose bit is set in mask): their u from what their share kept in buffer
// in, either u itself (the first product) or M (r - alpha s) with s = w +
// beta s (s = w on the first iteration); and where the node's own values go
// for the other shares: w into buffer 0 (the first product), or r, s and w
// into buffer out.
struct FM_SolverForeign
{
    unsigned mask;
    int in, out;
    bool firstProduct, firstIteration;
    float beta, alpha;
};

// The system's arrays by node (FM_SystemArray).
typedef float *const *FM_SolverArrays;

// The share's runs of at least eight nodes that have all their partners at
// the same place offsets, in the same shares, evenly spaced in the node
// arrays with their partners at the same offsets there (none where the
// kernels cannot run), and the other nodes' singles list: per node its
// index in the share, its foreign bits and its eight partner places, then
// the node count.
void fmSolverFindRuns(const FM_ArsData &entry, const FM_ThreadData &own,
                      std::vector<FM_SolverRun8> &runs, std::vector<int> &singles);

// The rows of the share's node i, its x, b (in s) and preconditioner into
// the solver's storage. Where the node is the pair's first node the block
// is kept at its partner in the system's arrays.
void fmSolverCopyNode(const FM_SolverStorage &st, float *const *a, const FM_ThreadData &own,
                      int i);

// Whether the kernels below run: the processor has them, and they are
// allowed (the default; the tests compare them with the one-node code).
bool fmSolverWide();
void fmSolverAllowWide(bool allow);

// The kernels, on groups of eight nodes from place first on, all in one
// run with the given offsets. Every node's floats are formed in the order
// the one-node code forms them; the sums of the doubles go to eight partial
// sums per quantity (sum[0..7], and sum[8..15] for a second one).
//
// The first skip nodes of the first group are left out of the sums (their
// values were formed before, and are formed again the same).
//
// r = b - A x (s holding b) and u = M r; sum: r.r, then r.u.
void fmSolverWideResidual(const FM_SolverStorage &st, size_t first, int groups,
                          const int offset[8], int skip, double sum[16]);
// w = A u; sum: u.w.
void fmSolverWideProduct(const FM_SolverStorage &st, size_t first, int groups,
                         const int offset[8], int skip, double sum[8],
                         const FM_SolverForeign &foreign);
// The rows, x, b (into s) and the preconditioner of the groups of a run
// whose nodes are consecutive in the node arrays, from node k on.
void fmSolverWideCopy(const FM_SolverStorage &st, size_t first, int groups, FM_SolverArrays a,
                      int k, const int nodeOffset[4]);
// p = u + beta p and s = w + beta s (p = u and s = w when first), x +=
// alpha p, r -= alpha s and u = M r at every node of the groups, whatever
// their partners; sum: r.u.
void fmSolverWideUpdate(const FM_SolverStorage &st, size_t first, int groups, float beta,
                        float alpha, bool firstIteration, double sum[8]);

#endif
