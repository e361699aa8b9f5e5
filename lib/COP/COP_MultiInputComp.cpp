/*
 * Declares the parameters of a composited layer, reads them back by layer index and turns them
 * into a composite code, a transparency or a transform step. The readers start from the item that
 * getLayer() finds in "inputlist", and the transform readers go one level further through
 * getLayerTransform(). The declarations and the readers meet only through the member names, so a
 * name has to change in both places. Reordering the layers arrives as a message, and the input
 * connections are moved on the nodes that share the parameter group.
 */
#include "COP_MultiInputComp.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_TransformBase.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_Transform.h"
#include "MSG_Handlers.h"
#include "OP_Action.h"
#include "OP_ActionParmTwoIndices.h"
#include "OP_Error.h"
#include "OP_ParmGroup.h"
#include "OP_ParmOwner.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "UT_Matrix3.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

namespace
{
// The layer group's option word.
const unsigned theLayerFlags = 0x3c08000;
// Animated; 0x2000 is a display option the parameter panels read.
const unsigned thePairFlags = 8193;

// The parameter stores an entry's position, not its token, so this list and getCompositeCodes()
// must keep the same length and order. "multiply" is entry 7 here, and entry 7 there gives code 3.
PRM_NameList *
buildCompositeMenu()
{
    return new PRM_NameList({{"over", "Over"},
                             {"atop", "Atop"},
                             {"add", "Add"},
                             {"subtract", "Subtract"},
                             {"inside", "Inside"},
                             {"outside", "Outside"},
                             {"difference", "Difference"},
                             {"multiply", "Multiply"},
                             {"screen", "Screen"},
                             {"overlay", "Overlay"},
                             {"softlight", "Soft Light"},
                             {"hardlight", "Hard Light"},
                             {"darken", "Darken"},
                             {"lighten", "Lighten"}});
}

// Subscripts without a check: the pair must come from evalLayerTransformList(), which fails on
// fewer than two values.
float
pairValue(const std::vector<UT_Value> &values, size_t i)
{
    return COP_ParmStd::getFloatValue(values[i]);
}
} // namespace

COP_MultiInputComp::COP_MultiInputComp(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Growable(name, parent, op)
{
}

COP_MultiInputComp::~COP_MultiInputComp() = default;

PRM_DeclList *
COP_MultiInputComp::addLayerParms()
{
    auto *members = new PRM_DeclList;
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("premultiply", "Premultiply"),
                             *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    members->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("opacity", "Opacity"),
                             *COP_ParmStd::getFloatOneDefault(), PRM_DeclRange(),
                             PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("composite_type", "Composite"),
                             *COP_ParmStd::getIntZeroDefault(), buildCompositeMenu(),
                             PRM_UI_MENU));
    members->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("transform", "Transform"),
                             addTransformParms(), PRM_UI_BY_TYPE));
    // The members are wrapped in a list of one group, so that an item of "inputlist" is itself the
    // group in which getLayer()'s callers look up "opacity" or "transform".
    auto *list = new PRM_DeclList;
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, theLayerFlags, PRM_Name("layer", "Layer"),
                          members, PRM_UI_BY_TYPE));
    return list;
}

PRM_DeclList *
COP_MultiInputComp::addTransformParms()
{
    auto *list = new PRM_DeclList;
    list->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("order", "Order"),
                          *COP_ParmStd::getTransformOrderDefault(),
                          COP_ParmStd::buildTransformOrderMenu(), PRM_UI_MENU));
    list->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("rotate", "Rotate"),
                          *COP_ParmStd::getFloatZeroDefault(),
                          PRM_DeclRange(UT_Value(0.0f), UT_Value(360.0f), false, false),
                          PRM_UI_BY_TYPE));
    // The defaults of the pairs leave the picture where it is: scale 1, offset 0, and a pivot of
    // 0.5, which is the middle of the input whatever its size.
    list->addWidthHeight(PRM_TYPE_FLOAT, thePairFlags, PRM_Name("scale", "Scale Factor"),
                         {PRM_DeclDefault(1.0f), PRM_DeclDefault(1.0f)}, PRM_DeclRange());
    list->addXY(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("offset", "Translate"),
                {PRM_DeclDefault(0.0f), PRM_DeclDefault(0.0f)}, PRM_DeclRange());
    list->addXY(PRM_TYPE_FLOAT, thePairFlags, PRM_Name("pivot", "Pivot"),
                {PRM_DeclDefault(0.5f), PRM_DeclDefault(0.5f)}, PRM_DeclRange());
    // The filter members join the same list as the transform's own, which is why
    // getGroupFilterSettings() and updateFilterFlags() are handed the transform group.
    COP_FilterOp::addFilterParms(list);
    return list;
}

// Index 3, "subtract", gives code 5. The last two entries cross over: index 12, "darken", gives 13
// and index 13, "lighten", gives 12.
const std::vector<int> &
COP_MultiInputComp::getCompositeCodes()
{
    // Menu order differs from code order: the parameter holds the index.
    static const std::vector<int> codes = {0, 1, 2, 5, 6, 7, 8, 3, 4, 9, 10, 11, 13, 12};
    return codes;
}

PRM_List *
COP_MultiInputComp::getLayer(unsigned i) const
{
    PRM_List *layers = getParmList("inputlist");
    return layers ? dynamic_cast<PRM_List *>(layers->getParm(i)) : nullptr;
}

PRM_List *
COP_MultiInputComp::getLayerTransform(unsigned i) const
{
    PRM_List *layer = getLayer(i);
    // The cast gives null for a child that is not a list as well as for a missing one, so callers
    // need a single test.
    return layer ? dynamic_cast<PRM_List *>(layer->findChild("transform")) : nullptr;
}

unsigned
COP_MultiInputComp::getLayerCount() const
{
    return getListSize("inputlist");
}

bool
COP_MultiInputComp::isLayerActive(unsigned i, bool &active) const
{
    PRM_List *layer = getLayer(i);
    if (!layer)
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    // The flag belongs to the list item itself and is not evaluated, which is why no frame is
    // needed here.
    active = layer->hasFlag(PRM_Base::FLAG_ACTIVE);
    return true;
}

bool
COP_MultiInputComp::getLayerPremultiply(unsigned i, int &premultiply,
                                        const UT_Frame &frame) const
{
    PRM_List *layer = getLayer(i);
    if (!layer || !evalInt(layer, "premultiply", premultiply, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    return true;
}

bool
COP_MultiInputComp::getLayerTransparency(unsigned i, float &transparency,
                                         const UT_Frame &frame) const
{
    PRM_List *layer = getLayer(i);
    float opacity = 1.0f;
    if (!layer || !evalFloat(layer, "opacity", opacity, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    // An opacity of 0.25 gives a transparency of 0.75. The output is written on success only, so a
    // caller's value survives a failure.
    transparency = 1.0f - opacity;
    return true;
}

bool
COP_MultiInputComp::getLayerCompositeOp(unsigned i, int &code, const UT_Frame &frame) const
{
    PRM_List *layer = getLayer(i);
    int index = 0;
    if (!layer || !evalInt(layer, "composite_type", index, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    const std::vector<int> &codes = getCompositeCodes();
    // This has to come before the subscript below: the evaluated index is a plain integer and may
    // lie outside the 14 codes.
    if (!checkMenuItem(layer->findChild("composite_type"), index, int(codes.size())))
        return false;
    code = codes[size_t(index)];
    return true;
}

// Absence is an ordinary answer here: a missing layer, a missing group or a null name gives null
// and adds no error, unlike the evaluating accessors.
PRM_Base *
COP_MultiInputComp::getLayerTransformParm(unsigned i, const char *member) const
{
    PRM_List *transform = getLayerTransform(i);
    return transform && member ? transform->findChild(member) : nullptr;
}

PRM_Parm *
COP_MultiInputComp::getLayerTransformValueParm(unsigned i, const char *member) const
{
    // Null can also mean that the member exists but is of another kind.
    return dynamic_cast<PRM_Parm *>(getLayerTransformParm(i, member));
}

PRM_List *
COP_MultiInputComp::getLayerTransformListParm(unsigned i, const char *member) const
{
    return dynamic_cast<PRM_List *>(getLayerTransformParm(i, member));
}

bool
COP_MultiInputComp::evalLayerTransformList(unsigned i, const char *member,
                                           std::vector<UT_Value> &values,
                                           const UT_Frame &frame) const
{
    PRM_List *transform = getLayerTransform(i);
    // The size test lets callers read elements 0 and 1 unchecked. No error is added here;
    // buildLayerMatrix() does that for its three pairs.
    return transform && evalList(transform, member, values, frame) && values.size() >= 2;
}

bool
COP_MultiInputComp::buildLayerMatrix(unsigned i, UT_Matrix3 &matrix, const IM_Context &context)
{
    const UT_Frame &frame = context.getFrame();
    PRM_List *transform = getLayerTransform(i);
    float rotate = 0.0f;
    std::vector<UT_Value> offset, scale, pivot;
    if (!transform || !evalFloat(transform, "rotate", rotate, frame) ||
        !evalLayerTransformList(i, "offset", offset, frame) ||
        !evalLayerTransformList(i, "scale", scale, frame) ||
        !evalLayerTransformList(i, "pivot", pivot, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    UT_Value order;
    if (!evalValue(transform, "order", order, frame))
        return false;

    // The matrix is reset before the sizes are asked for, so a failure below leaves the caller
    // with the identity and not with its former contents.
    matrix.identity();
    int W = 0, H = 0, w = 0, h = 0;
    if (!getFullSize(W, H, context) || !getInputFullSize(w, h, context, i))
        return false;

    // Degrees become radians: 90 gives about 1.5708.
    const float r = rotate * 3.1415927f / 180.0f;
    // The two fractions have different bases. With an input of 1000 by 500 in a node of 2000 by
    // 1000, a pivot of (0.5, 0.5) is the point (500, 250), while an offset of (0.1, 0) moves the
    // layer by 200.
    const float px = float(w) * pairValue(pivot, 0), py = float(h) * pairValue(pivot, 1);
    const float tx = float(W) * pairValue(offset, 0), ty = float(H) * pairValue(offset, 1);
    const float sx = pairValue(scale, 0), sy = pairValue(scale, 1);

    // Codes outside 0-4 take the last order, "rts".
    int code = COP_ParmStd::getTransformOrder(order);
    COP_TransformBase::appendOrderedSteps(matrix, code >= 0 && code <= 4 ? code : 5, tx, ty, px, py,
                                          r, sx, sy);
    return true;
}

bool
COP_MultiInputComp::addLayerTransform(unsigned i, const IM_Context &context,
                                      EXEC_ProcessList &list, EXEC_ProcessNode *input,
                                      EXEC_ProcessNode *&output)
{
    PRM_List *transform = getLayerTransform(i);
    if (!transform)
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    // An untouched group costs no step: the input's own step is passed on. The output is set on
    // this path and on the last one, so callers must test the result before they use it.
    if (transform->isAtDefault())
    {
        output = input;
        return true;
    }
    UT_Matrix3 matrix;
    FilterSettings settings;
    int width = 0, height = 0;
    // The order counts: the matrix has to be built before checkTransform() and the filter
    // settings, which both take it.
    if (!buildLayerMatrix(i, matrix, context) || !getInputFullSize(width, height, context, i) ||
        !checkTransform(matrix, width, height) ||
        !getGroupFilterSettings(*this, transform, context, matrix, settings))
        return false;
    IM_Transform *op =
        IM_Transform::create(settings.mode, settings.kernel, settings.window, settings.blur,
                             settings.mitchellB, settings.mitchellC, settings.kaiserAlpha);
    if (!op)
        return false;
    op->setMatrix(matrix);
    output = addStep(list, op, {input});
    return true;
}

void
COP_MultiInputComp::updateParmFlags()
{
    COP_Growable::updateParmFlags();
    for (unsigned i = 0, n = getLayerCount(); i < n; ++i)
    {
        if (PRM_List *transform = getLayerTransform(i))
            updateFilterFlags(*this, transform);
        PRM_List *layer = getLayer(i);
        // A layer group without these two members keeps its flags as they are, and the loop goes
        // on with the next layer.
        if (!layer || !layer->findChild("composite_type") || !layer->findChild("premultiply"))
            continue;
        bool withAlpha = false;
        {
            // An input that is missing or cannot be read is a normal state while flags are
            // updated, so errors from this query are kept quiet. The block ends the silence before
            // the flags are set.
            UT_QuietErrors quiet;
            IM_ImgDesc desc;
            // The connection is tested first, so an open input is not asked for its info. Three
            // channels leave the toggle disabled, four enable it.
            withAlpha = getInputNode(i) && getInputInfo(desc, IM_Context(), i) &&
                        desc.getChannels() > 3;
        }
        setParmFlag(layer, "premultiply", PRM_Base::FLAG_ENABLED, withAlpha);
        setParmFlag(layer, "composite_type", PRM_Base::FLAG_ENABLED, i != 0);
    }
}

bool
COP_MultiInputComp::moveInput(unsigned from, unsigned to)
{
    if (!isParmGroupShared())
        return OP_Connections::moveInput(from, to);
    bool ok = true;
    // A copy: a move may notify listeners that change the owners.
    std::vector<PRM_Owner *> owners = *getParmGroup()->getOwners();
    for (PRM_Owner *owner : owners)
    {
        auto *own = dynamic_cast<OP_ParmOwner *>(owner);
        // A parameter group can have owners that are not multi-input nodes. Either cast then gives
        // null and the owner is passed over.
        auto *sharer = own ? dynamic_cast<COP_MultiInputComp *>(own->getNode()) : nullptr;
        if (!sharer)
            continue;
        // The qualified name calls the base version directly. A plain moveInput() would come back
        // to this override, which would walk the owners again without end.
        ok = sharer->OP_Connections::moveInput(from, to);
        if (!ok)
            break;
    }
    return ok;
}

using COP_MultiInputCompHandlers = MSG_Handlers<COP_MultiInputComp>;

// The table has a single entry, for the list move. Other messages are left to the COP_Growable
// handler that handleMessage() passes along.
const COP_MultiInputCompHandlers COP_MultiInputComp::theHandlers = {
    COP_MultiInputCompHandlers::on<&COP_MultiInputComp::onMoveListPrm>(
        OP_Action::getTable(), OP_ACTION_MOVE_LIST_PARM),
};

MSG_Message *
COP_MultiInputComp::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COP_Growable::handleMessage(msg); });
}

void
COP_MultiInputComp::onMoveListPrm(const OP_ActionParmTwoIndices &move)
{
    moveListItemAndInput(move);
}
