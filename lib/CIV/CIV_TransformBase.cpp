/*
 * Carries values both ways between a node's parameters and the handles. Reading goes from
 * viewChanged through readParms to readNow, which evaluates the bound ids, sets the show and edit
 * flags, turns fractions into pixels and rebuilds the matrix. Writing starts in a commit method,
 * which turns pixels back into fractions and hands pairs of binding and value to writeBloc. Both
 * directions use myParms, myOffsetScale and the rectangle, so these must be current before values
 * are read.
 */
#include "CIV_TransformBase.h"

#include "CIV_State.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "UT_Value.h"

#include <cmath>

CIV_TransformBase::CIV_TransformBase(IV_State *state) : CIV_TransformWidget(state)
{
    // Id 0 stands for an unbound parameter; readNow tests for it before it evaluates.
    for (PRM_Id &id : myParms)
        id = PRM_Id(0);
}

CIV_TransformBase::~CIV_TransformBase() = default;

// Looks up ids without reading values, so the caller has to read afterwards for the handles to
// follow.
void
CIV_TransformBase::bindByName(const char *const names[NUM_BINDINGS])
{
    OP_Node *node = getNode();
    for (int i = 0; i < NUM_BINDINGS; ++i)
    {
        // Cleared first, so that no id of an earlier node stays behind when there is no node or no
        // name.
        myParms[i] = PRM_Id(0);
        if (node && names[i])
            node->getParmAddress(names[i], myParms[i]);
    }
}

void
CIV_TransformBase::viewChanged()
{
    readParms();
}

void
CIV_TransformBase::readParms()
{
    // A read in mid-drag would replace the dragged values with the stored ones.
    if (isDragging())
        return;
    readNow();
}

void
CIV_TransformBase::readNow()
{
    // Starts from the defaults: a parameter that is unbound, fails to evaluate or is not finite
    // leaves order 0, angle 0, scale 1, offset 0 or pivot 0.5 in place.
    CIV_TransformValues v;
    OP_Node *node = getNode();
    CIV_State *state = getCivState();
    if (node && state)
    {
        const UT_Frame &t = state->getCurrentTime();
        auto bound = [&](int which) { return myParms[which].getValue() != 0; };
        auto evalF = [&](int which, float &out) {
            float value;
            if (node->evalFloat(myParms[which], value, t) && std::isfinite(value))
                out = value;
        };
        auto canSet = [&](int which) { return bound(which) && canSetParm(myParms[which]); };
        if (bound(ORDER))
        {
            int order;
            if (node->evalInt(myParms[ORDER], order, t))
                v.order = order;
        }
        if (bound(ROTATE_PARM))
        {
            evalF(ROTATE_PARM, v.rotate);
            setFlags(SHOW_ROTATE, true);
            setFlags(EDIT_ROTATE, canSet(ROTATE_PARM));
        }
        else
            setFlags(SHOW_ROTATE, false);
        const struct
        {
            int x, y;
            float *values;
            unsigned show, edit;
        } pairs[] = {
            {SCALE_X, SCALE_Y, v.scale, SHOW_SCALE, EDIT_SCALE},
            {OFFSET_X, OFFSET_Y, v.offset, SHOW_TRANSLATE, EDIT_TRANSLATE},
            {PIVOT_X, PIVOT_Y, v.pivot, SHOW_PIVOT, EDIT_PIVOT},
        };
        for (const auto &p : pairs)
        {
            // A pair needs both axes bound to show, but one settable axis is enough to make it
            // editable.
            if (bound(p.x) && bound(p.y))
            {
                evalF(p.x, p.values[0]);
                evalF(p.y, p.values[1]);
                setFlags(p.show, true);
                setFlags(p.edit, canSet(p.x) || canSet(p.y));
            }
            else
                setFlags(p.show, false);
        }
    }
    else
        setFlags(SHOW_ROTATE | SHOW_SCALE | SHOW_TRANSLATE | SHOW_PIVOT, false);
    unitToPixels(v.pivot[0], v.pivot[1]);
    unitToPixels(v.offset[0], v.offset[1]);
    // On a rectangle 100 pixels wide with an offset scale of 2, a stored offset of 0.25 becomes
    // 25, then 50 pixels.
    v.offset[0] *= myOffsetScale[0];
    v.offset[1] *= myOffsetScale[1];
    // setValues only stores, so the matrix has to be rebuilt after it.
    setValues(v);
    updateMatrix();
}

float
CIV_TransformBase::pivotOut(int axis) const
{
    float p[2] = {getPivotX(), getPivotY()};
    pixelsToUnit(p[0], p[1]);
    return p[axis];
}

// Undoes the conversion in readNow: 50 pixels of 100 are 0.5, and an offset scale of 2 brings that
// back to 0.25.
float
CIV_TransformBase::offsetOut(int axis) const
{
    float o[2] = {getOffsetX(), getOffsetY()};
    pixelsToUnit(o[0], o[1]);
    return o[axis] / myOffsetScale[axis];
}

bool
CIV_TransformBase::writeBloc(const char *label,
                             std::initializer_list<std::pair<int, float>> values, bool ownBloc)
{
    OP_Node *node = getNode();
    CIV_State *state = getCivState();
    if (!node || !state)
        return false;
    // Every value is checked before the bloc opens, so a refusal leaves no bloc open. The reset
    // calls readNow because readParms does nothing during a drag.
    for (const auto &value : values)
        if (!std::isfinite(value.second))
        {
            // Nothing half-written: the handles go back to the node's values.
            readNow();
            return false;
        }
    const UT_Frame t = state->getCurrentTime();
    if (ownBloc)
        beginBloc(OP_BlocType::PARM, false, label);
    for (const auto &value : values)
        setParm(myParms[value.first], UT_Value(value.second), t, false);
    if (ownBloc)
        endBloc(OP_BlocType::PARM, false);
    return true;
}

void
CIV_TransformBase::commitTranslate()
{
    writeBloc("translate", {{OFFSET_X, offsetOut(0)}, {OFFSET_Y, offsetOut(1)}}, true);
}

void
CIV_TransformBase::commitPivot()
{
    // The offset shares the bloc with the pivot, so that both are undone together.
    writeBloc("pivot",
              {{PIVOT_X, pivotOut(0)},
               {PIVOT_Y, pivotOut(1)},
               {OFFSET_X, offsetOut(0)},
               {OFFSET_Y, offsetOut(1)}},
              true);
}

void
CIV_TransformBase::commitRotate()
{
    if (hasFlags(PIVOTING))
        return;
    // With ownBloc false this write neither opens nor closes a bloc itself.
    writeBloc("rotate", {{ROTATE_PARM, getRotate()}}, false);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_TransformBase::commitScaleAxes()
{
    writeBloc("scale",
              {{SCALE_X, getScaleX()},
               {SCALE_Y, getScaleY()},
               {OFFSET_X, offsetOut(0)},
               {OFFSET_Y, offsetOut(1)}},
              true);
}

void
CIV_TransformBase::commitScaleEdges()
{
    commitScaleAxes();
}
