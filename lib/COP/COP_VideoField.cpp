/*
 * Declares integer menu parameters and reads some of them back as yes or no answers. Each builder
 * goes through addMenu, and the stored value is the zero-based position of the chosen item. The
 * flag readers look a parameter up by the string its builder declared, so the node must have been
 * defined with that builder. Every reader returns false on failure and leaves its output argument
 * as it was.
 */
#include "COP_VideoField.h"

#include "COP_Node.h"
#include "IM_Context.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"

#include <initializer_list>
#include <utility>

namespace {

// Item order is part of the meaning: moving an item changes what a stored number selects. def is a
// position too, so it must be below the number of items; 1 picks the second.
void
addMenu(PRM_DeclList &list, const char *name, const char *label, int def,
        std::initializer_list<std::pair<const char *, const char *>> items)
{
    auto *menu = new PRM_NameList;
    for (const auto &item : items)
        menu->push_back(PRM_Name(item.first, item.second));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name(name, label), PRM_DeclDefault(def), menu,
                         PRM_UI_MENU));
}

// A two-item menu read as a flag: 0 false, 1 true, anything else fails.
bool
evalFlag(COP_Node &node, const char *name, const UT_Frame &frame, bool &flag)
{
    int value = 0;
    if (!node.evalInt(name, value, frame) || value < 0 || value > 1)
        return false;
    flag = value == 1;
    return true;
}

} // namespace

namespace COP_VideoField {

void
addField(PRM_DeclList &list)
{
    addMenu(list, "field", "Field", 1, {{"field_one", "Field One"}, {"field_two", "Field Two"}});
}

void
addOtherFieldFill(PRM_DeclList &list)
{
    // With four items this menu cannot be read through evalFlag, which refuses 2 and 3.
    addMenu(list, "other_field_fill", "Other Field Fill", 1,
            {{"black", "Black"},
             {"copy", "Copy From Previous"},
             {"average", "Average Above And Below"},
             {"throw_away", "Throw Away"}});
}

void
addFieldOrder(PRM_DeclList &list)
{
    addMenu(list, "field_order", "Field Order", 1,
            {{"field_one_field_two", "Field One, Field Two"},
             {"field_two_field_one", "Field Two, Field One"}});
}

void
addInputStyle(PRM_DeclList &list)
{
    addMenu(list, "input_style", "Input Style", 0,
            {{"copied", "Copied"}, {"thrown_away", "Thrown Away"}});
}

void
addPhaseShift(PRM_DeclList &list)
{
    addMenu(list, "phase_shift", "Phase Shift", 0,
            {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}, {"e", "E"}});
}

bool
getFieldOneFirst(COP_Node &node, const UT_Frame &frame, bool &first)
{
    bool secondFirst = false;
    if (!evalFlag(node, "field_order", frame, secondFirst))
        return false;
    // The menu's item 1 puts field two first, so the flag is turned round: value 0 gives first =
    // true, value 1 gives false.
    first = !secondFirst;
    return true;
}

bool
getInputStyleThrownAway(COP_Node &node, const UT_Frame &frame, bool &thrownAway)
{
    return evalFlag(node, "input_style", frame, thrownAway);
}

bool
getInputHeightEven(COP_Node &node, const IM_Context &context, bool &even)
{
    int width = 0, height = 0;
    if (!node.getInputFullSize(width, height, context, 0))
        return false;
    // The width is fetched only because the call returns both. A height of 486 gives true, 243
    // gives false.
    even = height % 2 == 0;
    return true;
}

bool
getOutputHeightEven(COP_Node &node, const IM_Context &context, bool &even)
{
    int width = 0, height = 0;
    if (!node.getFullSize(width, height, context))
        return false;
    even = height % 2 == 0;
    return true;
}

} // namespace COP_VideoField
