// The overlay types of the viewer-overlay plug-ins: one creator, with its
// toggle command, per plug-in without a node type.

#include "IV_PluginObject.h"

#include "CMD_Manager.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_OverlayTypes.h"
#include "PI_PluginMgr.h"
#include "PI_PluginOverlay.h"
#include "PI_Table.h"

#include <algorithm>
#include <cstring>

namespace {

std::vector<IV_OverlayCreator *> &
pluginCreators()
{
    static std::vector<IV_OverlayCreator *> theCreators;
    return theCreators;
}
// The creators whose toggle command was free and so is theirs to remove.
std::vector<IV_OverlayCreator *> theCommandOwners;

} // namespace

bool
IV_PluginObject::registerOverlays()
{
    unregisterOverlays();
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return true;
    PI_Table::EntryList entries;
    mgr->getOverlayEntries(entries);
    for (const auto &entry : entries)
    {
        PI_PluginOverlay *record = mgr->findOverlay(entry.first.buffer());
        if (!record)
            continue;
        const CPI_OverlayInfo &info = record->getInfo();
        if (info.text && *info.text)
            continue;
        auto *creator = new IV_OverlayCreator(record->getLabel(), record->getName(),
                                              &IV_PluginObject::createOverlay, false,
                                              info.value == 1);
        pluginCreators().push_back(creator);
        CMD_Manager *commands = CMD_Manager::get();
        if (commands && !commands->findCommand(nullptr, creator->getCommandName().buffer()))
            theCommandOwners.push_back(creator);
        IV_OverlayCreator::registerCommand(creator);
    }
    return true;
}

void
IV_PluginObject::unregisterOverlays()
{
    CMD_Manager *commands = CMD_Manager::get();
    for (IV_OverlayCreator *creator : pluginCreators())
    {
        // A refused command belongs to the type that took the name first.
        IV_OverlayCreator::unregister(creator);
        if (commands && std::find(theCommandOwners.begin(), theCommandOwners.end(), creator) !=
                            theCommandOwners.end())
            commands->unregisterCommand(nullptr, creator->getCommandName().buffer());
        delete creator;
    }
    pluginCreators().clear();
    theCommandOwners.clear();
}

IV_OverlayCreator *
IV_PluginObject::findOverlayCreator(const char *name)
{
    IV_OverlayCreator *found = nullptr;
    for (IV_OverlayCreator *creator : pluginCreators())
        if (name && std::strcmp(creator->getName(), name) == 0)
            found = creator;
    return found;
}

const std::vector<IV_OverlayCreator *> &
IV_PluginObject::getOverlayCreators()
{
    return pluginCreators();
}

IV_Overlay *
IV_PluginObject::createOverlay(UI_Object *dock, IV_State *state, const char *name)
{
    IV_OverlayCreator *creator = findOverlayCreator(name);
    if (!creator)
        return nullptr;
    auto *object = new IV_PluginObject(dock, state, creator, name);
    return IV_OverlayTypes::makeOverlay(state, creator, name, object, true);
}
