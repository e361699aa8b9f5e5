/*
 * Implements what parameters with one owned curve have in common: key queries, reference
 * collection, the text form and replacement of the curve. The pointer may be null, so the queries
 * give a neutral answer until resetCurve() or takeLoaded() obtains a curve from makeCurve().
 * loadText() fills an existing curve in place; resetCurve() uses it for string defaults but
 * handles undo and notification itself.
 */
#include "PRM_CurveParm.h"

#include "FC_AnimCurve.h"
#include "FC_Shape.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "UT_String.h"
#include "UT_Value.h"
#include "XPR_EvalContext.h"

#include <vector>

namespace {

const UT_Frame theFrameOne(1.0f);

} // namespace

// makeCurve() is pure virtual and cannot reach the derived class during construction, so the curve
// has to wait for resetCurve() or takeLoaded().
template <class Curve>
PRM_CurveParm<Curve>::PRM_CurveParm(PRM_OwnerList *owners, PRM_Base *parent,
                                    const PRM_Decl *decl)
    : PRM_Base(owners, parent, decl), myCurve(nullptr)
{
}

template <class Curve>
PRM_CurveParm<Curve>::PRM_CurveParm(PRM_OwnerList *owners, PRM_Base *parent,
                                    const PRM_CurveParm &source)
    : PRM_Base(owners, parent, source),
      myCurve(source.myCurve ? new Curve(*source.myCurve) : nullptr)
{
}

template <class Curve>
PRM_CurveParm<Curve>::~PRM_CurveParm()
{
    delete myCurve;
    myCurve = nullptr;
}

template <class Curve>
bool
PRM_CurveParm<Curve>::isKeyAt(const UT_Frame &time) const
{
    if (!myCurve || myCurve->getNumKeys() == 0)
        return false;
    int nearest = myCurve->getNearestKeyIndex(time);
    // The nearest key counts only on an exact match: with keys at 1 and 10, asking for 4 finds a
    // neighbour but yields false. The sign test must precede the cast, which would turn -1 into a
    // huge index.
    return nearest >= 0 && myCurve->getKey(unsigned(nearest)).getTime().compare(time) == 0;
}

template <class Curve>
UT_Frame
PRM_CurveParm<Curve>::getPrevKeyTime(const UT_Frame &time) const
{
    return myCurve ? myCurve->getPrevKeyTime(time) : time;
}

template <class Curve>
UT_Frame
PRM_CurveParm<Curve>::getNextKeyTime(const UT_Frame &time) const
{
    return myCurve ? myCurve->getNextKeyTime(time) : time;
}

template <class Curve>
void
PRM_CurveParm<Curve>::collectKeyTimes(PRM_KeyTimeSet &times) const
{
    if (myCurve)
        myCurve->collectKeyTimes(times);
}

template <class Curve>
bool
PRM_CurveParm<Curve>::isAnimated() const
{
    return myCurve && myCurve->getNumKeys() > 0;
}

template <class Curve>
void
PRM_CurveParm<Curve>::collectReferences(PRM_NodeRefSet &refs, PRM_VarNameList &variables)
{
    // The references are read in the owner's expression context.
    PRM_Owner *owner = getOwner();
    XPR_EvalContext *context = owner ? owner->getExprContext() : nullptr;
    if (context)
        XPR_EvalContext::push(context);
    if (myCurve)
    {
        myCurve->getParmReferences(refs);
        myCurve->getVariableReferences(variables);
    }
    // Popped only if pushed above; otherwise a context pushed by an outer caller would be removed.
    if (context)
        XPR_EvalContext::pop();
}

template <class Curve>
void
PRM_CurveParm<Curve>::appendText(UT_CharString &out) const
{
    if (myCurve)
        myCurve->save(out);
}

template <class Curve>
bool
PRM_CurveParm<Curve>::loadText(const char *text, int kind, bool notify)
{
    if (!myCurve)
        return false;
    // Splitting works on a writable copy, which must stay alive until load() has read the words.
    UT_CharString copy(text);
    std::vector<char *> words;
    if (copy.buffer())
        UTsplitWords(copy.buffer(), words);
    // Undo has to capture the curve before load() changes it.
    if (notify)
        saveUndo(kind, theFrameOne);
    bool ok = myCurve->load(words);
    if (notify)
        notifyChanged(kind, 0, UTfullFrameRange);
    return ok;
}

template <class Curve>
void
PRM_CurveParm<Curve>::resetCurve(int kind, const UT_Value &initial)
{
    // A first reset has no curve to replace, so it records no undo and announces nothing.
    bool hadCurve = myCurve != nullptr;
    if (hadCurve)
        saveUndo(kind, theFrameOne);
    clearUserSet();
    delete myCurve;
    myCurve = makeCurve();
    // notify is false because this method records and announces the replacement itself; passing
    // true would do so a second time.
    if (initial.getType() == UT_Value::STRING)
        loadText(initial.getString(), kind, false);
    if (hadCurve)
        notifyChanged(kind, 0, UTfullFrameRange);
}

template <class Curve>
bool
PRM_CurveParm<Curve>::takeLoaded(Curve *loaded)
{
    bool ok = false;
    if (loaded)
    {
        // Assigning the contents keeps an existing curve object at its address, so pointers from
        // getCurve() stay valid. The loaded curve must be a different object, as it is deleted
        // afterwards.
        if (!myCurve)
            myCurve = makeCurve();
        *myCurve = *loaded;
        delete loaded;
        ok = true;
    }
    markSetDuringLoad();
    return ok;
}

// The member definitions live in this source file, so a further Curve type needs its own line here
// to link.
template class PRM_CurveParm<FC_AnimCurve>;
template class PRM_CurveParm<FC_Shape>;
