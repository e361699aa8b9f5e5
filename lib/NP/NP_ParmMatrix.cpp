/*
 * Edits an int or float vector parameter as a grid of number fields over one UI_Vector. readValues
 * carries the parameter's value at the current frame into the vector, and vectorChanged carries an
 * edit back as a posted action once NP_WriteRule has allowed it and picked its sub-type.
 * createFeels makes the vector, the fields and the level anew and ends with a first read; update
 * reads again at each notice. The fields are bound to the vector's elements, so they have to be
 * deleted before it.
 */
#include "NP_ParmMatrix.h"

#include "NP_AlignedContainer.h"
#include "NP_Hierarchy.h"
#include "NP_Label.h"
#include "NP_State.h"
#include "NP_WriteRule.h"
#include "OP_Action.h"
#include "OP_ActionParmSet.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_Parm.h"
#include "SI_Container.h"
#include "SI_Expandable.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_TextEdit.h"
#include "UI_Vector.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_Frame.h"

#include <cmath>
#include <vector>

NP_ParmMatrix::NP_ParmMatrix(OP_Node *node, PRM_Base *parm, NP_State *state, int perRow)
    : NP_Expandable(node, parm, state), myPerRow(perRow)
{
}

NP_ParmMatrix::~NP_ParmMatrix()
{
    // The fields are bound to the vector's elements: they go first.
    delete getTopFeel();
    setTopFeel(nullptr);
    deleteVector();
}

// The interest is taken back before the delete, so the vector holds no link to this widget when it
// goes. Without a vector nothing happens, which lets createFeels call this on a first build too.
void
NP_ParmMatrix::deleteVector()
{
    if (!myVector)
        return;
    myVector->removeInterest(this);
    delete myVector;
    myVector = nullptr;
}

int
NP_ParmMatrix::fieldsPerRow(int count)
{
    // The square root rounded to the nearest whole number: 9 gives 3, 16 gives 4, and 12 gives 3
    // (3.46 + 0.5 = 3.96, floored), so a count that is no square still gets a row length. A count
    // of zero or less gives 0.
    return count > 0 ? int(std::floor(std::sqrt(double(count)) + 0.5)) : 0;
}

UI_Feel *
NP_ParmMatrix::createFeels(int column, NP_Base *owner, bool, bool)
{
    (void)column;
    (void)owner;
    const PRM_Decl *decl = getDecl();
    if (!decl)
        return nullptr;
    const int type = decl->getBaseType();
    // Tested before anything is deleted, so a refused type leaves an earlier tree and its vector
    // standing.
    if (type != PRM_TYPE_INT_VECTOR && type != PRM_TYPE_FLOAT_VECTOR)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s",
                      OSreportPath(__FILE__), __LINE__,
                      "Matrix must be a float or int vector\n");
        return nullptr;
    }
    const bool ints = type == PRM_TYPE_INT_VECTOR;
    const int n = decl->getCount() > 0 ? decl->getCount() : 0;
    // The same order as in the destructor: the bound fields first, then the vector.
    delete getTopFeel();
    setTopFeel(nullptr);
    deleteVector();
    myVector = new UI_Vector(n, ints);
    // A positive row length from the constructor wins; otherwise it comes from the count, so 9
    // elements make rows of 3.
    myWrap = myPerRow > 0 ? myPerRow : fieldsPerRow(n);

    auto *grid =
        new SI_Container(true, SI_Looks::COMPLEX_WIDGET, new UI_LayoutHorizontal(0, 0, 1, myWrap, false));
    for (int i = 0; i < n; ++i)
    {
        auto *field = new UI_TextEdit(ints ? 3 : 2, false, 1, SI_Looks::lookOf(SI_Looks::VALUE_FIELD), 0, 0);
        field->setValue(myVector->getElement(i));
        grid->addChild(field);
    }
    myVector->addInterest(this, static_cast<UI_EventMethod>(&NP_ParmMatrix::vectorChanged));

    auto *level = new NP_Hierarchy(this);
    auto *expandable = new SI_Expandable();
    UT_CharString label;
    getParmLabel(label);
    expandable->addChild(new NP_Label(label.buffer()));
    auto *row = new SI_Container(true, 0, new UI_LayoutHorizontal(5, 0, 0, 0, false));
    row->addChild(grid);
    auto *aligned = new NP_AlignedContainer(getState() ? getState()->getAlignValue() : nullptr);
    addAnimateControls(aligned, false);
    aligned->setNaturalSize();
    row->addChild(aligned);
    expandable->addChild(row);
    level->addChild(expandable);
    attachHierarchy(level, expandable);
    // The flag only opens the level; when it is clear, the expanded value stays as it was.
    if (getParm() && getParm()->hasFlag(PRM_Base::FLAG_EXPANDED) && getExpandedValue())
        getExpandedValue()->setInt(1);
    setTopFeel(level);
    if (getParm())
        level->setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    // Comes last because readValues may call refresh, which then finds the finished level as the
    // top feel. Until this read the vector holds nothing of the parameter.
    readValues();
    return level;
}

void
NP_ParmMatrix::update(const OP_Notify *note)
{
    NP_Expandable::update(note);
    readValues();
}

// Evaluates the parameter and rewrites the vector only when an element differs. With force the
// vector is set and the notice sent even if the numbers agree, which vectorChanged uses to bring
// back the stored value after a refused edit.
void
NP_ParmMatrix::readValues(bool force)
{
    auto *parm = dynamic_cast<PRM_Parm *>(getParm());
    if (!parm)
        return;
    UT_Value value;
    UT_ErrorList errors;
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    // Errors of this evaluation are gathered in the local list, to be judged below. The list must
    // be popped before it goes out of scope, and so before any return.
    if (mgr)
        mgr->pushErrorList(&errors);
    const bool ok = parm->evaluate(value, currentTime());
    if (mgr)
        mgr->popErrorList();
    // Above a warning: abort or fatal.
    const bool error = errors.getSeverity() > 2;
    // The widget is refreshed only when the error state flips, not at every failing read. myError
    // is set first, so that the refresh works with the new state.
    if (error != myError)
    {
        myError = error;
        refresh();
    }
    // This return comes after the error state is handled: a failed evaluation can still change
    // that state, while the fields keep their last numbers.
    if (!ok || !myVector || (value.getType() != UT_Value::FLOATVEC && value.getType() != UT_Value::INTVEC))
        return;
    // Only the elements that both sides have are compared.
    const int n = std::min(myVector->getSize(), value.getVectorSize());
    bool differs = force;
    for (int i = 0; i < n && !differs; ++i)
    {
        // The comparison is made in the vector's own type: a stored 2.7 becomes 2 for an int
        // vector, so a field holding 2 counts as equal and is not rewritten.
        if (myVector->isIntVector())
            differs = myVector->getElement(i)->getInt() !=
                      (value.getType() == UT_Value::INTVEC ? value.getIntElement(i)
                                                           : int(value.getFloatElement(i)));
        else
            differs = myVector->getElement(i)->getFloat() !=
                      (value.getType() == UT_Value::FLOATVEC ? value.getFloatElement(i)
                                                             : float(value.getIntElement(i)));
    }
    if (!differs)
        return;
    if (myVector->isIntVector())
    {
        std::vector<int> ints;
        // The whole vector is filled, with 0 past the end of the value: for 9 fields and a value
        // of 4 elements, indices 4 to 8 become 0.
        for (int i = 0; i < myVector->getSize(); ++i)
            ints.push_back(i >= n ? 0
                           : value.getType() == UT_Value::INTVEC ? value.getIntElement(i)
                                                                  : int(value.getFloatElement(i)));
        myVector->setIntVector(ints);
    }
    else
    {
        std::vector<float> floats;
        for (int i = 0; i < myVector->getSize(); ++i)
            floats.push_back(i >= n ? 0.0f
                             : value.getType() == UT_Value::FLOATVEC
                                 ? value.getFloatElement(i)
                                 : float(value.getIntElement(i)));
        myVector->setFloatVector(floats);
    }
    myVector->changed(this, UI_VALUE_CHANGED);
}

// An edit of a single field sends the whole vector, as one action, in the vector's own element
// type.
void
NP_ParmMatrix::vectorChanged(UI_Event *event)
{
    // Notices for other reasons than a changed value are not edits and post nothing.
    if (!event || event->getReason() != UI_VALUE_CHANGED || !myVector)
        return;
    const int n = myVector->getSize();
    UT_Value value;
    if (myVector->isIntVector())
    {
        std::vector<int> ints;
        for (int i = 0; i < n; ++i)
            ints.push_back(myVector->getElement(i)->getInt());
        value = UT_Value(n, ints.data());
    }
    else
    {
        std::vector<float> floats;
        for (int i = 0; i < n; ++i)
            floats.push_back(myVector->getElement(i)->getFloat());
        value = UT_Value(n, floats.data());
    }
    auto *parm = dynamic_cast<PRM_Parm *>(getParm());
    if (!parm)
        return;
    // Taken once, so that the write rule and the posted action speak of the same frame.
    const UT_Frame now = currentTime();
    int subType = 0;
    if (!NP_WriteRule::subType(getState(), *parm, now, subType))
    {
        // Refused: the fields show the stored value again.
        readValues(true);
        return;
    }
    // The sub-type is the one the rule filled in; this line is reached only when the rule allowed
    // the write.
    post(new OP_ActionParmSet(getAddress(), subType, getParmId(), now, value, true));
}
