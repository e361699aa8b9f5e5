#ifndef COP_TestTransform_h
#define COP_TestTransform_h

// Node types for the transform bases: a transform whose matrix comes from
// a script the test sets, recording the frames it was asked for, and
// helpers that give a tracker node points and key their positions.

#include "COP_ApplyTrack.h"
#include "COP_Track.h"
#include "COP_TestNodes.h"
#include "COP_TransformBase.h"
#include "PRM_DeclList.h"

#include <functional>
#include <vector>

class COP_TestTransform : public COP_TransformBase
{
public:
    typedef std::function<bool(COP_TestTransform &node, UT_Matrix3 &matrix,
                               const IM_Context &context, float aspect)>
        Script;

    using COP_TransformBase::COP_TransformBase;

    // Records the frame, then runs the script (none: no motion).
    bool computeTransform(UT_Matrix3 &matrix, const IM_Context &context, float aspect) override;

    // The declarations: "filtops" and "mbopts".
    static PRM_DeclList makeTemplates();

    Script script;
    std::vector<float> frames;
};

// Appends count points (named "Point1", "Point2", ...) to the tracker.
void COPaddTrackPoints(COP_Track *track, int count);
// Keys the position of the tracker's point (from 1) at the frame.
void COPsetTrackPosition(COP_Track *track, int point, const UT_Frame &frame, float x, float y);

#endif
