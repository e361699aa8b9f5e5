/*
 * Lets a test supply a transform's matrix through a script and place tracker points at chosen
 * frames. Points have to be added before they are keyed, since keying finds them by a path such as
 * "points.Point1.position.x".
 */
#include "COP_TestTransform.h"

#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "PRM_VarList.h"
#include "UT_Value.h"

#include <string>

bool
COP_TestTransform::computeTransform(UT_Matrix3 &matrix, const IM_Context &context, float aspect)
{
    // Recorded before the script runs, so a frame is kept even when the script fails.
    frames.push_back(float(context.getFrame()));
    return script ? script(*this, matrix, context, aspect) : true;
}

PRM_DeclList
COP_TestTransform::makeTemplates()
{
    PRM_DeclList list;
    COP_FilterOp::addFilterParms(&list);
    COP_TransformBase::addMotionBlurParms(&list);
    return list;
}

void
COPaddTrackPoints(COP_Track *track, int count)
{
    ASSERT_TRUE(track);
    auto *points = dynamic_cast<PRM_VarList *>(track->getParmList("points"));
    ASSERT_TRUE(points);
    for (int i = 0; i < count; ++i)
    {
        PRM_Id id(0);
        ASSERT_TRUE(points->addDefaultGroup(id));
    }
}

void
COPsetTrackPosition(COP_Track *track, int point, const UT_Frame &frame, float x, float y)
{
    ASSERT_TRUE(track);
    const std::string base = "points.Point" + std::to_string(point) + ".position.";
    for (const char *axis : {"x", "y"})
    {
        PRM_Parm *parm = track->getParm((base + axis).c_str());
        ASSERT_TRUE(parm) << base << axis;
        ASSERT_TRUE(parm->setKey(UT_Value(*axis == 'x' ? x : y), frame, true));
    }
    // Sent once, after both axes are keyed, so the change covers x and y together.
    track->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
}
