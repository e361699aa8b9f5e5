/*
 * Implements a parameter whose curve maps a time to a frame and is held as an FC_SampleRemap. The
 * inherited myCurve stores it, and getRemap() recovers the type by a cast that gives null for a
 * plain curve. The copy constructor, revertToDefault() and load() therefore put a remap there
 * themselves.
 */
#include "PRM_SampleRemap.h"

#include "FC_SampleRemap.h"
#include "OS_Stream.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

namespace {
const UT_Frame theFrameOne(1.0f);
}

PRM_SampleRemap::PRM_SampleRemap(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl)
    : PRM_Parm(owners, parent, decl)
{
}

PRM_SampleRemap::PRM_SampleRemap(PRM_OwnerList *owners, PRM_Base *parent,
                                 const PRM_SampleRemap &source)
    : PRM_Parm(owners, parent, source)
{
    // The value parameter's copy is a plain curve; keep the remap.
    delete myCurve;
    // A source without a remap leaves the copy with no curve.
    const FC_SampleRemap *remap = source.getRemap();
    myCurve = remap ? new FC_SampleRemap(*remap) : nullptr;
}

PRM_SampleRemap::~PRM_SampleRemap() = default;

FC_SampleRemap *
PRM_SampleRemap::getRemap() const
{
    return dynamic_cast<FC_SampleRemap *>(myCurve);
}

bool
PRM_SampleRemap::getFrameRange(UT_FrameRange &out) const
{
    const FC_SampleRemap *remap = getRemap();
    return remap && remap->getFrameRange(out);
}

bool
PRM_SampleRemap::evalFrame(const UT_Frame &time, UT_Frame &out) const
{
    UT_Value value;
    // On failure out keeps its former value.
    if (!getValue(value, time))
        return false;
    out = UT_Frame(value.getFloat());
    return true;
}

bool
PRM_SampleRemap::setFrameRange(const UT_FrameRange &range, bool notify)
{
    // A remap reset to the same range serves for comparison, so an unchanged range returns false
    // with no undo step and no notification.
    FC_SampleRemap identity;
    identity.reset(range);
    FC_SampleRemap *remap = getRemap();
    if (!remap || *remap == identity)
        return false;
    saveUndo(VALUE_CHANGED, theFrameOne);
    bool ok = remap->reset(range);
    if (ok && notify)
        setFlag(FLAG_USER_SET, true);
    // The notification goes out either way; notify only decides the user-set flag and the detail
    // value.
    notifyChanged(VALUE_CHANGED, notify ? 2 : 0, UTfullFrameRange);
    markSetDuringLoad();
    return ok;
}

bool
PRM_SampleRemap::isUserSet() const
{
    return hasFlag(FLAG_USER_SET);
}

unsigned
PRM_SampleRemap::shouldSave(const PRM_Base *, bool) const
{
    // The remap asks to be saved even when it is at its default.
    return 1;
}

bool
PRM_SampleRemap::isAtDefault() const
{
    if (!myCurve)
        return false;
    PRM_SampleRemap temporary(getOwners(), nullptr, getDecl());
    temporary.revertToDefault();
    // The casts select the comparison of plain curves.
    return static_cast<const FC_Curve &>(*myCurve)
        == static_cast<const FC_Curve &>(*temporary.myCurve);
}

bool
PRM_SampleRemap::isAnimated() const
{
    // False whatever keys the remap holds.
    return false;
}

bool
PRM_SampleRemap::hasExpression() const
{
    return false;
}

void
PRM_SampleRemap::revertToDefault()
{
    UT_Value value = getDefaultValue();
    bool hadCurve = myCurve != nullptr;
    if (hadCurve)
        saveUndo(VALUE_CHANGED, theFrameOne);
    clearUserSet();
    delete myCurve;
    // A plain curve here would make getRemap() give null from then on.
    myCurve = new FC_SampleRemap;
    if (value.getType() != UT_Value::UNDEFINED)
        setValue(value, theFrameOne, false, false);
    if (hadCurve)
        notifyChanged(VALUE_CHANGED, 0, UTfullFrameRange);
}

bool
PRM_SampleRemap::save(int indent, OS_Stream &stream, const PRM_Base *root, bool,
                      const char *prefix)
{
    // Neither force nor the default state is consulted: a curve is enough to be written, and
    // without one there is nothing to write, which counts as success.
    if (!myCurve)
        return true;
    UT_CharString name(prefix);
    getPath(name, root);
    stream.indent(indent) << name;
    writeFlags(stream);
    stream << ": ";
    myCurve->write(stream);
    stream << ";\n";
    return !stream.getError();
}

PRM_Base *
PRM_SampleRemap::clone(PRM_OwnerList *owners, PRM_Base *parent) const
{
    PRM_SampleRemap *copy = new PRM_SampleRemap(owners, parent, getDecl());
    if (const FC_SampleRemap *remap = getRemap())
        copy->myCurve = new FC_SampleRemap(*remap);
    return copy;
}

bool
PRM_SampleRemap::load(const FRD_Value &item, PRM_LoadFixups *fixups)
{
    // The inherited load makes a plain curve when there is none, but assigns into an existing one,
    // so creating the remap first keeps its type.
    if (!myCurve)
        myCurve = new FC_SampleRemap;
    return PRM_Parm::load(item, fixups);
}
