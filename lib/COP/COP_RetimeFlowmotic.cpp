/*
 * Builds a motion analysis and an interpolation from one read of a retime node's settings. Both
 * are given the same frame range, source path and vector path, so that the two work on the same
 * vectors. The caller receives the objects through the reference arguments and has to release
 * them.
 */
#include "COP_RetimeFlowmotic.h"

#include "COP_Retime.h"
#include "FM_Analysis.h"
#include "FM_Interp.h"
#include "PRM_Parm.h"

#include <algorithm>

bool
COP_RetimeFlowmotic::makeOps(const COP_Retime &node, bool clampBreaking, int first, int last,
                             const Paths &paths, const std::vector<std::pair<int, float>> &pairs,
                             FM_Analysis *&analysis, FM_Interp *&interp)
{
    float smoothness = 0.0f, apertureIn = 0.0f, apertureOut = 0.0f;
    int breaking = 0, quality = 0, overwrite = 0, motionBlur = 0;
    // Read before either object is created, so that on failure the caller's pointers stay as they
    // were.
    if (!node.getRetimeSettings(smoothness, breaking, quality, overwrite, motionBlur, apertureIn,
                                apertureOut))
        return false;
    // The old pointer is replaced without being released, so the caller lets go of earlier
    // operations first, as COP_RetimeRunner::makeFlowmoticOps does.
    analysis = new FM_Analysis;
    if (clampBreaking)
        analysis->setBreaking(std::clamp(breaking, 0, 3));
    else if (breaking >= 0 && breaking <= 3)
        analysis->setBreaking(breaking);
    analysis->setSmoothness(std::clamp(smoothness, -4.0f, 4.0f));
    analysis->setHighQuality(quality);
    analysis->setFrameRange(first, last, paths.inFile, paths.inMgr, "", "");
    analysis->setVectorPath(paths.vectors, paths.vectorMgr);
    analysis->setOverwriteVectors(static_cast<unsigned char>(overwrite != 0));

    interp = new FM_Interp;
    interp->setMotionBlur(motionBlur != 0, apertureIn, apertureOut);
    interp->setInterpMode(0);
    interp->setSource(first, last, paths.inFile, paths.inMgr, "", "");
    interp->setVectorPath(paths.vectors, paths.vectorMgr);
    std::vector<FM_RetimePair> retimePairs;
    for (const auto &p : pairs)
        retimePairs.push_back({p.first, p.second});
    PRM_Parm *curve = node.getRetimeParm();
    // A node without a retime parameter passes a null curve along with the pairs.
    interp->setRetimeCurve(retimePairs, curve ? curve->getCurve() : nullptr);
    interp->setOutput(paths.outFile, paths.outMgr, paths.outFormat);
    return true;
}
