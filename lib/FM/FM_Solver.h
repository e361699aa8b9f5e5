#ifndef FM_Solver_h
#define FM_Solver_h

// The linearised system of the level iteration and its preconditioned
// conjugate-gradient solver. Every sequence position of a layer has its own
// sparse symmetric system over the active nodes: a 2 x 2 diagonal block per
// node and a symmetric 2 x 2 coupling block per node pair; the positions
// are solved side by side with a common stop.

class FM_Analysis;
struct FM_ArsData;

// The roles of the shared per-node arrays of an analysis record that the
// system uses (indices into FM_ArsData::shared).
enum FM_SystemArray
{
    FM_RHSU, FM_RHSV,                 // right-hand side b
    FM_DGUU, FM_DGUV, FM_DGVV,        // diagonal block D
    FM_CPUU, FM_CPUV, FM_CPVV,        // coupling block C of the diagonal pair, then
                                      // 3 more per direction (FM_CPUU + 3 * direction)
    FM_PCUU = FM_CPUU + 12, FM_PCUV, FM_PCVV, // preconditioner M = inverse of D
    FM_DVH, FM_DVV,                   // solution x
    // The iteration's vectors: the residual r, the preconditioned residual
    // u = M r, its product w = A u, the conjugate direction p and its
    // product s = A p. r, w and s have two buffers each (the iterations
    // use them by turns), so that a share can form them where it needs
    // them at another share's nodes from the values that share is
    // replacing.
    FM_RU, FM_RV,                     // r
    FM_ZU, FM_ZV,                     // u
    FM_QU, FM_QV,                     // w
    FM_PU, FM_PV,                     // p
    FM_APU, FM_APV,                   // s
    FM_RBU, FM_RBV, FM_QBU, FM_QBV, FM_APBU, FM_APBV, // the second buffers of r, w and s
    FM_SYSTEM_ARRAYS
};

// The residual norm |b - A x| of the layer's systems at the current x
// (entries base, base + nfl, ...), and when solve > 0 then ncg iterations
// of preconditioned conjugate gradients on x, in the form that needs one
// reduction per iteration: the step lengths come from r.u and w.u, both
// summed at once. The sums are taken over the entries in order and over
// the shares from the last to the first. All of it is one phased job of
// the pool: the residual, the first product, then one phase per
// iteration, each ending where the next needs the sums of every share.
float systemStage(FM_Analysis &analysis, FM_ArsData &base, int ncg, int solve);

#endif
