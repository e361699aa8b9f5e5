/*
 * Implements a parameter that consists of a text and has no curve. setText() changes the text and
 * announces it, whereas revertToDefault() takes it from the declaration without a notification.
 * The queries give fixed answers, and saving and loading succeed without touching the text.
 */
#include "PRM_PlaceHolder.h"

#include "PRM_Decl.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

PRM_PlaceHolder::PRM_PlaceHolder(PRM_OwnerList *owners, PRM_Base *parent,
                                 const PRM_Decl *decl)
    : PRM_Base(owners, parent, decl)
{
}

PRM_PlaceHolder::PRM_PlaceHolder(PRM_OwnerList *owners, PRM_Base *parent,
                                 const PRM_PlaceHolder &source)
    : PRM_Base(owners, parent, source), myText(source.myText)
{
}

PRM_PlaceHolder::~PRM_PlaceHolder() = default;

void
PRM_PlaceHolder::setText(const char *text)
{
    myText = text;
    notifyChanged(VALUE_CHANGED, 0, UTfullFrameRange);
}

void
PRM_PlaceHolder::setText(const UT_CharString &text)
{
    myText = text;
    notifyChanged(VALUE_CHANGED, 0, UTfullFrameRange);
}

bool
PRM_PlaceHolder::isAtDefault() const
{
    return true;
}

bool
PRM_PlaceHolder::isAnimated() const
{
    return false;
}

bool
PRM_PlaceHolder::hasExpression() const
{
    return false;
}

void
PRM_PlaceHolder::revertToDefault()
{
    if (!getDecl())
        return;
    PRM_Owner *owner = getOwner();
    // The default is looked up under the owner's root name, or null without an owner; one that is
    // not a string leaves the text as it was.
    UT_Value value = getDecl()->getDefault().getValue(owner ? owner->getRootName() : nullptr);
    if (value.getType() == UT_Value::STRING)
        myText = value.getString();
}

bool
PRM_PlaceHolder::save(int, OS_Stream &, const PRM_Base *, bool, const char *)
{
    // True means that no write failed, not that something was written.
    return true;
}

PRM_Base *
PRM_PlaceHolder::clone(PRM_OwnerList *owners, PRM_Base *parent) const
{
    return new PRM_PlaceHolder(owners, parent, *this);
}

bool
PRM_PlaceHolder::load(const FRD_Value &, PRM_LoadFixups *)
{
    // The item's content is ignored, but the parameter still counts as set by the load.
    markSetDuringLoad();
    return true;
}
