#ifndef COP_TestTransform_h
#define COP_TestTransform_h

// Node types for the transform bases: a transform whose matrix comes from
// a script the test sets, recording the frames it was asked for, and a
// stand-in track node of the type "track" with two points whose positions
// the test keys.

#include "COP_ApplyTrack.h"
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

// An apply-track node type without a transform of its own.
class COP_TestApplyTrack : public COP_ApplyTrack
{
public:
    using COP_ApplyTrack::COP_ApplyTrack;
    bool computeTransform(UT_Matrix3 &, const IM_Context &, float) override { return true; }
};

// Points "point1" ("Point 1") and "point2" ("Point 2") in the list
// "points", each with a group "position" of x and y.
class COP_TestTrack : public COP_TestSource
{
public:
    using COP_TestSource::COP_TestSource;

    // Keys the point's position at the frame.
    void setPosition(int point, const UT_Frame &frame, float x, float y);

    // Registers "track" and an apply-track type of the name in the image
    // node table.
    static void addTypes(const char *applyTrackType, bool stabilize);
};

#endif
