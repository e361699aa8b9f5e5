#include "COP_Table.h"

#include "COP_ImageIn.h"
#include "COP_ImageOut.h"
#include "COP_Network.h"

#include <new>

COP_Table *COP_Table::theTable = nullptr;

namespace {

// The built-in node types in their registration order (group, add, atop,
// bitdepth, blur, ...). A type is listed here once its code exists.
const std::vector<COP_Table::Registration> theRegistrations = {
    &COP_Network::registerType,
    &COP_ImageIn::registerType,
    &COP_ImageOut::registerType,
};

} // namespace

COP_Table::~COP_Table() = default;

const std::vector<COP_Table::Registration> &
COP_Table::getRegistrations()
{
    return theRegistrations;
}

bool
COP_Table::create()
{
    destroy();
    theTable = new (std::nothrow) COP_Table;
    if (!theTable)
        return false;
    for (COP_Table::Registration r : theRegistrations)
        r();
    return true;
}

void
COP_Table::destroy()
{
    delete theTable;
    theTable = nullptr;
}
