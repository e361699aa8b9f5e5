/*
 * Keeps a group's node types as a vector of operator pointers and answers the item queries from
 * it. Subclasses append to it, and getItemOperator() holds the range check that the label and
 * command lookups rely on. The pointers are borrowed, so clear() only forgets them.
 */
#include "COPUI_NodeMenuOperatorList.h"

#include "COP_Table.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OS_Printf.h"

#include <algorithm>
#include <strings.h>

COPUI_NodeMenuOperatorList::COPUI_NodeMenuOperatorList(const char *name)
    : COPUI_NodeMenuGroupList(name)
{
}

COPUI_NodeMenuOperatorList::~COPUI_NodeMenuOperatorList() = default;

void
COPUI_NodeMenuOperatorList::clear()
{
    myOperators.clear();
}

void
COPUI_NodeMenuOperatorList::sort()
{
    // Ignoring case puts "blur" before "Color", which a plain byte comparison would reverse. Types
    // with equal labels stay in the order they were added.
    std::stable_sort(myOperators.begin(), myOperators.end(),
                     [](const OP_Operator *a, const OP_Operator *b) {
                         const char *la = a->getLabel().buffer();
                         const char *lb = b->getLabel().buffer();
                         return strcasecmp(la ? la : "", lb ? lb : "") < 0;
                     });
}

const char *
COPUI_NodeMenuOperatorList::getItemLabel(int index) const
{
    OP_Operator *op = getItemOperator(index);
    if (!op)
        return nullptr;
    const char *label = op->getLabel().buffer();
    // An empty text stands for a missing label, so null is left to mean that there is no such
    // item.
    return label ? label : "";
}

OP_Operator *
COPUI_NodeMenuOperatorList::getItemOperator(int index) const
{
    if (index < 0 || index >= int(myOperators.size()))
        return nullptr;
    return myOperators[index];
}

CMD_Command *
COPUI_NodeMenuOperatorList::getItemCommand(int index) const
{
    OP_Operator *op = getItemOperator(index);
    return op ? op->getCreateCommand() : nullptr;
}

void
COPUI_NodeMenuOperatorList::addOperatorByName(const char *typeName)
{
    COP_Table *table = COP_Table::get();
    OP_Creator *creator = table && typeName ? table->find(typeName) : nullptr;
    OP_Operator *op = creator ? creator->getOperator() : nullptr;
    if (!op)
    {
        OSprintf("CREATOR NOT AVAILABLE FOR '%s'\n", typeName ? typeName : "");
        return;
    }
    // Duplicates are not checked for: a type named twice is listed twice.
    myOperators.push_back(op);
}
