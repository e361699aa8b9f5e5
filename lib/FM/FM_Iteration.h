#ifndef FM_Iteration_h
#define FM_Iteration_h

// The smoothness, regularisation and data parts of one level iteration as
// one phased job of the pool: the stages run as they would one after the
// other, with the same results, but a step that needs only what the
// share's own nodes got in the step before it runs in the same phase, so
// that the pool's threads meet five times instead of eight, in one job.

class FM_Analysis;
class FM_Solver;
struct FM_ArsData;
struct FM_Step;

// smoothStage, regularisationStage and dataStage (at iteration n) of the
// layer whose first entry is base. False when the smoothness stage's
// partial sums cannot be allocated; nothing else ran then.
bool iterationStage(FM_Analysis &analysis, FM_ArsData &base, int n);

// The whole of one level iteration as one phased job: first the count
// steps of before (each a phase: what the iteration before decided to do
// with the shares' own nodes), then iterationStage's phases, then the
// phases of the solve, which the caller set up (its norm is read from it).
// A job instead of one per stage, so that the pool's threads start once
// per iteration. False as iterationStage.
bool levelStage(FM_Analysis &analysis, FM_ArsData &base, int n, const FM_Step *before, int count,
                FM_Solver &solve);

#endif
