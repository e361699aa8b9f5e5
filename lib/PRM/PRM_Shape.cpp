/*
 * Carries out the keyed edits of a curve whose keys each hold a list of numbers. An edit follows
 * one path: check for a curve and a valid index, record undo, change myCurve, let markUser work
 * out the detail, then announce the affected frames. The undo record comes before the change, so
 * that it can still see the curve as it was. Saving uses the curve's own text form; loading passes
 * a curve built from the parsed tree to the base class.
 */
#include "PRM_Shape.h"

#include "FC_CurveTree.h"
#include "FC_Shape.h"
#include "OS_Stream.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "UT_StrStream.h"

namespace {

// Goes with the undo records of KEYS_CHANGED; those of KEY_VALUE_CHANGED carry the key's own time
// instead.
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
    : PRM_CurveParm(owners, parent, decl)
{
}

PRM_Shape::PRM_Shape(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Shape &source)
    : PRM_CurveParm(owners, parent, source)
{
}

PRM_Shape::~PRM_Shape() = default;

FC_Shape *
PRM_Shape::makeCurve() const
{
    return new FC_Shape(UT_Value::FLOATVEC);
}

int
PRM_Shape::markUser(bool notify)
{
    // A change that is not the user's leaves a flag set earlier alone; this method never clears
    // it.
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
    // Without a curve getNumKeys() is 0, so no index passes and myCurve is not dereferenced.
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

void
PRM_Shape::setShape(const FC_Shape &shape, bool notify)
{
    if (!myCurve)
        return;
    saveUndo(KEYS_CHANGED, theFrameOne);
    UT_FrameRange range;
    // Compares the old curve with the new one, so it has to run before the assignment makes them
    // equal.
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
    // If the curve refuses the values, "user_set" stays as it is, but the notification still goes
    // out, with detail 2 when notify is true.
    int detail = ok ? markUser(notify) : (notify ? 2 : 0);
    notifyChanged(KEYS_CHANGED, detail, affected(*myCurve, time));
    return ok;
}

bool
PRM_Shape::setKey(const List &values, const UT_Frame &time, bool notify, int mode)
{
    if (!myCurve)
        return false;
    // Replacing a key that already lies at the time adds no key, so the record can be limited to
    // that key's values. Any other mode, or a time without a key, may change the set of keys and
    // takes the structural record.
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
    // Taken while the key still exists; after the removal the curve could no longer tell which
    // frames that key influenced.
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
    // Built aside and handed to setShape, which records undo, finds the changed range and
    // notifies. The false leaves "user_set" alone and sends detail 0.
    FC_Shape constant(UT_Value::FLOATVEC);
    constant.setValueAt(values, time);
    setShape(constant, false);
    return true;
}

bool
PRM_Shape::loadShape(const char *text)
{
    return loadText(text, KEYS_CHANGED, true);
}

bool
PRM_Shape::setSegment(unsigned index, FC_Interp *segment, bool notify)
{
    if (!myCurve || !segment || index >= myCurve->getNumSegments())
        return false;
    saveUndo(KEYS_CHANGED, theFrameOne);
    myCurve->setSegment(index, segment);
    int detail = markUser(notify);
    // Announces all frames instead of working out which ones the segment covers.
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

bool
PRM_Shape::isAtDefault() const
{
    if (!myCurve)
        return false;
    // The default is not stored anywhere: a temporary with the same owners and declaration is
    // reverted, and the two curves are compared by value.
    PRM_Shape temporary(getOwners(), nullptr, getDecl());
    temporary.revertToDefault();
    return *myCurve == *temporary.myCurve;
}

bool
PRM_Shape::hasExpression() const
{
    return myCurve && myCurve->hasExpression();
}

void
PRM_Shape::revertToDefault()
{
    resetCurve(KEYS_CHANGED, UT_Value());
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
    // With 0 keys this returns true, with 1 or more false; either way nothing has reached the
    // stream yet.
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
    return takeLoaded(FCshapeFromTree(item));
}

