#ifndef COP_RetimeFlowmotic_h
#define COP_RetimeFlowmotic_h

#include <utility>
#include <vector>

class COP_Retime;
class FM_Analysis;
class FM_Interp;

// The motion analysis and the interpolation of a motion-vector retime,
// made from a retime node's settings. The retiming dialog and the batch
// retimer both run them.
class COP_RetimeFlowmotic
{
public:
    struct Paths
    {
        const char *inFile, *inMgr, *outFile, *outMgr, *outFormat, *vectors, *vectorMgr;
    };

    // Makes both operations over the source frames first..last, the
    // output frames mapped to sources by pairs. The breaking value is the
    // node's clamped to 0..3 with clampBreaking, else the node's only when
    // in 0..3 (the analysis keeps its own otherwise). False, and nothing
    // made, when the node's settings cannot be read.
    static bool makeOps(const COP_Retime &node, bool clampBreaking, int first, int last,
                        const Paths &paths, const std::vector<std::pair<int, float>> &pairs,
                        FM_Analysis *&analysis, FM_Interp *&interp);
};

#endif
