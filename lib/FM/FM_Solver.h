#ifndef FM_Solver_h
#define FM_Solver_h

// The linearised system of the level iteration and its preconditioned
// conjugate-gradient solver. Every sequence position of a layer has its own
// sparse symmetric system over the active nodes: a 2 x 2 diagonal block per
// node and a symmetric 2 x 2 coupling block per node pair; the positions
// are solved side by side with a common stop.

#include <memory>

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
    FM_SYSTEM_ARRAYS
};

// The residual norm |b - A x| of the layer's systems at the current x
// (entries base, base + nfl, ...), and when solve > 0 then ncg iterations
// of preconditioned conjugate gradients on x, in the form that needs one
// reduction per iteration: the step lengths come from r.u and w.u, both
// summed at once. The residual r, the preconditioned residual u = M r, its
// product w = A u, the conjugate direction p and its product s = A p live
// in the entry's solver storage; x is read from and written back to FM_DVH
// and FM_DVV. The sums are taken over the entries in order and over the
// shares from the last to the first; negative when the solver's storage
// cannot be had (nothing ran then). All of it is one phased job of the
// pool: the residual, the first product, then one phase per iteration,
// each ending where the next needs the sums of every share.
float systemStage(FM_Analysis &analysis, FM_ArsData &base, int ncg, int solve);

struct FM_SolverRun;
struct FM_StageJob;

// The solve of systemStage as phases of a larger phased job: set up by
// start, its phases run by phase with the job's stage params set to
// params(), its residual norm read by norm once every phase ran.
class FM_Solver
{
public:
    FM_Solver();
    ~FM_Solver();
    FM_Solver(const FM_Solver &) = delete;
    FM_Solver &operator=(const FM_Solver &) = delete;

    // False when the solver's storage cannot be had.
    bool start(FM_Analysis &analysis, FM_ArsData &base, int ncg, int solve);
    int phases() const;
    void *params() { return myRun.get(); }
    // Phase p of the solve for the job's share.
    static void phase(FM_StageJob &job, int p);
    float norm() const;

private:
    std::unique_ptr<FM_SolverRun> myRun;
    FM_ArsData *myBase = nullptr;
    int myNsp = 0, myNfl = 1;
};

#endif
