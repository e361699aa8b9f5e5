/*
 * Fills a menu group with the operator behind each type name that COP_Table returns, or leaves it
 * as it was when there is no table.
 */
#include "COPUI_NodeMenuAllList.h"

#include "COP_Table.h"
#include "OP_Creator.h"

COPUI_NodeMenuAllList::COPUI_NodeMenuAllList(const char *name)
    : COPUI_NodeMenuOperatorList(name)
{
}

COPUI_NodeMenuAllList::~COPUI_NodeMenuAllList() = default;

void
COPUI_NodeMenuAllList::fill()
{
    COP_Table *table = COP_Table::get();
    if (!table)
        return;
    for (const UT_CharString &name : table->getTypeNames())
    {
        OP_Creator *creator = table->find(name.buffer());
        // Names without a creator or operator are passed over, so no null pointer enters the list.
        if (creator && creator->getOperator())
            addOperator(creator->getOperator());
    }
}
