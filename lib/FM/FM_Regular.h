#ifndef FM_Regular_h
#define FM_Regular_h

// The regularisation of the level iteration: edge measures of every node
// pair from both frames' directional derivatives, robust scales from the
// spread of the vector differences, and the robust, edge-aware smoothness
// terms written into the linear system with the pull towards the vectors
// at the start of the level.

class FM_Analysis;
struct FM_ArsData;

// Writes the regularisation part of the system of every sequence position
// of the layer whose first entry is base, at iteration value n (0 on the
// first iteration of a level). The settings come from base.
void regularisationStage(FM_Analysis &analysis, FM_ArsData &base, int n);

#endif
