#include "COP_TestTransform.h"

#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "UT_Value.h"

#include <string>

bool
COP_TestTransform::computeTransform(UT_Matrix3 &matrix, const IM_Context &context, float aspect)
{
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
COP_TestTrack::setPosition(int point, const UT_Frame &frame, float x, float y)
{
    const std::string base = "points.point" + std::to_string(point) + ".position.";
    for (const char *axis : {"x", "y"})
    {
        PRM_Parm *parm = getParm((base + axis).c_str());
        ASSERT_TRUE(parm) << base << axis;
        ASSERT_TRUE(parm->setKey(UT_Value(*axis == 'x' ? x : y), frame, true));
    }
    setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
}

void
COP_TestTrack::addTypes(const char *applyTrackType, bool stabilize)
{
    auto *points = new PRM_DeclList;
    for (int i = 1; i <= 2; ++i)
    {
        auto *position = new PRM_DeclList;
        position->addXY(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("position", "Position"),
                        {PRM_DeclDefault(0.5f), PRM_DeclDefault(0.5f)}, PRM_DeclRange());
        const std::string name = "point" + std::to_string(i);
        const std::string label = "Point " + std::to_string(i);
        points->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0,
                                PRM_Name(name.c_str(), label.c_str()), position,
                                PRM_UI_BY_TYPE));
    }
    PRM_DeclList track;
    track.append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("points", "Points"), points,
                          PRM_UI_BY_TYPE));
    COP_Table::get()->add(new OP_Creator(
        &COPmakeTestNode<COP_TestTrack>,
        new OP_Operator("track", "Track", &track, nullptr, "", 0, 1, 1, 1, 0), nullptr));

    PRM_DeclList apply;
    COP_ApplyTrack::addApplyTrackParms(&apply, stabilize);
    COP_Table::get()->add(new OP_Creator(
        &COPmakeTestNode<COP_TestApplyTrack>,
        new OP_Operator(applyTrackType, applyTrackType, &apply, nullptr, "", 1, 2, 1, 1, 0),
        nullptr));
}
