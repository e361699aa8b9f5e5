/*
 * Stores a parameter's value as a curve and converts between that curve and typed values. Ordinary
 * reads go through evaluate(), which makes a whole number for integer parameters, and then
 * getValue(), which clamps to the declared range. Writes enter setValue(), which settles the type
 * and skips an unchanged value; storeValue() then does the undo, the curve change and the notice,
 * while setFromString() parses text. The typed getters and setters are thin layers over these, and
 * the forms without a time use theFrameOne.
 */
#include "PRM_Parm.h"

#include "FC_Curve.h"
#include "FC_CurveTree.h"
#include "FRD_Value.h"
#include "MSG_Address.h"
#include "MSG_Undo.h"
#include "MSG_UndoDisabled.h"
#include "MSG_UndoScope.h"
#include "OS_Printf.h"
#include "OS_Stream.h"
#include "PRM_Decl.h"
#include "PRM_DeclRange.h"
#include "PRM_LoadFixups.h"
#include "PRM_Owner.h"
#include "PRM_ParmPrivate.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_String.h"
#include "UT_Value.h"
#include "XPR_EvalContext.h"
#include "XPR_NodeParm.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

int
valueTypeOf(int baseType)
{
    switch (baseType)
    {
    // Integer parameters keep floats in their curve. evaluate() therefore has to make the whole
    // number, and setValue() converts the integer back to a float before storing it.
    case PRM_TYPE_INT: return UT_Value::FLOAT;
    case PRM_TYPE_INT_VECTOR: return UT_Value::INTVEC;
    case PRM_TYPE_FLOAT: return UT_Value::FLOAT;
    case PRM_TYPE_FLOAT_VECTOR: return UT_Value::FLOATVEC;
    case PRM_TYPE_STRING: return UT_Value::STRING;
    case PRM_TYPE_SAMPLE_REMAP: return UT_Value::FLOAT;
    default: OS_NOT_REACHED("Unknown / invalid parameter type for parameter");
    }
}

// The test for an unchanged value: NaN matches NaN, so that a value copied
// from a NaN settles instead of changing again on every copy.
bool
sameValue(const UT_Value &a, const UT_Value &b)
{
    if (a == b)
        return true;
    if (a.getType() == UT_Value::FLOAT && b.getType() == UT_Value::FLOAT)
        return std::isnan(a.getFloat()) && std::isnan(b.getFloat());
    // Vectors of different sizes, and empty ones that failed the equality above, count as
    // different.
    if (a.getType() != UT_Value::FLOATVEC || b.getType() != UT_Value::FLOATVEC ||
        a.getVectorSize() != b.getVectorSize() || a.getVectorSize() == 0)
        return false;
    for (int i = 0, n = a.getVectorSize(); i < n; ++i)
    {
        float x = a.getFloatElement(i), y = b.getFloatElement(i);
        // NaN has to stand in the same place on both sides: (NaN, 1) matches (NaN, 1) but not (1,
        // NaN). Other elements are wrapped so that they meet the same equality as single values.
        if (!(std::isnan(x) && std::isnan(y)) && !(UT_Value(x) == UT_Value(y)))
            return false;
    }
    return true;
}

} // namespace

// A null declaration counts as PRM_TYPE_NONE, which has no case in valueTypeOf(). The curve stays
// null here; until there is one, evaluate(), setValue() and setFromString() return false.
PRM_Parm::PRM_Parm(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl)
    : PRM_Base(owners, parent, decl), myCurve(nullptr),
      myValueType(valueTypeOf(decl ? decl->getBaseType() : PRM_TYPE_NONE))
{
}

PRM_Parm::PRM_Parm(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Parm &source)
    : PRM_Base(owners, parent, source), myCurve(nullptr), myValueType(source.myValueType)
{
    // The copy needs a curve of its own because each parameter deletes its curve on destruction. A
    // source without one gives a copy without one.
    if (source.myCurve)
        myCurve = new FC_Curve(*source.myCurve);
}

PRM_Parm::~PRM_Parm()
{
    delete myCurve;
    myCurve = nullptr;
}

bool
PRM_Parm::isAnimatable() const
{
    return getDecl() && (getDecl()->getFlags() & PRM_FLAG_ANIMATE);
}

bool
PRM_Parm::hasMenu() const
{
    // A menu's value is the index of its item, so a choice list on any other base type does not
    // count as a menu.
    return getBaseType() == PRM_TYPE_INT && getDecl()->getChoices();
}

const PRM_NameList *
PRM_Parm::getMenuItems() const
{
    const PRM_DeclChoices *choices = getDecl() ? getDecl()->getChoices() : nullptr;
    if (!choices)
        return nullptr;
    MSG_Address address;
    // Without an owner, or with one that has no node, the address stays as constructed and the
    // choices are still asked for their items.
    if (PRM_Owner *owner = getOwner())
        owner->getAddress(address);
    UT_CharString path;
    getPath(path, nullptr);
    return choices->getItems(&address, path.buffer());
}

UT_Frame
PRM_Parm::writeTime(const UT_Frame &time) const
{
    // Writes to a parameter that cannot be animated land on theFrameOne: setting it at frame 10
    // and again at frame 20 touches one time, not two.
    return isAnimatable() ? time : theFrameOne;
}

UT_Value
PRM_Parm::getDefaultValue() const
{
    PRM_Owner *owner = getOwner();
    // Needs a declaration. The default may depend on the name of the topmost node, which is passed
    // as null without an owner.
    return getDecl()->getDefault().getValue(owner ? owner->getRootName() : nullptr);
}

void
PRM_Parm::clampToRange(UT_Value &value) const
{
    const PRM_DeclRange *range = getDecl() ? getDecl()->getRange() : nullptr;
    if (!range)
        return;
    // Each end binds by its own flag. With a clamped minimum of 0 and an unclamped maximum of 10,
    // -3 becomes 0 while 25 stays 25.
    if (range->getClampMin())
        value.clampMin(range->getMin());
    if (range->getClampMax())
        value.clampMax(range->getMax());
}

void
PRM_Parm::resetCurve()
{
    // The old keys and default go with the old curve, and so does whatever a pointer from
    // constantValue() referred to. The new curve keeps the value type fixed at construction.
    delete myCurve;
    myCurve = new FC_Curve(myValueType);
}

bool
PRM_Parm::evaluate(UT_Value &out, const UT_Frame &time) const
{
    PRM_Owner *owner = getOwner();
    XPR_EvalContext *context = owner ? owner->getExprContext() : nullptr;
    // The context is required even for a constant that never reads it; constantValue() keeps the
    // same rule so that both agree on what can be read.
    if (!context || !myCurve)
        return false;
    // A curve of one key or none has that one value at every time: no
    // segment, and so no expression, is evaluated, and nothing reads the
    // context. Most parameters are such constants, read at every cook.
    ContextPush push(myCurve->getNumKeys() > 1 ? context : nullptr);
    if (getBaseType() != PRM_TYPE_INT)
        return myCurve->evaluate(out, time);
    UT_Value scratch;
    if (!myCurve->evaluate(scratch, time))
        return false;
    int value = 0;
    if (scratch.getType() == UT_Value::INT)
        value = scratch.getInt();
    else if (!wholeNumber(scratch.getFloat(), value) && !hardBound(scratch.getFloat(), value))
    {
        reportNoWholeNumber(scratch.getFloat());
        return false;
    }
    out = UT_Value(value);
    return true;
}

const UT_Value *
PRM_Parm::constantValue() const
{
    // The same conditions as evaluate(): an owner with an expression
    // context, a curve with one key or none.
    PRM_Owner *owner = getOwner();
    if (!myCurve || !owner || !owner->getExprContext())
        return nullptr;
    const unsigned keys = myCurve->getNumKeys();
    if (keys > 1)
        return nullptr;
    // The pointer reaches into the curve, so it must not be kept across a change of it. The value
    // is as stored, neither rounded nor clamped.
    return keys == 0 ? &myCurve->getDefaultValue() : &myCurve->getKey(0).getValue();
}

bool
PRM_Parm::constantFloat(float &out) const
{
    // No integer rounding either.
    if (getBaseType() == PRM_TYPE_INT)
        return false;
    const UT_Value *value = constantValue();
    if (!value || value->getType() != UT_Value::FLOAT)
        return false;
    out = value->getFloat();
    return true;
}

bool
PRM_Parm::isConstantNumber() const
{
    const UT_Value *value = constantValue();
    // Integer parameters count here, unlike in constantFloat(), because only the kind of value is
    // asked for and none is handed out.
    return value && (value->getType() == UT_Value::FLOAT || value->getType() == UT_Value::INT);
}

bool
PRM_Parm::hardBound(float value, int &out) const
{
    const PRM_DeclRange *range = getDecl() ? getDecl()->getRange() : nullptr;
    if (!range || std::isnan(value))
        return false;
    // The sign alone picks the end. That is enough because the callers come here only after
    // wholeNumber() refused the value: one beyond the int range lies outside any int bound on its
    // side.
    bool above = value > 0.0f;
    if (!(above ? range->getClampMax() : range->getClampMin()))
        return false;
    const UT_Value &bound = above ? range->getMax() : range->getMin();
    if (bound.getType() == UT_Value::INT)
    {
        out = bound.getInt();
        return true;
    }
    // A float bound helps only if it can itself be made a whole number; a bound of any other type
    // gives false.
    return bound.getType() == UT_Value::FLOAT && wholeNumber(bound.getFloat(), out);
}

std::string
PRM_Parm::wholeNumberProblem(const FC_Curve &curve) const
{
    if (getBaseType() != PRM_TYPE_INT)
        return std::string();
    // Between its keys a curve of key values stays within them; what an
    // expression gives is checked where it is evaluated.
    int whole = 0;
    // The same two steps as in evaluate(), so that a stored value is refused here when reading it
    // there would fail. The number written to whole is not used.
    auto refused = [&](const UT_Value &value) {
        return value.getType() == UT_Value::FLOAT && !wholeNumber(value.getFloat(), whole) &&
               !hardBound(value.getFloat(), whole);
    };
    // The default is checked even when the curve has keys. The first value refused is the one
    // described, and an empty string means that there is none.
    if (refused(curve.getDefaultValue()))
        return noWholeNumberProblem(curve.getDefaultValue().getFloat());
    for (unsigned k = 0; k < curve.getNumKeys(); ++k)
        if (refused(curve.getKey(k).getValue()))
            return noWholeNumberProblem(curve.getKey(k).getValue().getFloat());
    return std::string();
}

std::string
PRM_Parm::sizeProblem(const FC_Curve &curve) const
{
    const PRM_Decl *decl = getDecl();
    const PRM_Base *parent = getParent();
    const PRM_DeclRange *range = decl ? decl->getRange() : nullptr;
    // A size list without a range (an input's full size) holds sizes all
    // the same; one whose range lets a size below 1 pass holds something
    // else.
    if (getBaseType() != PRM_TYPE_INT || !parent || !parent->getDecl() ||
        parent->getDecl()->getUserType() != PRM_UI_SIZE_LIST ||
        (range && (!range->getClampMin() || range->getMin().getType() != UT_Value::INT ||
                   range->getMin().getInt() < 1)) ||
        curve.hasExpression())
        return std::string();
    // A width or height below one pixel would be taken in by the bound as
    // one pixel, a picture nobody asked for. The keys around an expression
    // hold no size (they are written as 0): what an expression gives is
    // taken in by the bound where it is evaluated.
    auto below = [](const UT_Value &value) {
        return (value.getType() == UT_Value::FLOAT && value.getFloat() < 1.0f) ||
               (value.getType() == UT_Value::INT && value.getInt() < 1);
    };
    auto problem = [](const UT_Value &value) {
        const float number =
            value.getType() == UT_Value::INT ? float(value.getInt()) : value.getFloat();
        // Below 1e18 the number fits an int64_t and is printed with its fraction cut off: -2.7
        // gives -2 and 0.5 gives 0. Beyond that, as for minus infinity, the cast would not be
        // defined, so the float's own text is used.
        return std::string("is not a positive size (") +
               (std::fabs(number) < 1e18f ? std::to_string(int64_t(number))
                                          : std::string(UTfloatToText(number))) +
               ")";
    };
    // The default matters only without keys, because a curve with keys takes its values from them.
    // The first key below 1 is the one described.
    if (curve.getNumKeys() == 0)
        return below(curve.getDefaultValue()) ? problem(curve.getDefaultValue()) : std::string();
    for (unsigned k = 0; k < curve.getNumKeys(); ++k)
        if (below(curve.getKey(k).getValue()))
            return problem(curve.getKey(k).getValue());
    return std::string();
}

void
PRM_Parm::reportNoWholeNumber(float value) const
{
    UT_CharString node, path;
    if (PRM_Owner *owner = getOwner())
        owner->getNodeName(node);
    getPath(path, nullptr);
    // Empty strings may have a null buffer, which cannot be joined to a std::string, so an empty
    // literal takes its place.
    std::string text = "Parameter " + std::string(path.buffer() ? path.buffer() : "") +
                       " of node " + (node.buffer() ? node.buffer() : "") + " " +
                       noWholeNumberProblem(value);
    UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_TEXT>(text.c_str());
}

bool
PRM_Parm::getValue(UT_Value &out, const UT_Frame &time) const
{
    if (!evaluate(out, time))
        return false;
    // Clamping happens on reading and leaves the curve alone, so a stored value outside the range
    // stays there and getRawValueList() still shows it.
    clampToRange(out);
    return true;
}

bool
PRM_Parm::storeValue(const UT_Value &value, const UT_Frame &time, const UT_Frame &undoTime,
                     bool userSet, bool notify)
{
    // The block joins the undo record and the value change into one step. The caller must have
    // checked that myCurve exists.
    MSG_UndoScope block("parameter change");
    // Saved before the curve changes, or the record would hold the new value. undoTime is the time
    // the caller asked for, which differs from the written time when the parameter cannot be
    // animated.
    if (notify)
        saveUndo(VALUE_CHANGED, undoTime);
    bool ok = myCurve->setValueAt(value, time);
    if (ok && userSet)
        setFlag(FLAG_USER_SET, true);
    if (notify)
    {
        UT_FrameRange range;
        // Asked for after the write, so that the range reflects the curve as it now is.
        myCurve->getAffectedRange(time, range);
        notifyChanged(VALUE_CHANGED, userSet ? 2 : 0, range);
    }
    return ok;
}

bool
PRM_Parm::setValue(const UT_Value &value, const UT_Frame &time, bool userSet, bool notify)
{
    if (!myCurve)
        return false;
    UT_Frame t = writeTime(time);
    UT_Value current;
    if (getBaseType() == PRM_TYPE_INT)
    {
        int index = -1;
        bool found = false;
        switch (value.getType())
        {
        case UT_Value::STRING:
            if (hasMenu())
            {
                // A text given to a menu is first looked up among its items, and the item's index
                // then goes the way of an integer.
                index = findItem(getMenuItems(), value.getString(), false);
                found = index >= 0;
            }
            break;
        case UT_Value::INT:
            index = value.getInt();
            found = true;
            break;
        case UT_Value::FLOAT:
            // A float beyond the int range is refused, not wrapped.
            if (!wholeNumber(value.getFloat(), index, true))
                return false;
            found = true;
            break;
        default:
            break;
        }
        // A text that names no menu item, or that is given to an integer without a menu, is parsed
        // instead. Vectors and other types are refused.
        if (!found)
            return value.getType() == UT_Value::STRING
                ? setFromString(value.getString(), notify)
                : false;
        // The test for an unchanged value reads the stored curve, whatever a
        // derived class makes of it.
        if (PRM_Parm::evaluate(current, t) && current.getInt() == index)
            return true;
        // Stored as a float, the value type of an integer parameter's curve.
        return storeValue(UT_Value(float(index)), t, time, userSet, notify);
    }

    UT_Value stored(value);
    // Without a readable current value, for instance when the owner has no expression context,
    // there is nothing to compare with. The value is stored as given, except for a text that a
    // non-string parameter has to parse.
    if (!PRM_Parm::evaluate(current, t))
    {
        if (value.getType() == UT_Value::STRING && myValueType != UT_Value::STRING)
            return setFromString(value.getString(), notify);
        return storeValue(stored, t, time, userSet, notify);
    }
    if (current.getType() != value.getType())
    {
        if (value.getType() == UT_Value::STRING)
            return setFromString(value.getString(), notify);
        // An integer given to a float parameter is taken as that float;
        // other mixes are refused.
        if (value.getType() == UT_Value::INT && current.getType() == UT_Value::FLOAT)
            stored = UT_Value(float(value.getInt()));
        else
            return false;
    }
    // Compared after the conversion, so the integer 2 given to a float parameter at 2.0 counts as
    // unchanged. That returns true without an undo record, a notice or a change of the user-set
    // flag.
    if (sameValue(current, stored))
        return true;
    return storeValue(stored, t, time, userSet, notify);
}

bool
PRM_Parm::setFromString(const char *text, bool notify)
{
    if (!myCurve)
        return false;
    if (hasMenu())
    {
        int index = findItem(getMenuItems(), text, true);
        if (index >= 0)
        {
            if (notify)
                saveUndo(VALUE_CHANGED, theFrameOne);
            // The index goes in as an integer, which keeps setValue() from coming back here, as
            // only its string cases do.
            setValue(UT_Value(index), theFrameOne, false, notify);
            if (notify)
                notifyChanged(VALUE_CHANGED, 0, UTfullFrameRange);
            return true;
        }
    }
    // Splitting works on a private copy, which must live until load() has read the words. A null
    // text gives an empty word list.
    UT_CharString copy(text);
    std::vector<char *> words;
    if (copy.buffer())
        UTsplitWords(copy.buffer(), words);
    if (notify)
        saveUndo(VALUE_CHANGED, theFrameOne);
    bool ok = myCurve->load(words);
    if (notify)
        notifyChanged(VALUE_CHANGED, 0, UTfullFrameRange);
    return ok;
}

bool
PRM_Parm::getString(UT_CharString &out, const UT_Frame &time) const
{
    UT_Value value;
    if (!getValue(value, time))
        return false;
    if (hasMenu())
    {
        const PRM_NameList *items = getMenuItems();
        // An index outside the items leaves out as it was, and the call still succeeds.
        if (items && value.getInt() >= 0 && size_t(value.getInt()) < items->size())
            out = (*items)[size_t(value.getInt())].getName();
        return true;
    }
    // A value that is not a string gives a null text here, not the number written out.
    out = value.getType() == UT_Value::STRING ? value.getString() : nullptr;
    return true;
}

bool
PRM_Parm::getString(UT_CharString &out) const
{
    return getString(out, theFrameOne);
}

bool
PRM_Parm::getInt(int &out, const UT_Frame &time) const
{
    UT_Value value;
    if (!getValue(value, time))
        return false;
    out = value.getInt();
    return true;
}

bool
PRM_Parm::getInt(int &out) const
{
    return getInt(out, theFrameOne);
}

bool
PRM_Parm::getFloat(float &out, const UT_Frame &time) const
{
    UT_Value value;
    if (!getValue(value, time))
        return false;
    out = value.getFloat();
    return true;
}

bool
PRM_Parm::getFloat(float &out) const
{
    return getFloat(out, theFrameOne);
}

bool
PRM_Parm::getValueList(std::vector<UT_Value> &values, const UT_Frame &time) const
{
    UT_Value value;
    if (!getValue(value, time))
        return false;
    // Appended only after a successful read, so a failure leaves the caller's list unchanged.
    values.push_back(value);
    return true;
}

bool
PRM_Parm::appendValues(std::vector<UT_Value> &values, const UT_Frame &time) const
{
    return getValueList(values, time);
}

bool
PRM_Parm::appendsConstantFloats() const
{
    return isConstantFloat();
}

bool
PRM_Parm::getRawValueList(std::vector<UT_Value> &values, const UT_Frame &time) const
{
    UT_Value value;
    // Skips clampToRange(): under a clamped maximum of 10, a stored 25.0 comes out as 25 here and
    // as 10 from getValueList().
    if (!evaluate(value, time))
        return false;
    values.push_back(value);
    return true;
}

bool
PRM_Parm::setString(const char *text, const UT_Frame &time, bool userSet, bool notify)
{
    // The type of the wrapped value steers setValue(): a string parameter stores the text, a menu
    // looks it up, and a number parses it.
    return setValue(UT_Value(text), time, userSet, notify);
}

bool
PRM_Parm::setString(const char *text, bool userSet, bool notify)
{
    return setString(text, theFrameOne, userSet, notify);
}

bool
PRM_Parm::setInt(int value, const UT_Frame &time, bool userSet, bool notify)
{
    // For a parameter that now evaluates to a float, setValue() turns the integer into that float.
    return setValue(UT_Value(value), time, userSet, notify);
}

bool
PRM_Parm::setInt(int value, bool userSet, bool notify)
{
    return setInt(value, theFrameOne, userSet, notify);
}

bool
PRM_Parm::setFloat(float value, const UT_Frame &time, bool userSet, bool notify)
{
    // On an integer parameter the float must convert to an int; one beyond the int range returns
    // false and changes nothing.
    return setValue(UT_Value(value), time, userSet, notify);
}

bool
PRM_Parm::setFloat(float value, bool userSet, bool notify)
{
    return setFloat(value, theFrameOne, userSet, notify);
}
