#ifndef FM_Driver_h
#define FM_Driver_h

class FM_Analysis;

// Checks the source sequence, makes the frame records of the whole range and
// turns the analysis' settings into the engine's numbers. False after a
// message when the sequence cannot be analysed.
bool analysisDriver(FM_Analysis &analysis);

// Fits the node grid to a frame of that size: nh, nv, tau[0], tav[0] and the
// grid size, for lattices whose coarsest factor is dn.
void fitGrid(FM_Analysis &analysis, int width, int height, int dn);

#endif
