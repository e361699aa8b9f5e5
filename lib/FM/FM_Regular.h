#ifndef FM_Regular_h
#define FM_Regular_h

// The regularisation of the level iteration: edge measures of every node
// pair from both frames' directional derivatives, robust scales from the
// spread of the vector differences, and the robust, edge-aware smoothness
// terms written into the linear system with the pull towards the vectors
// at the start of the level.

#include "FM_Analysis.h"

// Writes the regularisation part of the system of every sequence position
// of the layer whose first entry is base, at iteration value n (0 on the
// first iteration of a level). The settings come from base.
void regularisationStage(FM_Analysis &analysis, FM_ArsData &base, int n);

// The parts of regularisationStage: the settings of the positions, then
// the steps run by runSteps: the edge measures and pair scales of every
// share's pairs (partial sums 4 to 15), and the robust coefficients with
// the whole regularisation part of the system at the share's own nodes
// (which also sets their node states).
void regularSetUp(FM_Analysis &analysis, FM_ArsData &base, int n);
const int FM_REGULAR_STEPS = 2;
extern const FM_Step theRegularSteps[FM_REGULAR_STEPS];

#endif
