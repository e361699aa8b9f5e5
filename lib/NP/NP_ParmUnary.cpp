/*
 * Carries one parameter value between a node and the feels that show it. Inward, update() and
 * showValue() evaluate the parameter, scale the result by the declaration's flags and the image,
 * and write it to the owned UI_Value. Outward, valueChanged() reads that value, undoes the scaling
 * and calls setValue(), which posts an action to the node. The conversion functions test the flags
 * in one order, exact before range before depth, and have to keep doing so, or a shown value would
 * not convert back to the stored one.
 */
#include "NP_ParmUnary.h"

#include "IM_BitDepth.h"
#include "NP_AlignedContainer.h"
#include "NP_State.h"
#include "NP_StaticList.h"
#include "NP_WriteRule.h"
#include "OP_ActionParmSet.h"
#include "OP_Action.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OS_Printf.h"
#include "PRM_Decl.h"
#include "PRM_Parm.h"
#include "PRM_ParmDelta.h"
#include "PRM_ParmMaster.h"
#include "UI_Event.h"
#include "UI_Container.h"
#include "UI_Feel.h"
#include "UI_Value.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_Frame.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const unsigned FLAG_EXACT = 0x80u;
const unsigned FLAG_RANGE = 0x100u | 0x200u;
const unsigned FLAG_DEPTH = PRM_FLAG_DEPTH_RELATIVE;
const unsigned FLAG_WHOLE = 0x800u;

// Strings and undefined values count as 0, so callers use this only where a number is wanted.
float
asFloat(const UT_Value &value)
{
    switch (value.getType())
    {
    case UT_Value::INT:
        return float(value.getInt());
    case UT_Value::BOOL:
        return value.getBool() ? 1.0f : 0.0f;
    case UT_Value::FLOAT:
        return value.getFloat();
    default:
        return 0.0f;
    }
}

int
roundNearest(double x)
{
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut
    // towards zero instead.
    return int(std::floor(x + 0.5));
}

// The factor of a colour value's bit depth; 0 where it is not scaled.
float
depthFactor(const NP_ParmUnary::Scaling &s)
{
    if (s.scaledAsFloat)
        return 0.0f;
    if (s.depth == IM_BitDepth::UINT8)
        return 255.0f;
    if (s.depth == IM_BitDepth::UINT16)
        return 65535.0f;
    return 0.0f;
}

void
reportUnreached(const char *file, int line, const char *reason)
{
    OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s\n", OSreportPath(file),
                  line, reason);
}

} // namespace

NP_ParmUnary::NP_ParmUnary(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_Base(node, parm, state)
{
}

NP_ParmUnary::~NP_ParmUnary()
{
    // The feels are bound to the value: they go first.
    delete getTopFeel();
    setTopFeel(nullptr);
    if (myValue)
    {
        myValue->removeInterest(this);
        delete myValue;
    }
}

// --- Conversions ---------------------------------------------------------------

UT_Value::Type
NP_ParmUnary::shownType(int parmType, const Scaling &s)
{
    if (s.flags & FLAG_EXACT)
        return UT_Value::FLOAT;
    // A whole-number kind is used only where a factor applies. An image scaled as float shows the
    // stored fraction itself, and an integer would lose it: 0.25 would become 0.
    if (s.flags & FLAG_RANGE)
        return (s.flags & FLAG_WHOLE) && !s.scaledAsFloat ? UT_Value::INT : UT_Value::FLOAT;
    if (s.flags & FLAG_DEPTH)
        return (s.flags & FLAG_WHOLE) && depthFactor(s) != 0.0f ? UT_Value::INT
                                                                : UT_Value::FLOAT;
    switch (parmType)
    {
    case PRM_TYPE_INT:
        return UT_Value::INT;
    case PRM_TYPE_FLOAT:
        return UT_Value::FLOAT;
    case PRM_TYPE_STRING:
        return UT_Value::STRING;
    default:
        return UT_Value::UNDEFINED;
    }
}

UT_Value
NP_ParmUnary::toShown(float stored, const Scaling &s)
{
    if (s.flags & FLAG_EXACT)
        return UT_Value(stored);
    double factor = 0.0;
    if (s.flags & FLAG_RANGE)
        factor = s.scaledAsFloat ? 0.0 : double(s.rangeFrame);
    else if (s.flags & FLAG_DEPTH)
        factor = depthFactor(s);
    else
        return UT_Value(stored);
    // A range frame of 0 still counts as scaled, so the result keeps the kind shownType() gives
    // and shows 0. For depth, a factor of 0 means that no scaling applies.
    const bool scaled = (s.flags & FLAG_RANGE) ? !s.scaledAsFloat : factor != 0.0;
    if (!scaled)
        return UT_Value(stored);
    // With a width of 1920 and the whole-number flag, a stored 0.25 is shown as 480. At 8 bits a
    // stored 0.5 gives 127.5, shown as 128.
    const double shown = double(stored) * factor;
    if (s.flags & FLAG_WHOLE)
        return UT_Value(roundNearest(shown));
    return UT_Value(float(shown));
}

bool
NP_ParmUnary::fromShown(const UT_Value &shown, const Scaling &s, float &stored)
{
    const float value = asFloat(shown);
    if (s.flags & FLAG_EXACT)
    {
        stored = value;
        return true;
    }
    if (s.flags & FLAG_RANGE)
    {
        if (s.scaledAsFloat)
        {
            stored = value;
            return true;
        }
        // A value relative to a range frame of 0 has no stored form: the
        // edit is refused rather than storing 0 over what was typed.
        if (s.rangeFrame == 0.0f)
            return false;
        // The reverse of toShown(): 480 typed against a width of 1920 is stored as 0.25.
        stored = float(double(value) / double(s.rangeFrame));
        return true;
    }
    if (s.flags & FLAG_DEPTH)
    {
        const float factor = depthFactor(s);
        // Without a depth factor the value was shown as stored, so it goes back unchanged, which
        // also avoids dividing by 0.
        stored = factor != 0.0f ? float(double(value) / double(factor)) : value;
        return true;
    }
    stored = value;
    return true;
}

bool
NP_ParmUnary::toStoredExpression(const std::string &typed, const Scaling &s,
                                 std::string &stored)
{
    // Here 0 stands for "shown as stored". A frame size of 0 therefore has to be refused before it
    // becomes the factor, or the typed text would be stored unscaled.
    double factor = 0.0;
    if (s.flags & FLAG_EXACT)
        factor = 0.0;
    else if (s.flags & FLAG_RANGE)
    {
        if (!s.scaledAsFloat && s.rangeFrame == 0.0f)
            return false;
        factor = s.scaledAsFloat ? 0.0 : double(s.rangeFrame);
    }
    else if (s.flags & FLAG_DEPTH)
        factor = depthFactor(s);
    if (factor == 0.0 || factor == 1.0)
    {
        stored = typed;
        return true;
    }
    // The factor as the field had it when the text was typed (a frame's
    // width, a white level), written so that it reads back exactly.
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", factor);
    // The parentheses make the division cover the whole expression: "a+10" at a width of 1920
    // becomes "(a+10)/1920", where "a+10/1920" would divide only the 10. Nine digits are enough to
    // tell any two floats apart, and the factor comes from a float.
    stored = "(" + typed + ")/" + text;
    return true;
}

NP_ParmUnary::Scaling
NP_ParmUnary::getScaling() const
{
    Scaling s;
    s.flags = getDecl() ? getDecl()->getFlags() : 0u;
    s.scaledAsFloat = isScaledAsFloat();
    // Frame size and bit depth are fetched only when a flag calls for them; otherwise the defaults
    // of Scaling stay and the conversions do not look at them.
    if (s.flags & FLAG_RANGE)
        s.rangeFrame = float(getRangeFrame());
    if (s.flags & FLAG_DEPTH)
        s.depth = getBitDepth();
    return s;
}

UT_Value::Type
NP_ParmUnary::wantedType() const
{
    // Without a declaration the flags are 0 and the type is -1, which matches no case in
    // shownType(), so the result is UNDEFINED.
    return shownType(getDecl() ? getDecl()->getBaseType() : -1, getScaling());
}

// --- The value ---------------------------------------------------------------------

void
NP_ParmUnary::setUIValue(UI_Value *value)
{
    // Setting the present value again has to stop here, or the code below would delete the object
    // it is about to keep.
    if (value == myValue)
        return;
    if (myValue)
    {
        myValue->removeInterest(this);
        delete myValue;
    }
    myValue = value;
    if (myValue)
        myValue->addInterest(this, static_cast<UI_EventMethod>(&NP_ParmUnary::valueChanged));
}

void
NP_ParmUnary::ensureKind()
{
    const UT_Value::Type type = wantedType();
    // The value object is replaced only when its kind has to change, for instance when a
    // whole-number depth parameter goes from an 8-bit image (integer) to a float one (float). An
    // undefined kind leaves the present value alone.
    if (type == UT_Value::UNDEFINED || (myValue && myValue->getType() == type))
        return;
    UT_Value stored;
    // The new value is filled before setUIValue() hands it over, so valueChanged() is not yet
    // listening and the filling cannot pass for an edit by the user. If the evaluation fails, the
    // value keeps its kind but is not filled.
    auto *value = new UI_Value(type);
    if (evaluateValue(stored))
    {
        if (type == UT_Value::STRING)
            value->setValue(UT_Value(stored.getString()));
        else if (getDecl() && (getDecl()->getFlags() & (FLAG_EXACT | FLAG_RANGE | FLAG_DEPTH)))
            value->setValue(toShown(asFloat(stored), getScaling()));
        else
            value->setValue(stored);
    }
    setUIValue(value);
}

void
NP_ParmUnary::createUIValue()
{
    ensureKind();
    // A null note shows the value without touching the group's masters; see update().
    update(nullptr);
}

bool
NP_ParmUnary::evaluateValue(UT_Value &out)
{
    auto *parm = dynamic_cast<PRM_Parm *>(getParm());
    if (!parm)
    {
        reportUnreached(__FILE__, __LINE__, "Unable to get at parameter");
        return false;
    }
    // A list of its own keeps this evaluation's errors apart from earlier ones. It lives on the
    // stack, so it has to be popped before the function returns, and it is popped before refresh()
    // can start another evaluation.
    UT_ErrorList errors;
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    if (mgr)
        mgr->pushErrorList(&errors);
    const bool ok = parm->evaluate(out, currentTime());
    if (mgr)
        mgr->popErrorList();
    // Only a crossing of the limit refreshes: severity 3 or more sets the mark, 2 or less clears
    // it. The mark is changed before refresh() is called, because refresh() can come back here
    // through createUIValue(); the nested call then finds the mark up to date and does not refresh
    // again.
    if (errors.getSeverity() > 2 && !myErrorMark)
    {
        myErrorMark = true;
        refresh();
    }
    else if (errors.getSeverity() <= 2 && myErrorMark)
    {
        myErrorMark = false;
        refresh();
    }
    return ok;
}

bool
NP_ParmUnary::evaluateDelta(UT_Value &out)
{
    auto *delta = dynamic_cast<PRM_ParmDelta *>(getParm());
    if (!delta)
    {
        reportUnreached(__FILE__, __LINE__, "Unable to get at delta parameter");
        return false;
    }
    // The delta's own value: the plain parameter's evaluation.
    return delta->PRM_Parm::evaluate(out, currentTime());
}

void
NP_ParmUnary::announce()
{
    if (myValue)
        myValue->changed(this, UI_VALUE_CHANGED);
}

void
NP_ParmUnary::showValue(const UT_Value *offset)
{
    if (!myValue || !getDecl())
        return;
    UT_Value stored;
    if (offset)
    {
        if (!evaluateDelta(stored))
            return;
        // The offset is added in stored units, before any scaling: 0.25 plus an offset of 0.1 at a
        // width of 1920 is shown as 672.
        stored = UT_Value(asFloat(stored) + asFloat(*offset));
    }
    else if (!evaluateValue(stored))
    {
        return;
    }
    // The evaluation above can call refresh(), which may replace the value, so the pointer is
    // tested again and read from the member, not from a copy taken earlier.
    if (!myValue)
        return;
    const unsigned flags = getDecl()->getFlags();
    if (flags & (FLAG_EXACT | FLAG_RANGE | FLAG_DEPTH))
    {
        // The wanted kind of a scaled value can change with the image, so it is settled before the
        // write. Values of this group are written and announced without comparing them to the
        // shown one.
        ensureKind();
        myValue->setValue(toShown(asFloat(stored), getScaling()));
        announce();
        return;
    }
    switch (getDecl()->getBaseType())
    {
    case PRM_TYPE_INT:
    {
        // An integer parameter that evaluates to a float is rounded, not cut: 2.6 is shown as 3.
        const int v = stored.getType() == UT_Value::INT ? stored.getInt()
                                                        : roundNearest(asFloat(stored));
        if (myValue->getType() != UT_Value::INT || v != myValue->getInt())
        {
            myValue->setValue(UT_Value(v));
            announce();
        }
        break;
    }
    case PRM_TYPE_FLOAT:
    {
        const float v = asFloat(stored);
        // Differences below 0.00001 count as none, so 0.500001 over a shown 0.5 neither rewrites
        // the value nor announces it. A value of another kind is always replaced.
        if (myValue->getType() != UT_Value::FLOAT || std::fabs(v - myValue->getFloat()) >= 0.00001f)
        {
            myValue->setValue(UT_Value(v));
            announce();
        }
        break;
    }
    case PRM_TYPE_STRING:
    {
        const char *text = stored.getString() ? stored.getString() : "";
        const char *shown = myValue->getString() ? myValue->getString() : "";
        if (myValue->getType() != UT_Value::STRING || std::strcmp(text, shown) != 0)
        {
            myValue->setValue(UT_Value(text));
            announce();
        }
        break;
    }
    default:
        reportUnreached(__FILE__, __LINE__, "Unknown parameter type...");
        break;
    }
}

bool
NP_ParmUnary::readShown(UT_Value &out) const
{
    if (!myValue || !getDecl())
        return false;
    const unsigned flags = getDecl()->getFlags();
    const int type = getDecl()->getBaseType();
    // A scaling flag makes the sent value a float even for an integer parameter. A plain float
    // takes the same way, and fromShown() passes it through unchanged.
    if (type == PRM_TYPE_FLOAT || (flags & (FLAG_EXACT | FLAG_RANGE | FLAG_DEPTH)))
    {
        float stored = 0.0f;
        if (!fromShown(myValue->getValue(), getScaling(), stored))
            return false;
        out = UT_Value(stored);
        return true;
    }
    if (type == PRM_TYPE_INT)
    {
        out = UT_Value(myValue->getInt());
        return true;
    }
    if (type == PRM_TYPE_STRING)
    {
        out = UT_Value(myValue->getString() ? myValue->getString() : "");
        return true;
    }
    return false;
}

// --- Edits ---------------------------------------------------------------------------

void
NP_ParmUnary::valueChanged(UI_Event *event)
{
    // A missing event counts as a finished change. START opens a drag, ACTIVE is a step within it
    // and CHANGED ends the edit; NEW is no edit and is dropped.
    const int reason = event ? event->getReason() : UI_VALUE_CHANGED;
    if (reason == UI_VALUE_NEW)
        return;
    const bool live = isLiveUpdate();
    // A master in a group has to follow the drag even without live update, because its linked
    // widgets show sums that include its value.
    const bool grouped =
        getDecl() && (getDecl()->getFlags() & PRM_FLAG_MASTER) && myGroup != nullptr;
    const bool interactive = live || grouped;
    if (reason == UI_VALUE_START)
    {
        if (interactive && getState())
            getState()->setValueDrag(true);
        if (live)
        {
            beginDrag("parameter change");
            myDragBlocOpen = true;
        }
        return;
    }
    // Without live update or a group, the steps of a drag stay in the feel, and the node hears
    // only of the final value.
    if (reason == UI_VALUE_ACTIVE && !interactive)
        return;
    if (myValue)
    {
        UT_Value send;
        if (!readShown(send))
        {
            // Nothing to store for what is shown: show the stored value.
            showValue();
        }
        else
        {
            // The deltas of a group show their own value plus the master's.
            if (grouped)
                myGroup->forwardToLinked(send);
            // For a grouped master without live update, the steps reach the linked widgets above
            // but not the node, which gets one value on CHANGED.
            if (live || reason == UI_VALUE_CHANGED)
                setValue(send);
        }
    }
    if (reason == UI_VALUE_CHANGED && interactive)
    {
        if (getState())
            getState()->setValueDrag(false);
        // The bloc is closed only if START opened one. A field edit that sends CHANGED alone, or a
        // grouped drag without live update, has none, and endDrag() would then lack its
        // beginDrag().
        if (myDragBlocOpen)
        {
            endDrag();
            myDragBlocOpen = false;
        }
    }
}

void
NP_ParmUnary::setValue(const UT_Value &value)
{
    int subType = OP_ACTION_SET_PARM;
    auto *parm = dynamic_cast<PRM_Parm *>(getParm());
    // Without a state, the write rule and the comparison are both skipped, and the value goes out
    // as a plain OP_ACTION_SET_PARM.
    if (getState())
    {
        if (!parm)
            return;
        const UT_Frame now = currentTime();
        if (!NP_WriteRule::subType(getState(), *parm, now, subType))
        {
            // Animated without a key here and auto-key off: not changed.
            update(nullptr);
            return;
        }
        // A value the parameter holds already is no edit: sending it would
        // leave an undo step that changes nothing (a drag's release after
        // its last step, a field confirmed unchanged).
        UT_Value current;
        // Only a plain set may be dropped. Adding a key is an edit even when the number stays the
        // same, and so is writing a constant over an expression that happens to give that number.
        // Kinds have to match as well: integer 1 and float 1.0 do not count as equal.
        if (subType == OP_ACTION_SET_PARM && !parm->isAnimated() && !parm->hasExpression() &&
            parm->getValue(current, now) && current.getType() == value.getType() &&
            (value.getType() == UT_Value::FLOAT ? current.getFloat() == value.getFloat()
                                                : current == value))
            return;
    }
    auto *msg =
        new OP_ActionParmSet(getAddress(), subType, getParmId(), currentTime(), value, true);
    if (dynamic_cast<PRM_ParmMaster *>(getParm()))
    {
        beginChange("parameter change");
        post(msg);
        endChange();
    }
    else
    {
        post(msg);
    }
}

void
NP_ParmUnary::setValue(const char *text)
{
    setValue(UT_Value(text ? text : ""));
}

void
NP_ParmUnary::setValue(int value)
{
    setValue(UT_Value(value));
}

void
NP_ParmUnary::setValue(float value)
{
    setValue(UT_Value(value));
}

UI_Feel *
NP_ParmUnary::buildValueRow(UI_Feel *feel, const char *label, int column, NP_Base *owner,
                            bool flat, bool noAligned)
{
    UI_Feel *top = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    buildRow(top, row, aligned, label, column, owner, flat, noAligned);
    // The feel has no parent yet at this point, so it is deleted here. After a null return the
    // caller must not use the feel it passed in.
    if (!row)
    {
        delete feel;
        return nullptr;
    }
    if (feel)
    {
        setHelp(feel);
        row->addChild(feel);
    }
    addKeyColumn(row, aligned);
    // The destructor deletes the feel registered here, and does so before the value the feels are
    // bound to.
    setTopFeel(top);
    // The caller bound the feel to a placeholder value; this puts the parameter's value in its
    // place.
    showValue();
    if (getParm())
        setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return top;
}

// --- Notices ---------------------------------------------------------------------------

void
NP_ParmUnary::update(const OP_Notify *note)
{
    NP_Base::update(note);
    // Masters are updated only on a change notice. A null note, as sent by createUIValue() and by
    // a refused edit, shows the value again without touching the group.
    if (getDecl() && (getDecl()->getFlags() & PRM_FLAG_DELTA) && myGroup && note &&
        note->getSubType() == OP_NOTIFY_CHANGED)
        myGroup->updateGroupMasters();
    showValue();
}

void
NP_ParmUnary::outOfDate()
{
    NP_Base::outOfDate();
    // The shown number can go stale while the stored one stays: 0.25 is shown as 480 at a width of
    // 1920 and as 320 at 1280. Exact values do not depend on the image and are left out.
    if (getDecl() && (getDecl()->getFlags() & (FLAG_RANGE | FLAG_DEPTH)))
        createUIValue();
}

void
NP_ParmUnary::refresh()
{
    NP_Base::refresh();
    if (getDecl() && (getDecl()->getFlags() & (FLAG_EXACT | FLAG_RANGE)))
        createUIValue();
}
