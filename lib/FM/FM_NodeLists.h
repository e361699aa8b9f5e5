#ifndef FM_NodeLists_h
#define FM_NodeLists_h

// The active nodes of a layer on one lattice of the node grid, and their
// division into one contiguous share per stage share, so that the stages
// of the estimation work on their own nodes without locks.

class FM_Analysis;
struct FM_ArsData;

// The four pair directions, in the order every per-direction array uses.
enum FM_PairDirection
{
    FM_DIAGONAL, FM_HORIZONTAL, FM_ANTIDIAGONAL, FM_VERTICAL, FM_DIRECTIONS
};

// Marks the nodes of the lattice (rows lrow apart, columns lcol apart,
// starting at y mod lcol) that take part in the estimation of layer l: its
// own nodes and every node paired with one of them across its border at
// neighbour distance nbd. Then gives every share of the entry its run of
// active nodes and of core pairs of each direction, in lattice order,
// ceil(n / shares) per share.
void buildNodeLists(FM_Analysis &analysis, FM_ArsData &entry, int nbd, int lrow, int lcol, int l);

#endif
