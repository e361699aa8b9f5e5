#ifndef FM_Driver_h
#define FM_Driver_h

class FM_Analysis;

// Checks the source sequence, makes the frame records of the whole range and
// turns the analysis' settings into the engine's numbers. False after a
// message when the sequence cannot be analysed. Every frame after the first
// is opened to compare its size and channels with the first's, unless
// compareFrames is false: for analyses of a sequence that another analysis
// of the same settings has already checked (only the first frame is opened
// then, for the size of all).
bool analysisDriver(FM_Analysis &analysis, bool compareFrames = true);

// Fits the node grid to a frame of that size: nh, nv, tau[0], tav[0] and the
// grid size, for lattices whose coarsest factor is dn.
void fitGrid(FM_Analysis &analysis, int width, int height, int dn);

#endif
