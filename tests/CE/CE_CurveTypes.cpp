/*
 * Registers one node type whose parameters cover the cases a curve browser has to tell apart, and
 * builds shape curves whose keys can be recognised after they move. The parameters differ mainly
 * in type and flags, and the browser tests expect the listed labels in the order used here.
 * CEshapeWithKeys() does not depend on the node type and returns its curve by value.
 */
#include "CE_CurveTypes.h"

#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "COP_TestNodes.h"
#include "FC_Shape.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_Value.h"

void
CEaddCurveTypes()
{
    PRM_DeclList parms;
    parms.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("size", "Size"),
                          PRM_DeclDefault(10.0f), PRM_DeclRange(), PRM_UI_BY_TYPE));
    // Animatable like size, so the hidden flag alone keeps it out of the browser's list.
    parms.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | PRM_FLAG_HIDDEN,
                          PRM_Name("secret", "Secret"), PRM_DeclDefault(1.0f), PRM_DeclRange(),
                          PRM_UI_BY_TYPE));
    parms.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("count", "Count"), PRM_DeclDefault(1),
                          PRM_DeclRange(), PRM_UI_BY_TYPE));
    parms.append(PRM_Decl(PRM_TYPE_SAMPLE_REMAP, PRM_FLAG_ANIMATE, PRM_Name("frames", "Frames"),
                          *COP_ParmStd::getSequenceRangeDefault(), PRM_DeclRange(),
                          PRM_UI_BY_TYPE));
    parms.addCurveGroup(PRM_FLAG_ANIMATE, {PRM_Name("red", "Red"), PRM_Name("green", "Green")},
                        PRM_Name("lut", "Lut"));
    parms.addGradient(PRM_FLAG_ANIMATE, 4, PRM_Name("ramp", "Ramp"));
    parms.append(PRM_Decl(PRM_TYPE_SHAPE, PRM_FLAG_ANIMATE, PRM_Name("outline", "Outline"),
                          PRM_UI_BY_TYPE));
    parms.append(PRM_Decl(PRM_TYPE_SHAPE, 0, PRM_Name("still", "Still"), PRM_UI_BY_TYPE));
    auto *folded = new PRM_DeclList;
    folded->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("depth", "Depth"),
                            PRM_DeclDefault(0.0f), PRM_DeclRange(), PRM_UI_BY_TYPE));
    // Bit 27 is what sets this list apart from open below: the browser starts it closed, so Depth
    // sits in a collapsed section while Width is in an expanded one.
    parms.append(PRM_Decl(PRM_TYPE_STATIC_LIST, 1u << 27, PRM_Name("folded", "Folded"), folded,
                          PRM_UI_STATIC_LIST));
    auto *open = new PRM_DeclList;
    open->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("width", "Width"),
                          PRM_DeclDefault(0.0f), PRM_DeclRange(), PRM_UI_BY_TYPE));
    parms.append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("open", "Open"), open,
                          PRM_UI_STATIC_LIST));
    COP_Table::get()->add(new OP_Creator(
        &COPmakeTestNode<COP_TestSource>,
        new OP_Operator("curvy", "Curvy", &parms, nullptr, "", 0, 0, 1, 1, 0), nullptr));
}

FC_Shape
CEshapeWithKeys(const std::vector<float> &frames)
{
    FC_Shape shape(UT_Value::FLOATVEC);
    for (float f : frames)
    {
        // The value goes to the index insertKey() returns, so it lands on the new key wherever
        // that was put.
        const unsigned k = shape.insertKey(UT_Frame(f), 0);
        UT_Value point;
        // The frame is stored in the point too: a key made at 20 holds {20, 40} and, once dragged
        // to 27, still shows where it began.
        point.setFloatVector(std::vector<float>{f, 2 * f});
        shape.getKey(k).setValue({point});
    }
    return shape;
}
