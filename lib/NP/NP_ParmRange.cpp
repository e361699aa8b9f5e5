/*
 * Builds a two-ended slider with a number field at each end for a two-member list parameter.
 * createFeels fills a vector with the members' values, takes the interval from the first member's
 * declaration, prepares the two fields, and places everything in a row with the animation
 * controls. The slider works on that vector, so it must be set before the slider is made.
 */
#include "NP_ParmRange.h"

#include "NP_AlignedContainer.h"
#include "OS_Printf.h"
#include "PRM_Decl.h"
#include "PRM_DeclRange.h"
#include "PRM_List.h"
#include "SI_Range.h"
#include "SI_TextEditField.h"
#include "UI_Container.h"
#include "UI_TextEdit.h"
#include "UI_Vector.h"
#include "UT_CharString.h"

#include <string>
#include <vector>

namespace {

// For an integer range a fractional end is cut toward zero, so 2.9 becomes 2.0; otherwise the end
// keeps its fraction.
float
rangeEnd(const UT_Value &value, bool asInt)
{
    if (asInt)
        return float(value.getType() == UT_Value::INT ? value.getInt() : int(value.getFloat()));
    return value.getType() == UT_Value::INT ? float(value.getInt()) : value.getFloat();
}

} // namespace

NP_ParmRange::~NP_ParmRange() = default;

LO_Look *
NP_ParmRange::getRangeLook()
{
    return nullptr;
}

UI_Feel *
NP_ParmRange::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    // The cast comes before the old feels are deleted, so a parameter that is no list leaves them
    // standing.
    auto *list = dynamic_cast<PRM_List *>(getParm());
    if (!list)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s\n",
                      OSreportPath(__FILE__), __LINE__, "Something is masquerading as a parm list");
        return nullptr;
    }
    // Clearing the pointer after the delete keeps the early return for a missing row from leaving
    // a dangling top feel.
    delete getTopFeel();
    setTopFeel(nullptr);
    const int n = getNumMembers();
    std::vector<UT_Value> values;
    if (getValue(values))
    {
        std::vector<float> floats;
        for (const UT_Value &v : values)
            floats.push_back(asFloat(v));
        setVector(new UI_Vector(floats));
    }
    else
    {
        // When the values can't be read, the vector still gets one entry per member.
        setVector(new UI_Vector(n, false));
    }
    // One member that can be animated is enough for the whole row.
    bool animatable = false;
    for (int i = 0; i < n; ++i)
        if (getMember(i) && getMember(i)->getDecl() &&
            (getMember(i)->getDecl()->getFlags() & PRM_FLAG_ANIMATE))
            animatable = true;
    // These limits are reset on every build, so a range from an earlier build doesn't linger when
    // the first member declares none.
    myLow = 0.0f;
    myHigh = 100.0f;
    const PRM_Decl *first = getMember(0) ? getMember(0)->getDecl() : nullptr;
    if (first && first->getRange())
    {
        const bool asInt = getDecl() && getDecl()->getBaseType() == PRM_TYPE_INT;
        myLow = rangeEnd(first->getRange()->getMin(), asInt);
        myHigh = rangeEnd(first->getRange()->getMax(), asInt);
    }
    auto *range = new SI_Range(getVector(), getRangeLook(), myLow, myHigh);
    UT_CharString label;
    getParmLabel(label);
    // Each field is named by the range and its member ("Range begin") and
    // takes what its member holds: whole numbers for an integer range.
    SI_TextEditField *fields[2] = {range->getLowField(), range->getHighField()};
    for (int i = 0; i < 2; ++i)
    {
        UI_TextEdit *edit = fields[i] ? fields[i]->getTextEdit() : nullptr;
        if (!edit)
            continue;
        // Empty parts are left out: without a label the field is named by its member alone, with
        // no leading space.
        std::string name = label.buffer() ? label.buffer() : "";
        const PRM_Decl *member = getMember(i) ? getMember(i)->getDecl() : nullptr;
        if (member && member->getName().length())
            name += std::string(name.empty() ? "" : " ") + member->getName().buffer();
        edit->setFieldName(name.c_str());
        // Either the member's own type or the list's type being integer is enough.
        if ((member && member->getBaseType() == PRM_TYPE_INT) ||
            (getDecl() && getDecl()->getBaseType() == PRM_TYPE_INT))
            edit->setInputType(3);
    }
    UI_Feel *top = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    buildRow(top, row, aligned, label.buffer(), column, owner, flat, noAligned);
    if (!row)
    {
        // The slider has not been added to a container yet, so it must be deleted here.
        delete range;
        return nullptr;
    }
    setHelp(range);
    // The row takes the width of the panel, and the slider's track between
    // the two fields takes what the fields and the key column leave.
    row->setStretchHorizontal(true);
    range->setStretchHorizontal(true);
    row->addChild(range);
    if (aligned)
    {
        addAnimateControls(aligned, animatable);
        // The size is set after the animation controls are added, so that they count in it.
        aligned->setNaturalSize();
        row->addChild(aligned);
    }
    setTopFeel(top);
    if (getParm())
        top->setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return top;
}
