#ifndef FM_Corres_h
#define FM_Corres_h

// The coarse-to-fine carrying of a layer's vector field between the node
// lattices of the pyramid levels.

class FM_Analysis;
struct FM_ArsData;

// Refines the node lattice (lrow, lcol) of the layer whose first entry is
// base by one level, filling the nodes it gains in the vectors of every
// sequence position from their neighbours: a square lattice of step 2h
// becomes the quincunx lattice between steps 2h and h, a quincunx lattice
// the square one of step h. (1, 1) is left alone. 1 when the lattice is
// neither, or the grid's node counts do not suit it; else 0.
int refineLattice(FM_Analysis &analysis, FM_ArsData &base, int &lrow, int &lcol);

// Copies the adaptive parameters of every analysis record into the
// analysis' parameter memory, and its largest lgain. False (with an error)
// when the records do not fit the memory.
bool seedCorrParms(FM_Analysis &analysis);

// The Gauss-Newton iteration of layer l (first entry base) on the node
// lattice (lrow, lcol) at level index a (negative: extra passes on the
// finest lattice), with data weights w0, w1, w2 and neighbour distance nbd.
// 0 when the level is done, 1 when it failed and the layer is to be
// retried, -1 when its arrays cannot be allocated.
int levelIterate(FM_Analysis &analysis, FM_ArsData &base, float w0, float w1, float w2, int a,
                 int nbd, int lrow, int lcol, int l);

// The motion of the pair whose earlier frame is m (0: the first pair of the
// analysis), coarse to fine for every layer and sequence position, and the
// extremes of the vectors. 0 on success, 1 on failure or abort.
int corres(FM_Analysis &analysis, int m);

#endif
