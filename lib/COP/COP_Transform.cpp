/*
 * Turns the user's order, rotate, scale, offset and pivot into one matrix for the image steps of
 * the base class. The base class's cook calls computeTransform, once for a still frame and
 * repeatedly at nearby frames when motion blur is on, so the result has to depend on the context's
 * frame alone. The names and member order declared in define are the ones computeTransform
 * evaluates and must change together. The viewer methods add one entry after those of the base
 * class while showsPreComp(1) holds.
 */
#include "COP_Transform.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_Matrix3.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"transform", "", ""},
    {"transform.order", "", "Select the order of transform operations"},
    {"transform.rotate", "", "Rotate the image by N degrees"},
    {"transform.scale", "", "Scale the image in X and Y"},
    {"transform.scale.width", "", ""},
    {"transform.scale.height", "", ""},
    {"transform.offset", "", "Translate the image in X and Y"},
    {"transform.offset.x", "", ""},
    {"transform.offset.y", "", ""},
    {"transform.pivot", "", "Adjust the rotation pivot"},
    {"transform.pivot.x", "", ""},
    {"transform.pivot.y", "", ""},
    {"transform.filtops.filter", "", "Select the type of image filtering you want"},
    {"transform.filtops.filttype", "", "Select the specific filter you want to use"},
    {"transform.filtops.blurfact", "", "The blur factor of the filter"},
    {"transform.filtops.mitb", "", "Mitchel B adjustment"},
    {"transform.filtops.mitc", "", "Mitched C adjustment"},
    {"transform.filtops.windtype", "", "Filter windowing style"},
    {"transform.filtops.kaisa", "", "Kaiser Filter modifier"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_Transform::COP_Transform(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_TransformBase(name, parent, op)
{
    // Setting the initial flags is part of construction and not a user's edit, so undo is off
    // until the constructor ends.
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Transform::~COP_Transform() = default;

using COP_TransformHandlers = MSG_Handlers<COP_Transform>;

const COP_TransformHandlers COP_Transform::theHandlers = {
    COP_TransformHandlers::onThenBase<&COP_Transform::onInputChanged>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_CHANGED),
};

MSG_Message *
COP_Transform::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COP_TransformBase::handleMessage(msg); });
}

int
COP_Transform::getNumViewerOutputs() const
{
    // The extra view is counted last, and getViewerDefault relies on that to find its index.
    return COP_TransformBase::getNumViewerOutputs() + (showsPreComp(1) ? 1 : 0);
}

void
COP_Transform::getViewerDefault(int &index, int &kind) const
{
    COP_TransformBase::getViewerDefault(index, kind);
    if (showsPreComp(1))
    {
        // With one output from the base class the count is 2, so the pre-comp view has index 1.
        // This overwrites what the base class has just chosen.
        index = getNumViewerOutputs() - 1;
        kind = IM_Context::USER_DEFINED;
    }
}

void
COP_Transform::getViewerOutputLabel(int index, UT_CharString &out) const
{
    // The base class supplies the label both when there is no pre-comp view and when the index is
    // not that of the view.
    if (!showsPreComp(1) || !getPreCompLabel(index, out))
        COP_TransformBase::getViewerOutputLabel(index, out);
}

bool
COP_Transform::computeTransform(UT_Matrix3 &matrix, const IM_Context &context, float aspect)
{
    const UT_Frame frame = context.getFrame();
    UT_Value order;
    std::vector<UT_Value> offset, scale, pivot;
    float rotate = 0.0f;
    // The size checks come before any element is read, since offset, scale and pivot are indexed
    // at 0 and 1 below. On failure the matrix has not been touched.
    if (!evalValue("order", order, frame) || !evalList("offset", offset, frame) ||
        offset.size() < 2 || !evalList("scale", scale, frame) || scale.size() < 2 ||
        !evalList("pivot", pivot, frame) || pivot.size() < 2 ||
        !evalFloat("rotate", rotate, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    auto f = [](const UT_Value &v) { return COP_ParmStd::getFloatValue(v); };
    // The steps are appended to the matrix, not assigned, so the caller passes a fresh one for
    // each frame. Note the argument order: offset, pivot, rotate, then scale.
    return buildTransform(matrix, context, COP_ParmStd::getTransformOrder(order), f(offset[0]),
                          f(offset[1]), f(pivot[0]), f(pivot[1]), rotate, f(scale[0]),
                          f(scale[1]), aspect);
}

OP_Operator *
COP_Transform::define()
{
    PRM_DeclList list;
    // Order carries no animate flag, unlike the other four parameters.
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("order", "Order"),
                         *COP_ParmStd::getTransformOrderDefault(),
                         COP_ParmStd::buildTransformOrderMenu(), PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("rotate", "Rotate"),
                         PRM_DeclDefault(0.0f), PRM_DeclRange(UT_Value(0.0f), UT_Value(360.0f)),
                         PRM_UI_ANGLE_JACK));
    list.addGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_FLAG_SIDE_BY_SIDE,
                  PRM_Name("scale", "Scale"),
                  {PRM_Name("width", "Width"), PRM_Name("height", "Height")},
                  std::vector<PRM_DeclDefault>{PRM_DeclDefault(1.0f), PRM_DeclDefault(1.0f)},
                  PRM_DeclRange(), PRM_UI_SIZE_LIST, PRM_UI_NUMBER);
    list.addXY(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("offset", "Translate"),
               {PRM_DeclDefault(0.0f), PRM_DeclDefault(0.0f)}, PRM_DeclRange());
    // Pivot is a fraction of the input's size, so 0.5, 0.5 turns and scales the image about its
    // centre.
    list.addXY(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("pivot", "Pivot"),
               {PRM_DeclDefault(0.5f), PRM_DeclDefault(0.5f)}, PRM_DeclRange());
    COP_FilterOp::addFilterParms(&list);
    COP_TransformBase::addMotionBlurParms(&list);
    return new OP_Operator("transform", "Transform", &list, theHelp, "COP_Transform", 1, 2, 1,
                           1, 0);
}

OP_Node *
COP_Transform::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Transform(name, parent, op);
}

void
COP_Transform::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Transform::create, &COP_Transform::define, nullptr));
}
