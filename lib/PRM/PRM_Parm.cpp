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

const UT_Frame theFrameOne(1.0f);

int
valueTypeOf(int baseType)
{
    switch (baseType)
    {
    case PRM_TYPE_INT: return UT_Value::FLOAT;
    case PRM_TYPE_INT_VECTOR: return UT_Value::INTVEC;
    case PRM_TYPE_FLOAT: return UT_Value::FLOAT;
    case PRM_TYPE_FLOAT_VECTOR: return UT_Value::FLOATVEC;
    case PRM_TYPE_STRING: return UT_Value::STRING;
    case PRM_TYPE_SAMPLE_REMAP: return UT_Value::FLOAT;
    default: OS_NOT_REACHED("Unknown / invalid parameter type for parameter");
    }
}

// False for a float, or a float vector with an element, that is NaN or
// infinite; every other value is finite.
bool
finiteValue(const UT_Value &value)
{
    if (value.getType() == UT_Value::FLOAT)
        return std::isfinite(value.getFloat());
    if (value.getType() == UT_Value::FLOATVEC)
        for (int i = 0, n = value.getVectorSize(); i < n; ++i)
            if (!std::isfinite(value.getFloatElement(i)))
                return false;
    return true;
}

// Every key value of the curve (the default value without keys) is finite;
// a packed curve's segment parameters are elements of its key values.
bool
finiteCurve(const FC_Curve &curve)
{
    if (!finiteValue(curve.getDefaultValue()))
        return false;
    for (unsigned k = 0; k < curve.getNumKeys(); ++k)
        if (!finiteValue(curve.getKey(k).getValue()))
            return false;
    return true;
}

// What is wrong with a float that no int stands for, as the messages give
// it after the parameter and the node.
std::string
noWholeNumberProblem(float value)
{
    if (std::isnan(value))
        return "is not a finite number";
    // Whole numbers of up to 18 digits in full, others as floats.
    return std::string("is out of range (") +
           (std::fabs(value) < 1e18f ? std::to_string(int64_t(value)) : UTfloatToText(value)) +
           ")";
}

// The integer an integer parameter's stored float stands for, rounded half
// up (truncated when truncate); false for NaN, an infinity or a value
// beyond the int range, which no int can stand for.
bool
wholeNumber(float value, int &out, bool truncate = false)
{
    double r = truncate ? std::trunc(double(value)) : std::floor(double(value) + 0.5);
    if (!(r >= double(INT_MIN) && r <= double(INT_MAX)))
        return false;
    out = int(r);
    return true;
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
    if (a.getType() != UT_Value::FLOATVEC || b.getType() != UT_Value::FLOATVEC ||
        a.getVectorSize() != b.getVectorSize() || a.getVectorSize() == 0)
        return false;
    for (int i = 0, n = a.getVectorSize(); i < n; ++i)
    {
        float x = a.getFloatElement(i), y = b.getFloatElement(i);
        if (!(std::isnan(x) && std::isnan(y)) && !(UT_Value(x) == UT_Value(y)))
            return false;
    }
    return true;
}

// Pushes a context for its lifetime (nothing for null).
class ContextPush
{
public:
    explicit ContextPush(XPR_EvalContext *context) : myContext(context)
    {
        if (myContext)
            XPR_EvalContext::push(myContext);
    }
    ~ContextPush()
    {
        if (myContext)
            XPR_EvalContext::pop();
    }
    ContextPush(const ContextPush &) = delete;
    ContextPush &operator=(const ContextPush &) = delete;

private:
    XPR_EvalContext *myContext;
};

// The index of the first item whose name equals the text, exactly or
// ignoring case; -1 when none does.
int
findItem(const PRM_NameList *items, const char *text, bool ignoreCase)
{
    if (!items || !text)
        return -1;
    for (size_t i = 0; i < items->size(); ++i)
    {
        const char *name = (*items)[i].getName().buffer();
        if (!name)
            name = "";
        if (ignoreCase ? strcasecmp(name, text) == 0 : std::strcmp(name, text) == 0)
            return int(i);
    }
    return -1;
}

// Replaces a leading part of text that equals prefix and ends at a name
// boundary (the end, or one of the stop characters) by replacement.
bool
replaceLeading(UT_CharString &text, int from, const UT_CharString &prefix,
               const UT_CharString &replacement, const char *stops)
{
    int n = prefix.length();
    const char *s = text.buffer();
    if (!s || n == 0 || text.length() - from < n
        || std::strncmp(s + from, prefix.buffer(), size_t(n)) != 0)
        return false;
    char next = s[from + n];
    if (next != '\0' && !std::strchr(stops, next))
        return false;
    UT_CharString result(s, from);
    result.append(replacement.buffer());
    result.append(s + from + n);
    text = result;
    return true;
}

// The node path from its second "/" on: the path without the name of the
// root network.
UT_CharString
pathBelowRoot(const char *path)
{
    const char *first = path ? std::strchr(path, '/') : nullptr;
    const char *second = first ? std::strchr(first + 1, '/') : nullptr;
    return UT_CharString(second);
}

bool
isIdentifierChar(char c, bool first)
{
    return c == '_' || std::isalpha((unsigned char)c) || (!first && std::isdigit((unsigned char)c));
}

} // namespace

PRM_Parm::PRM_Parm(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl)
    : PRM_Base(owners, parent, decl), myCurve(nullptr),
      myValueType(valueTypeOf(decl ? decl->getBaseType() : PRM_TYPE_NONE))
{
}

PRM_Parm::PRM_Parm(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Parm &source)
    : PRM_Base(owners, parent, source), myCurve(nullptr), myValueType(source.myValueType)
{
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
    return getBaseType() == PRM_TYPE_INT && getDecl()->getChoices();
}

const PRM_NameList *
PRM_Parm::getMenuItems() const
{
    const PRM_DeclChoices *choices = getDecl() ? getDecl()->getChoices() : nullptr;
    if (!choices)
        return nullptr;
    MSG_Address address;
    if (PRM_Owner *owner = getOwner())
        owner->getAddress(address);
    UT_CharString path;
    getPath(path, nullptr);
    return choices->getItems(&address, path.buffer());
}

UT_Frame
PRM_Parm::writeTime(const UT_Frame &time) const
{
    return isAnimatable() ? time : theFrameOne;
}

UT_Value
PRM_Parm::getDefaultValue() const
{
    PRM_Owner *owner = getOwner();
    return getDecl()->getDefault().getValue(owner ? owner->getRootName() : nullptr);
}

void
PRM_Parm::clampToRange(UT_Value &value) const
{
    const PRM_DeclRange *range = getDecl() ? getDecl()->getRange() : nullptr;
    if (!range)
        return;
    if (range->getClampMin())
        value.clampMin(range->getMin());
    if (range->getClampMax())
        value.clampMax(range->getMax());
}

void
PRM_Parm::resetCurve()
{
    delete myCurve;
    myCurve = new FC_Curve(myValueType);
}

bool
PRM_Parm::evaluate(UT_Value &out, const UT_Frame &time) const
{
    PRM_Owner *owner = getOwner();
    XPR_EvalContext *context = owner ? owner->getExprContext() : nullptr;
    if (!context || !myCurve)
        return false;
    ContextPush push(context);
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

bool
PRM_Parm::hardBound(float value, int &out) const
{
    const PRM_DeclRange *range = getDecl() ? getDecl()->getRange() : nullptr;
    if (!range || std::isnan(value))
        return false;
    bool above = value > 0.0f;
    if (!(above ? range->getClampMax() : range->getClampMin()))
        return false;
    const UT_Value &bound = above ? range->getMax() : range->getMin();
    if (bound.getType() == UT_Value::INT)
    {
        out = bound.getInt();
        return true;
    }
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
    auto refused = [&](const UT_Value &value) {
        return value.getType() == UT_Value::FLOAT && !wholeNumber(value.getFloat(), whole) &&
               !hardBound(value.getFloat(), whole);
    };
    if (refused(curve.getDefaultValue()))
        return noWholeNumberProblem(curve.getDefaultValue().getFloat());
    for (unsigned k = 0; k < curve.getNumKeys(); ++k)
        if (refused(curve.getKey(k).getValue()))
            return noWholeNumberProblem(curve.getKey(k).getValue().getFloat());
    return std::string();
}

void
PRM_Parm::reportNoWholeNumber(float value) const
{
    UT_CharString node, path;
    if (PRM_Owner *owner = getOwner())
        owner->getNodeName(node);
    getPath(path, nullptr);
    std::string text = "Parameter " + std::string(path.buffer() ? path.buffer() : "") +
                       " of node " + (node.buffer() ? node.buffer() : "") + " " +
                       noWholeNumberProblem(value);
    UT_ErrorMgr::get()->addCommonAbort(5, text.c_str());
}

bool
PRM_Parm::getValue(UT_Value &out, const UT_Frame &time) const
{
    if (!evaluate(out, time))
        return false;
    clampToRange(out);
    return true;
}

bool
PRM_Parm::storeValue(const UT_Value &value, const UT_Frame &time, const UT_Frame &undoTime,
                     bool userSet, bool notify)
{
    MSG_UndoScope block("parameter change");
    if (notify)
        saveUndo(VALUE_CHANGED, undoTime);
    bool ok = myCurve->setValueAt(value, time);
    if (ok && userSet)
        setFlag(FLAG_USER_SET, true);
    if (notify)
    {
        UT_FrameRange range;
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
        if (!found)
            return value.getType() == UT_Value::STRING
                ? setFromString(value.getString(), notify)
                : false;
        // The test for an unchanged value reads the stored curve, whatever a
        // derived class makes of it.
        if (PRM_Parm::evaluate(current, t) && current.getInt() == index)
            return true;
        return storeValue(UT_Value(float(index)), t, time, userSet, notify);
    }

    UT_Value stored(value);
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
            setValue(UT_Value(index), theFrameOne, false, notify);
            if (notify)
                notifyChanged(VALUE_CHANGED, 0, UTfullFrameRange);
            return true;
        }
    }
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
        if (items && value.getInt() >= 0 && size_t(value.getInt()) < items->size())
            out = (*items)[size_t(value.getInt())].getName();
        return true;
    }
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
    values.push_back(value);
    return true;
}

bool
PRM_Parm::getRawValueList(std::vector<UT_Value> &values, const UT_Frame &time) const
{
    UT_Value value;
    if (!evaluate(value, time))
        return false;
    values.push_back(value);
    return true;
}

bool
PRM_Parm::setString(const char *text, const UT_Frame &time, bool userSet, bool notify)
{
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
    return setValue(UT_Value(value), time, userSet, notify);
}

bool
PRM_Parm::setFloat(float value, bool userSet, bool notify)
{
    return setFloat(value, theFrameOne, userSet, notify);
}

bool
PRM_Parm::setKey(const UT_Value &value, const UT_Frame &time, bool userSet)
{
    if (!myCurve)
        return false;
    saveUndo(VALUE_CHANGED, theFrameOne);
    bool structureChanges = true;
    bool ok;
    {
        MSG_UndoDisabled disabled;
        if (isAnimated())
        {
            const FC_KeyPoint &key = myCurve->getKey(unsigned(myCurve->getNearestKeyIndex(time)));
            structureChanges = key.getTime().compare(time) != 0 && key.getValue() == value;
        }
        myCurve->insertKey(time, 0);
        ok = setValue(value, time, userSet, true);
    }
    if (structureChanges)
    {
        UT_FrameRange range;
        myCurve->getAffectedRange(time, range);
        notifyChanged(VALUE_CHANGED, userSet ? 2 : 0, range);
    }
    return ok;
}

bool
PRM_Parm::removeKey(const UT_Frame &time)
{
    if (!isKeyAt(time))
        return false;
    saveUndo(VALUE_CHANGED, theFrameOne);
    UT_FrameRange range;
    myCurve->getAffectedRange(time, range);
    bool ok = myCurve->removeKey(unsigned(myCurve->getNearestKeyIndex(time)));
    notifyChanged(VALUE_CHANGED, 0, range);
    return ok;
}

bool
PRM_Parm::isKeyAt(const UT_Frame &time) const
{
    if (!myCurve || myCurve->getNumKeys() == 0)
        return false;
    int nearest = myCurve->getNearestKeyIndex(time);
    return nearest >= 0 && myCurve->getKey(unsigned(nearest)).getTime().compare(time) == 0;
}

bool
PRM_Parm::makeConstantAt(const UT_Frame &time)
{
    if (!myCurve)
        return false;
    FC_Curve constant(myValueType);
    UT_Value value{UT_Value::Type(myValueType)};
    if (myCurve->evaluate(value, time))
        constant.setValueAt(value, time);
    setCurve(constant, false, true);
    return true;
}

void
PRM_Parm::setCurve(const FC_Curve &curve, bool userSet, bool notify)
{
    if (curve.getValueType() != myValueType)
        OS_NOT_REACHED("Curves need to be the same type");
    if (!myCurve)
        myCurve = new FC_Curve(myValueType);
    MSG_UndoScope block("parameter change");
    if (notify)
        saveUndo(VALUE_CHANGED, theFrameOne);
    UT_FrameRange range;
    getChangedRange(*myCurve, curve, range);
    *myCurve = curve;
    if (userSet)
        setFlag(FLAG_USER_SET, true);
    if (notify)
        notifyChanged(VALUE_CHANGED, userSet ? 2 : 0, range);
}

void
PRM_Parm::getCurveText(UT_CharString &out) const
{
    if (myCurve)
        myCurve->save(out);
}

void
PRM_Parm::getChangedRange(const FC_Curve &oldCurve, const FC_Curve &newCurve,
                          UT_FrameRange &range)
{
    unsigned oldKeys = oldCurve.getNumKeys();
    unsigned newKeys = newCurve.getNumKeys();
    if (oldKeys == 0 || newKeys == 0 || oldCurve.getValueType() != newCurve.getValueType())
    {
        range = UTfullFrameRange;
        return;
    }
    auto keysEqual = [](const FC_KeyPoint &a, const FC_KeyPoint &b) {
        return a.getTime().compare(b.getTime()) == 0 && a.getValue() == b.getValue();
    };
    float start = UT_Frame::MIN_FRAME;
    float end = UT_Frame::MAX_FRAME;
    unsigned m = oldKeys < newKeys ? oldKeys : newKeys;

    if (oldCurve.getBeforeMode() == newCurve.getBeforeMode()
        && keysEqual(oldCurve.getKey(0), newCurve.getKey(0)))
    {
        unsigned i = 1;
        for (; i < m; ++i)
            if (!keysEqual(oldCurve.getKey(i), newCurve.getKey(i))
                || !(*oldCurve.getSegment(i - 1) == *newCurve.getSegment(i - 1)))
            {
                start = oldCurve.getKey(i - 1).getTime();
                break;
            }
        if (i == m && oldKeys != newKeys)
            start = oldCurve.getKey(m - 1).getTime();
    }

    if (m >= 2 && oldCurve.getAfterMode() == newCurve.getAfterMode()
        && keysEqual(oldCurve.getKey(oldKeys - 1), newCurve.getKey(newKeys - 1)))
    {
        unsigned i = oldKeys - 1;
        unsigned j = newKeys - 1;
        bool differs = false;
        while (i > 0 && j > 0)
        {
            if (!keysEqual(oldCurve.getKey(i - 1), newCurve.getKey(j - 1))
                || !(*oldCurve.getSegment(i - 1) == *newCurve.getSegment(j - 1)))
            {
                differs = true;
                break;
            }
            --i;
            --j;
        }
        if (differs)
            end = oldCurve.getKey(i).getTime();
        else if (i == 0 && j == 0)
            end = UT_Frame::MIN_FRAME;
        else if (oldKeys != newKeys)
            end = oldCurve.getKey(i).getTime();
    }
    range.setStartEnd(UT_Frame(start), UT_Frame(end));
}

UT_Frame
PRM_Parm::getPrevKeyTime(const UT_Frame &time) const
{
    return myCurve ? myCurve->getPrevKeyTime(time) : time;
}

UT_Frame
PRM_Parm::getNextKeyTime(const UT_Frame &time) const
{
    return myCurve ? myCurve->getNextKeyTime(time) : time;
}

void
PRM_Parm::collectKeyTimes(PRM_KeyTimeSet &times) const
{
    if (myCurve)
        myCurve->collectKeyTimes(times);
}

bool
PRM_Parm::isAtDefault() const
{
    if (!myCurve)
        return false;
    PRM_Parm temporary(getOwners(), nullptr, getDecl());
    {
        MSG_UndoDisabled disabled;
        temporary.revertToDefault();
    }
    return *myCurve == *temporary.myCurve;
}

bool
PRM_Parm::isAnimated() const
{
    return myCurve && myCurve->getNumKeys() > 0;
}

bool
PRM_Parm::hasExpression() const
{
    return myCurve && myCurve->hasExpression();
}

void
PRM_Parm::revertToDefault()
{
    UT_Value value = getDefaultValue();
    bool hadCurve = myCurve != nullptr;
    if (hadCurve)
        saveUndo(VALUE_CHANGED, theFrameOne);
    clearUserSet();
    resetCurve();
    if (value.getType() != UT_Value::UNDEFINED)
        setValue(value, theFrameOne, false, false);
    if (hadCurve)
        notifyChanged(VALUE_CHANGED, 0, UTfullFrameRange);
}

bool
PRM_Parm::save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
               const char *prefix)
{
    if (shouldSave(nullptr, force) == 0 || !myCurve)
        return true;
    UT_CharString name(prefix);
    getPath(name, root);
    if (hasMenu() && myCurve->getNumKeys() == 0)
    {
        const PRM_NameList *items = getMenuItems();
        int index = -1;
        if (items && wholeNumber(myCurve->getDefaultValue().getFloat(), index) && index >= 0 && size_t(index) < items->size())
        {
            UT_CharString quoted;
            UTquoteString(quoted, (*items)[size_t(index)].getName().buffer());
            stream.indent(indent) << name;
            writeFlags(stream);
            stream << ": " << quoted << ";\n";
            return !stream.getError();
        }
    }
    stream.indent(indent) << name;
    writeFlags(stream);
    stream << ": ";
    myCurve->write(stream);
    stream << ";\n";
    return !stream.getError();
}

PRM_Base *
PRM_Parm::clone(PRM_OwnerList *owners, PRM_Base *parent) const
{
    return new PRM_Parm(owners, parent, *this);
}

void
PRM_Parm::saveForUndo()
{
    saveUndo(VALUE_CHANGED, theFrameOne);
    announceFlags();
}

bool
PRM_Parm::load(const FRD_Value &item, PRM_LoadFixups *fixups)
{
    bool ok = false;
    if (!hasMenu())
    {
        FC_Curve *curve = FCcurveFromTree(item, myValueType);
        // A NaN or an infinity in the text is refused, and so is a number
        // an integer parameter cannot hold: the value stays.
        std::string problem;
        if (curve && !finiteCurve(*curve))
            problem = "is not a finite number";
        else if (curve)
            problem = wholeNumberProblem(*curve);
        if (!problem.empty())
        {
            delete curve;
            curve = nullptr;
            if (fixups)
                fixups->setRefusal(problem.c_str());
        }
        if (curve)
        {
            if (!myCurve)
                myCurve = new FC_Curve(myValueType);
            *myCurve = *curve;
            delete curve;
            ok = true;
        }
    }
    else if (item.getNumChildren() <= 1)
    {
        // A menu item by name (any case) or an index.
        const FRD_Value &node = item.getNumChildren() == 1 ? item.getChild(0) : item;
        int index = findItem(getMenuItems(), node.getCText(), true);
        float number = 0.0f;
        if (index >= 0 || UTparseInt(node.getCText(), &index))
            ok = setValue(UT_Value(index), theFrameOne, true, true);
        // A number that no index stands for is refused as such.
        else if (fixups && UTparseFloat(node.getCText(), &number) &&
                 !wholeNumber(number, index))
            fixups->setRefusal(std::isinf(number) ? "is not a finite number"
                                                  : noWholeNumberProblem(number).c_str());
    }
    markSetDuringLoad();
    notifyChanged(VALUE_CHANGED, 0, UTfullFrameRange);
    return ok;
}

void
PRM_Parm::getLabel(UT_CharString &out) const
{
    if (getBaseType() == PRM_TYPE_STRING && (getDecl()->getFlags() & PRM_FLAG_LABEL_IS_VALUE))
    {
        out.clear();
        getString(out, theFrameOne);
        return;
    }
    PRM_Base::getLabel(out);
}

void
PRM_Parm::updateReferences(const char *oldNodePath, const char *newNodePath,
                           const char *oldName, const char *newName)
{
    if (getDecl()->getFlags() & PRM_FLAG_PARM_REFERENCE)
    {
        UT_CharString text;
        getString(text, theFrameOne);
        UT_CharString oldBase = pathBelowRoot(oldNodePath);
        UT_CharString newBase = pathBelowRoot(newNodePath);
        // Whole names only: the path must end at ":" or "/", the name at "."
        // or the end, so that renaming blur leaves blur1 alone.
        bool pathMatches = oldBase.isEmpty()
            || (text.buffer() && std::strncmp(text.buffer(), oldBase.buffer(),
                                              size_t(oldBase.length())) == 0
                && std::strchr(":/", text.buffer()[oldBase.length()]));
        if (pathMatches)
        {
            if (oldBase.compare(newBase) != 0)
                replaceLeading(text, 0, oldBase, newBase, ":/");
            int colon = text.findChar(':');
            if (colon >= 0)
                replaceLeading(text, colon + 1, UT_CharString(oldName),
                               UT_CharString(newName), ".");
        }
        setString(text.buffer(), theFrameOne, false, false);
        rebuildDependencies();
        return;
    }
    PRM_Owner *owner = getOwner();
    ContextPush push(owner ? owner->getExprContext() : nullptr);
    if (myCurve)
    {
        // Expressions name nodes by their path below the project's top
        // network, as the reference parameters above do.
        UT_CharString oldBase = pathBelowRoot(oldNodePath);
        UT_CharString newBase = pathBelowRoot(newNodePath);
        myCurve->renameReferences(oldBase.buffer(), newBase.buffer(), oldName, newName);
        rebuildDependencies();
    }
}

void
PRM_Parm::collectReferences(PRM_NodeRefSet &refs, PRM_VarNameList &variables)
{
    PRM_Owner *owner = getOwner();
    ContextPush push(owner ? owner->getExprContext() : nullptr);
    unsigned flags = getDecl()->getFlags();
    if (flags & PRM_FLAG_PARM_REFERENCE)
    {
        UT_CharString text;
        XPR_NodeParm ref;
        if (getString(text, theFrameOne) && !text.isEmpty() && ref.setFromText(text))
            refs.insert(ref);
    }
    else if (flags & PRM_FLAG_VARIABLES)
    {
        UT_CharString text;
        getString(text, theFrameOne);
        const char *s = text.buffer();
        for (const char *p = s ? std::strchr(s, '$') : nullptr; p; p = std::strchr(p + 1, '$'))
        {
            const char *q = p + 1;
            while (*q && isIdentifierChar(*q, q == p + 1))
                ++q;
            if (q > p + 1)
                variables.emplace_back(p + 1, int(q - p - 1));
        }
    }
    else if (myCurve)
    {
        myCurve->getParmReferences(refs);
        myCurve->getVariableReferences(variables);
    }
}
