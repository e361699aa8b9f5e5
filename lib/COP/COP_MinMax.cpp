/*
 * Builds the processing step that merges two input images under one rule per channel, and declares
 * and registers the node type for it. One array of rule names serves both the declarations and the
 * evaluation, so a parameter is read back under the name it was declared with. Cooking fetches
 * both input steps first, then evaluates the rules and the output choice, and makes the operation
 * only when all of that has succeeded.
 */
#include "COP_MinMax.h"

#include "COP_Error.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "IM_MinMax.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"

#include <vector>

namespace {

// Each key below the first is the operator name, a dot and a parameter name. The all-null entry
// ends the table.
const UT_PopupHelpEntry theHelp[] = {
    {"minmax", "", ""},
    {"minmax.red", "",
     "Controls what value (min, max, first input, second input) to choose from for the red "
     "channel"},
    {"minmax.green", "",
     "Controls what value (min, max, first input, second input) to choose from for the green "
     "channel"},
    {"minmax.blue", "",
     "Controls what value (min, max, first input, second input) to choose from for the blue "
     "channel"},
    {"minmax.alpha", "",
     "Controls what value (min, max, first input, second input) to choose from for the alpha "
     "channel"},
    {"minmax.other", "",
     "Controls what value (min, max, first input, second input) to choose from for all other "
     "channels"},
    {nullptr, nullptr, nullptr},
};

// The rule parameters in the order the operation takes its rules.
const char *const theRuleParms[] = {"red", "green", "blue", "alpha", "other"};

// The position of an item is the integer that the parameter evaluates to and that cook() passes on
// unchanged: 0 for input A up to 3 for the maximum. Reordering the items would change the meaning
// of stored values. Each call makes a new list, so the five declarations do not share one.
PRM_NameList *
ruleMenu()
{
    auto *items = new PRM_NameList;
    items->push_back(PRM_Name("input_a", "Input A"));
    items->push_back(PRM_Name("input_b", "Input B"));
    items->push_back(PRM_Name("minimum", "Minimum"));
    items->push_back(PRM_Name("maximum", "Maximum"));
    return items;
}

} // namespace

COP_MinMax::COP_MinMax(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_MinMax::~COP_MinMax() = default;

EXEC_ProcessNode *
COP_MinMax::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *a = getInputOp(0, context, list);
    if (!a)
        return nullptr;
    EXEC_ProcessNode *b = getInputOp(1, context, list);
    if (!b)
        return nullptr;
    std::vector<int> rules;
    for (const char *parm : theRuleParms)
    {
        int rule = 0;
        if (!evalInt(parm, rule, context.getFrame()))
        {
            // Nothing has been allocated for the operation yet, so this return has nothing to
            // release.
            addError(COP_Error::PARM_VALUE);
            return nullptr;
        }
        rules.push_back(rule);
    }
    int output = 0;
    if (!evalInt("output", output, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    auto *op = new IM_MinMax;
    op->setTypes(rules);
    // The output menu lists the minimum first, so 0 asks for the smaller channel count and any
    // other value for the larger.
    op->setMaxChannels(output != 0 ? 1 : 0);
    EXEC_ProcessNode *step = addStep(list, op, {a, b});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_MinMax::define()
{
    PRM_DeclList list;
    // Runs parallel to theRuleParms: entry i labels parameter i, so both arrays and the loop's 5
    // must change together.
    const char *const labels[] = {"Red", "Green", "Blue", "Alpha", "Other"};
    for (int i = 0; i < 5; ++i)
        list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name(theRuleParms[i], labels[i]),
                             PRM_DeclDefault(3), ruleMenu(), PRM_UI_MENU));
    auto *outputs = new PRM_NameList;
    outputs->push_back(PRM_Name("minimum", "Minimum Input Channels"));
    outputs->push_back(PRM_Name("maximum", "Maximum Input Channels"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("output", "Output"), PRM_DeclDefault(1),
                         outputs, PRM_UI_MENU));
    return new OP_Operator("minmax", "MinMax", &list, theHelp, "COP_MinMax", 2, 2, 1, 1,
                           OP_Operator::FLAG_MERGE);
}

OP_Node *
COP_MinMax::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_MinMax(name, parent, op);
}

void
COP_MinMax::registerType()
{
    // Without a table nothing is registered and no creator is made.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_MinMax::create, &COP_MinMax::define, nullptr));
}
