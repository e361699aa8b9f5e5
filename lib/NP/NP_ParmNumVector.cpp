/*
 * Shows a list through the inherited layout, and any other parameter through an owned matrix
 * widget. Once that widget exists, updates, flags and the error state are passed to it. Its feel
 * doubles as this widget's top feel, so the pointer is cleared before the base class could delete
 * it a second time.
 */
#include "NP_ParmNumVector.h"

#include "NP_ParmMatrix.h"
#include "PRM_Decl.h"
#include "PRM_List.h"

NP_ParmNumVector::~NP_ParmNumVector()
{
    // The fields' feels are this widget's top feel: they go with them.
    if (myFields && getTopFeel())
        setTopFeel(nullptr);
    delete myFields;
}

UI_Feel *
NP_ParmNumVector::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    if (dynamic_cast<PRM_List *>(getParm()))
        return NP_ParmMulti::createFeels(column, owner, flat, noAligned);
    // A vector-valued parameter: its components side by side in one row.
    const int count = getDecl() ? getDecl()->getCount() : 0;
    // A count of 3 wraps after three fields, giving one row; without a count 1 is passed, since 0
    // would select square-root wrapping.
    if (!myFields)
        myFields = new NP_ParmMatrix(getNode(), getParm(), getState(), count > 0 ? count : 1);
    setTopFeel(nullptr);
    UI_Feel *top = myFields->createFeels(column, owner, flat, noAligned);
    setTopFeel(top);
    return top;
}

void
NP_ParmNumVector::update(const OP_Notify *note)
{
    if (myFields)
        myFields->update(note);
    else
        NP_ParmMulti::update(note);
}

void
NP_ParmNumVector::showFlags(const OP_NotifyParmFlag &note)
{
    if (myFields)
        myFields->showFlags(note);
    else
        NP_ParmMulti::showFlags(note);
}

bool
NP_ParmNumVector::isInError() const
{
    return myFields ? myFields->isInError() : NP_ParmMulti::isInError();
}
