/*
 * Implements a parameter whose value is an animated curve: evaluating it at a time yields a packed
 * value from which an ordinary curve is built. Evaluation runs inside the owner's expression
 * context. Edits follow one order: save the undo state, change the curve, then notify with the
 * range of frames affected. Loading, saving and resetting work on the same myCurve, which several
 * methods accept as null.
 */
#include "PRM_AnimCurve.h"

#include "FC_AnimCurve.h"
#include "FC_CurveTree.h"
#include "OS_Stream.h"
#include "PRM_Decl.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "XPR_EvalContext.h"

#include <memory>

namespace {

const UT_Frame theFrameOne(1.0f);

// Pushes the owner's expression context for its lifetime, when it has one.
class OwnerContext
{
public:
    explicit OwnerContext(const PRM_Base &parm)
    {
        PRM_Owner *owner = parm.getOwner();
        // The pointer also records whether a push took place, so the destructor pops exactly when
        // this constructor pushed.
        myContext = owner ? owner->getExprContext() : nullptr;
        if (myContext)
            XPR_EvalContext::push(myContext);
    }
    ~OwnerContext()
    {
        if (myContext)
            XPR_EvalContext::pop();
    }
    OwnerContext(const OwnerContext &) = delete;
    OwnerContext &operator=(const OwnerContext &) = delete;

private:
    XPR_EvalContext *myContext;
};

} // namespace

PRM_AnimCurve::PRM_AnimCurve(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl)
    : PRM_CurveParm(owners, parent, decl)
{
}

PRM_AnimCurve::PRM_AnimCurve(PRM_OwnerList *owners, PRM_Base *parent,
                             const PRM_AnimCurve &source)
    : PRM_CurveParm(owners, parent, source)
{
}

PRM_AnimCurve::~PRM_AnimCurve() = default;

FC_AnimCurve *
PRM_AnimCurve::makeCurve() const
{
    return new FC_AnimCurve(getDimension());
}

int
PRM_AnimCurve::getDimension() const
{
    // Without a declaration the curve has a single component.
    return getDecl() ? getDecl()->getCount() : 1;
}

FC_Curve *
PRM_AnimCurve::buildCurve(const UT_Frame &time) const
{
    if (!myCurve)
        return nullptr;
    // The inner block limits the context to the evaluation and pops it on the failing return too.
    UT_Value packed;
    {
        OwnerContext context(*this);
        if (!myCurve->evaluate(packed, time))
            return nullptr;
    }
    return myCurve->buildCurve(packed);
}

bool
PRM_AnimCurve::setFromString(const char *text, bool notify)
{
    return loadText(text, CURVE_CHANGED, notify);
}

void
PRM_AnimCurve::setCurve(const FC_AnimCurve &curve, bool userSet, bool notify)
{
    if (!myCurve)
        return;
    // Undo has to be saved before the assignment overwrites the old curve. With notify false,
    // neither an undo entry nor a notification is made.
    if (notify)
        saveUndo(CURVE_CHANGED, theFrameOne);
    *myCurve = curve;
    if (userSet)
        setFlag(FLAG_USER_SET, true);
    if (notify)
        notifyChanged(CURVE_CHANGED, userSet ? 2 : 0, UTfullFrameRange);
}

bool
PRM_AnimCurve::removeKey(const UT_Frame &time)
{
    if (!isKeyAt(time))
        return false;
    saveUndo(CURVE_CHANGED, theFrameOne);
    UT_FrameRange range;
    // The range is taken while the key still exists, since it depends on the key about to be
    // removed.
    myCurve->getAffectedRange(time, range);
    // A key of the animated curve itself, not of the curves it holds.
    bool ok = myCurve->FC_Curve::removeKey(unsigned(myCurve->getNearestKeyIndex(time)));
    notifyChanged(CURVE_CHANGED, 0, range);
    return ok;
}

bool
PRM_AnimCurve::makeConstantAt(const UT_Frame &time)
{
    if (!myCurve)
        return false;
    UT_Value packed;
    {
        OwnerContext context(*this);
        // Evaluation comes before saveUndo, so a failure returns with the curve unchanged and no
        // undo entry.
        if (!myCurve->evaluate(packed, time))
            return false;
    }
    // The constant keeps the dimension and structure that the value was
    // packed with.
    FC_AnimCurve constant(*myCurve);
    // Clearing a copy keeps myCurve intact until the constant is complete and the undo state is
    // saved.
    constant.clear();
    constant.setValueAt(packed, time);
    saveUndo(CURVE_CHANGED, theFrameOne);
    *myCurve = constant;
    notifyChanged(CURVE_CHANGED, 0, UTfullFrameRange);
    return true;
}

bool
PRM_AnimCurve::isAtDefault() const
{
    if (!myCurve)
        return false;
    // A throwaway parameter with the same owners and declaration is reset to the default, so the
    // comparison uses the default as revertToDefault would produce it.
    PRM_AnimCurve temporary(getOwners(), nullptr, getDecl());
    temporary.revertToDefault();
    const FC_AnimCurve &other = *temporary.myCurve;
    // The casts select the FC_Curve comparison; interpolation types are then compared separately,
    // and both must match.
    return static_cast<const FC_Curve &>(*myCurve) == static_cast<const FC_Curve &>(other)
        && myCurve->getInterpTypes() == other.getInterpTypes();
}

bool
PRM_AnimCurve::hasExpression() const
{
    return false;
}

void
PRM_AnimCurve::revertToDefault()
{
    PRM_Owner *owner = getOwner();
    // The default is looked up under the owner's root name, or null without an owner; without a
    // declaration an empty value is used.
    resetCurve(CURVE_CHANGED,
               getDecl() ? getDecl()->getDefault().getValue(owner ? owner->getRootName() : nullptr)
                         : UT_Value());
}

bool
PRM_AnimCurve::save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
                    const char *prefix)
{
    // Having nothing to write counts as success; false is returned for a stream error.
    if (shouldSave(nullptr, force) == 0 || !myCurve)
        return true;
    UT_CharString name(prefix);
    getPath(name, root);
    stream.indent(indent) << name << ": ";
    myCurve->write(stream);
    stream << ";\n";
    return !stream.getError();
}

PRM_Base *
PRM_AnimCurve::clone(PRM_OwnerList *owners, PRM_Base *parent) const
{
    return new PRM_AnimCurve(owners, parent, *this);
}

void
PRM_AnimCurve::saveForUndo()
{
    saveUndo(CURVE_CHANGED, theFrameOne);
}

bool
PRM_AnimCurve::load(const FRD_Value &item, PRM_LoadFixups *)
{
    // The tree is read with the declared dimension, and the outcome of takeLoaded is the result.
    return takeLoaded(FCanimCurveFromTree(item, getDimension()));
}

