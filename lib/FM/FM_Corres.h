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

#endif
