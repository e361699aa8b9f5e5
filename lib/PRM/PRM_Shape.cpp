#include "PRM_Shape.h"

#include "FC_CurveTree.h"
#include "FC_Shape.h"
#include "OS_Stream.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "UT_StrStream.h"
#include "UT_String.h"
#include "XPR_EvalContext.h"

namespace {

const UT_Frame theFrameOne(1.0f);

UT_FrameRange
affected(const FC_Shape &curve, const UT_Frame &time)
{
    UT_FrameRange range;
    curve.getAffectedRange(time, range);
    return range;
}

} // namespace

PRM_Shape::PRM_Shape(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl)
    : PRM_Base(owners, parent, decl), myCurve(nullptr)
{
}

PRM_Shape::PRM_Shape(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Shape &source)
    : PRM_Base(owners, parent, source),
      myCurve(source.myCurve ? new FC_Shape(*source.myCurve) : nullptr)
{
}

PRM_Shape::~PRM_Shape()
{
    delete myCurve;
    myCurve = nullptr;
}

int
PRM_Shape::markUser(bool notify)
{
    if (!notify)
        return 0;
    setFlag(FLAG_USER_SET, true);
    return 2;
}

unsigned
PRM_Shape::getNumKeys() const
{
    return myCurve ? myCurve->getNumKeys() : 0;
}

const FC_KeyShape *
PRM_Shape::getKey(unsigned index) const
{
    return index < getNumKeys() ? &myCurve->getKey(index) : nullptr;
}

FC_Interp *
PRM_Shape::getSegment(unsigned index) const
{
    return myCurve && index < myCurve->getNumSegments() ? myCurve->getSegment(index) : nullptr;
}

unsigned
PRM_Shape::getKeyIndexAfter(const UT_Frame &time) const
{
    return myCurve ? myCurve->getKeyIndexAfter(time) : 0;
}

bool
PRM_Shape::getShape(List &out, const UT_Frame &time) const
{
    return myCurve && myCurve->evaluate(out, time);
}

bool
PRM_Shape::isKeyAt(const UT_Frame &time) const
{
    if (!myCurve || myCurve->getNumKeys() == 0)
        return false;
    int nearest = myCurve->getNearestKeyIndex(time);
    return nearest >= 0 && myCurve->getKey(unsigned(nearest)).getTime().compare(time) == 0;
}

void
PRM_Shape::getShapeText(UT_CharString &out) const
{
    if (myCurve)
        myCurve->save(out);
}

void
PRM_Shape::setShape(const FC_Shape &shape, bool notify)
{
    if (!myCurve)
        return;
    saveUndo(KEYS_CHANGED, theFrameOne);
    UT_FrameRange range;
    myCurve->getChangedRange(shape, range);
    *myCurve = shape;
    int detail = markUser(notify);
    notifyChanged(KEYS_CHANGED, detail, range);
}

unsigned
PRM_Shape::insertKey(const UT_Frame &time, bool notify, int mode)
{
    if (!myCurve)
        return 0;
    saveUndo(KEYS_CHANGED, theFrameOne);
    unsigned index = myCurve->insertKey(time, mode);
    int detail = markUser(notify);
    notifyChanged(KEYS_CHANGED, detail, affected(*myCurve, time));
    return index;
}

void
PRM_Shape::moveKey(unsigned index, const UT_Frame &time, bool notify)
{
    if (index >= getNumKeys())
        return;
    saveUndo(KEYS_CHANGED, theFrameOne);
    myCurve->moveKey(index, time);
    int detail = markUser(notify);
    notifyChanged(KEYS_CHANGED, detail, affected(*myCurve, time));
}

bool
PRM_Shape::setKeyValues(unsigned index, const List &values, bool notify)
{
    if (index >= getNumKeys())
        return false;
    UT_Frame time = myCurve->getKey(index).getTime();
    saveUndo(KEY_VALUE_CHANGED, time);
    myCurve->getKey(index).setValue(values);
    int detail = markUser(notify);
    notifyChanged(KEY_VALUE_CHANGED, detail, affected(*myCurve, time));
    return true;
}

bool
PRM_Shape::setShapeAt(const List &values, const UT_Frame &time, bool notify)
{
    if (!myCurve)
        return false;
    saveUndo(KEY_VALUE_CHANGED, time);
    bool ok = myCurve->setValueAt(values, time);
    int detail = ok ? markUser(notify) : (notify ? 2 : 0);
    notifyChanged(KEYS_CHANGED, detail, affected(*myCurve, time));
    return ok;
}

bool
PRM_Shape::setKey(const List &values, const UT_Frame &time, bool notify, int mode)
{
    if (!myCurve)
        return false;
    if (mode == FC_BaseStatic::SPLIT_REPLACE && isKeyAt(time))
        saveUndo(KEY_VALUE_CHANGED, time);
    else
        saveUndo(KEYS_CHANGED, theFrameOne);
    bool ok = myCurve->setKey(values, time, mode);
    int detail = ok ? markUser(notify) : (notify ? 2 : 0);
    notifyChanged(KEYS_CHANGED, detail, affected(*myCurve, time));
    return ok;
}

bool
PRM_Shape::removeKeyAt(const UT_Frame &time)
{
    if (!isKeyAt(time))
        return false;
    saveUndo(KEYS_CHANGED, theFrameOne);
    UT_FrameRange range = affected(*myCurve, time);
    bool ok = myCurve->removeKey(unsigned(myCurve->getNearestKeyIndex(time)));
    notifyChanged(KEYS_CHANGED, 0, range);
    return ok;
}

bool
PRM_Shape::makeConstantAt(const UT_Frame &time)
{
    List values;
    if (!myCurve || !myCurve->evaluate(values, time))
        return false;
    FC_Shape constant(UT_Value::FLOATVEC);
    constant.setValueAt(values, time);
    setShape(constant, false);
    return true;
}

bool
PRM_Shape::loadShape(const char *text)
{
    if (!myCurve)
        return false;
    UT_CharString copy(text);
    std::vector<char *> words;
    if (copy.buffer())
        UTsplitWords(copy.buffer(), words);
    saveUndo(KEYS_CHANGED, theFrameOne);
    bool ok = myCurve->load(words);
    notifyChanged(KEYS_CHANGED, 0, UTfullFrameRange);
    return ok;
}

bool
PRM_Shape::setSegment(unsigned index, FC_Interp *segment, bool notify)
{
    if (!myCurve || !segment || index >= myCurve->getNumSegments())
        return false;
    saveUndo(KEYS_CHANGED, theFrameOne);
    myCurve->setSegment(index, segment);
    int detail = markUser(notify);
    notifyChanged(KEYS_CHANGED, detail, UTfullFrameRange);
    return true;
}

void
PRM_Shape::removeElements(std::vector<unsigned> &indexes)
{
    if (indexes.empty() || !myCurve)
        return;
    saveForUndo();
    myCurve->removeElements(indexes);
    notifyChanged(KEYS_CHANGED, 2, UTfullFrameRange);
}

UT_Frame
PRM_Shape::getPrevKeyTime(const UT_Frame &time) const
{
    return myCurve ? myCurve->getPrevKeyTime(time) : time;
}

UT_Frame
PRM_Shape::getNextKeyTime(const UT_Frame &time) const
{
    return myCurve ? myCurve->getNextKeyTime(time) : time;
}

void
PRM_Shape::collectKeyTimes(PRM_KeyTimeSet &times) const
{
    if (myCurve)
        myCurve->collectKeyTimes(times);
}

bool
PRM_Shape::isAtDefault() const
{
    if (!myCurve)
        return false;
    PRM_Shape temporary(getOwners(), nullptr, getDecl());
    temporary.revertToDefault();
    return *myCurve == *temporary.myCurve;
}

bool
PRM_Shape::isAnimated() const
{
    return myCurve && myCurve->getNumKeys() > 0;
}

bool
PRM_Shape::hasExpression() const
{
    return myCurve && myCurve->hasExpression();
}

void
PRM_Shape::revertToDefault()
{
    bool hadCurve = myCurve != nullptr;
    if (hadCurve)
        saveUndo(KEYS_CHANGED, theFrameOne);
    clearUserSet();
    delete myCurve;
    myCurve = new FC_Shape(UT_Value::FLOATVEC);
    if (hadCurve)
        notifyChanged(KEYS_CHANGED, 0, UTfullFrameRange);
}

bool
PRM_Shape::save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
                const char *prefix)
{
    if (shouldSave(nullptr, force) == 0 || !myCurve)
        return true;
    // The curve is written aside first: a value that has no text (an empty
    // value) must not leave half a line in the file.
    UT_StrStream text;
    if (!myCurve->write(text))
        return myCurve->getNumKeys() == 0;
    UT_CharString name(prefix);
    getPath(name, root);
    stream.indent(indent) << name;
    writeFlags(stream);
    stream << ": " << (text.getString() ? text.getString() : "") << ";\n";
    return !stream.getError();
}

PRM_Base *
PRM_Shape::clone(PRM_OwnerList *owners, PRM_Base *parent) const
{
    return new PRM_Shape(owners, parent, *this);
}

void
PRM_Shape::saveForUndo()
{
    saveUndo(KEYS_CHANGED, theFrameOne);
    PRM_Base::saveForUndo();
}

bool
PRM_Shape::load(const FRD_Value &item, PRM_LoadFixups *)
{
    bool ok = false;
    if (FC_Shape *curve = FCshapeFromTree(item))
    {
        if (!myCurve)
            myCurve = new FC_Shape(UT_Value::FLOATVEC);
        *myCurve = *curve;
        delete curve;
        ok = true;
    }
    markSetDuringLoad();
    return ok;
}

void
PRM_Shape::collectReferences(PRM_NodeRefSet &refs, PRM_VarNameList &variables)
{
    PRM_Owner *owner = getOwner();
    XPR_EvalContext *context = owner ? owner->getExprContext() : nullptr;
    if (context)
        XPR_EvalContext::push(context);
    if (myCurve)
    {
        myCurve->getParmReferences(refs);
        myCurve->getVariableReferences(variables);
    }
    if (context)
        XPR_EvalContext::pop();
}
