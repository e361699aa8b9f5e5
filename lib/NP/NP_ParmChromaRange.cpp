/*
 * Builds one arc editor over up to three two-value members. createFeels reads each member's
 * current pair into a new vector, gives that vector to the member and then binds the arc to it, so
 * arc and member share one set of numbers. The members own the vectors, which fixes the order of
 * destruction.
 */
#include "NP_ParmChromaRange.h"

#include "NP_AlignedContainer.h"
#include "NP_Hierarchy.h"
#include "NP_Label.h"
#include "NP_ParmMulti.h"
#include "NP_State.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "SI_Container.h"
#include "SI_Expandable.h"
#include "SI_HSLArc.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Vector.h"
#include "UT_CharString.h"

#include <vector>

NP_ParmChromaRange::~NP_ParmChromaRange()
{
    // The arc editor is bound to the members' vectors, which the members
    // own: the children's vectors go with the children after the feels.
    delete getTopFeel();
    setTopFeel(nullptr);
    myArc = nullptr;
}

NP_Base *
NP_ParmChromaRange::findWidget(const PRM_Id &parm)
{
    // The members get no rows of their own in createFeels, so a match on one of them is answered
    // with this widget.
    if (NP_StaticList::findWidget(parm))
        return this;
    return nullptr;
}

void
NP_ParmChromaRange::setEnabled(bool on)
{
    if (UI_Feel *top = getTopFeel())
        top->setEnabled(on);
    // Enabling the whole tree comes first; the arc is then set again by its own condition. When
    // switching off, the first step is enough.
    if (on && myArc)
        myArc->setEnabled(shouldWriteKey());
}

UI_Feel *
NP_ParmChromaRange::createFeels(int column, NP_Base *owner, bool, bool)
{
    (void)owner;
    // Tested before the old feels are deleted, so a refusal leaves them in place.
    if (!dynamic_cast<PRM_List *>(getParm()))
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s\n",
                      OSreportPath(__FILE__), __LINE__, "Something is masquerading as a parm list");
        return nullptr;
    }
    delete getTopFeel();
    setTopFeel(nullptr);
    auto *level = new NP_Hierarchy(this);
    auto *expandable = new SI_Expandable();
    myArc = new SI_HSLArc(getLabelWidth(column + 1, nullptr), 0);
    UI_Feel *rowTop = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    buildUnlabelledRow(rowTop, row, aligned, true, false);
    auto *holder = new SI_Container(true, 0, new UI_LayoutHorizontal(5, 0, 0, 0, false));
    holder->addChild(myArc);
    row->addChild(holder);
    if (aligned)
    {
        addAnimateControls(aligned, true);
        aligned->setNaturalSize();
        row->addChild(aligned);
    }

    std::vector<UI_Vector *> vectors;
    for (NP_Base *child : getChildren())
    {
        // A child that is not a list of at least two readable values is skipped and leaves no gap:
        // if the second child is skipped, the third one supplies vectors[1].
        auto *multi = dynamic_cast<NP_ParmMulti *>(child);
        if (!multi)
            continue;
        std::vector<UT_Value> values;
        if (!dynamic_cast<PRM_List *>(multi->getParm()) || !multi->getValue(values) ||
            values.size() < 2)
            continue;
        multi->setVector(new UI_Vector(std::vector<float>{NP_ParmMulti::asFloat(values[0]),
                                                         NP_ParmMulti::asFloat(values[1])}));
        multi->setAnimateControls(getAnimateControls());
        // The members and their own children share the animate controls of this one row.
        for (NP_Base *grandChild : multi->getChildren())
            if (grandChild)
                grandChild->setAnimateControls(getAnimateControls());
        vectors.push_back(multi->getVector());
    }
    // Inputs without a vector are passed as null; two usable members leave the third null.
    myArc->setValues(vectors.size() > 0 ? vectors[0] : nullptr,
                     vectors.size() > 1 ? vectors[1] : nullptr,
                     vectors.size() > 2 ? vectors[2] : nullptr);

    UT_CharString label;
    getParmLabel(label);
    auto *title = new NP_Label(label.buffer());
    expandable->addChild(title);
    expandable->addChild(rowTop);
    level->addChild(expandable);
    attachHierarchy(level, expandable);
    if (getParm() && getParm()->hasFlag(PRM_Base::FLAG_EXPANDED) && getExpandedValue())
        getExpandedValue()->setInt(1);
    setTopFeel(level);
    if (getParm())
        level->setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return level;
}
