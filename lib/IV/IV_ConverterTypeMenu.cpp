/*
 * Keeps the process-wide list of converter type names and presents it as a menu. Items are found
 * by position in the list, and a label is looked up in the plug-in manager at each request, so it
 * follows the plug-ins loaded at that moment.
 */
#include "IV_ConverterTypeMenu.h"

#include "PI_PluginLUT.h"
#include "PI_PluginMgr.h"
#include "UT_CharString.h"

#include <vector>

namespace {

std::vector<UT_CharString> &
types()
{
    // Made on the first call, so names can be added even while other files' static objects are
    // still being constructed.
    static std::vector<UT_CharString> theTypes;
    return theTypes;
}

} // namespace

IV_ConverterTypeMenu::~IV_ConverterTypeMenu() = default;

int
IV_ConverterTypeMenu::getNumItems()
{
    return getNumConverterTypes();
}

const char *
IV_ConverterTypeMenu::getItemLabel(int index)
{
    const char *name = getItemName(index);
    const PI_PluginMgr *plugins = PI_PluginMgr::get();
    const PI_PluginLUT *lut = name && plugins ? plugins->findLUT(name) : nullptr;
    return lut ? lut->getLabel() : nullptr;
}

const char *
IV_ConverterTypeMenu::getItemName(int index)
{
    if (index < 0 || index >= getNumConverterTypes())
        return nullptr;
    // The text belongs to the list: do not keep the pointer across a call that adds or clears
    // names.
    return types()[size_t(index)].buffer();
}

void
IV_ConverterTypeMenu::addConverterType(const char *name)
{
    // A null name is stored as an empty string, and a repeated name gets an item of its own.
    types().push_back(UT_CharString(name ? name : ""));
}

void
IV_ConverterTypeMenu::clearConverterTypes()
{
    types().clear();
}

int
IV_ConverterTypeMenu::getNumConverterTypes()
{
    return int(types().size());
}
