#ifndef FM_Iteration_h
#define FM_Iteration_h

// The smoothness, regularisation and data parts of one level iteration as
// one phased job of the pool: the stages run as they would one after the
// other, with the same results, but a step that needs only what the
// share's own nodes got in the step before it runs in the same phase, so
// that the pool's threads meet five times instead of eight, in one job.

class FM_Analysis;
struct FM_ArsData;

// smoothStage, regularisationStage and dataStage (at iteration n) of the
// layer whose first entry is base. False when the smoothness stage's
// partial sums cannot be allocated; nothing else ran then.
bool iterationStage(FM_Analysis &analysis, FM_ArsData &base, int n);

#endif
