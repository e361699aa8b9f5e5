// The overlay types of the viewer-overlay plug-ins: one creator, with its
// toggle command, per plug-in without a node type, and one dock child
// creator per toolbar of such a plug-in, listed as the type's options.

#include "IV_PluginObject.h"

#include "CMD_Manager.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_ChildId.h"
#include "IV_Dock.h"
#include "IV_DockPlugin.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_Notify.h"
#include "IV_OverlayPlugin.h"
#include "IV_State.h"
#include "PI_PluginMgr.h"
#include "PI_PluginOverlay.h"
#include "PI_Table.h"
#include "PI_ToolbarInfo.h"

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

IV_PluginObject::ToolbarMap &
toolbarMap()
{
    static IV_PluginObject::ToolbarMap theToolbars;
    return theToolbars;
}
// The place of the next toolbar among the viewer's strips, for the whole
// process: a strip's identity never names another toolbar.
int theNextToolbar = 100;

// The child flags of a toolbar: a dockable strip with its toggle command;
// the two options keep it off the left and right or off the top and
// bottom; the docking side code plus one is its default side.
uint32_t
toolbarFlags(const PI_ToolbarInfo &toolbar)
{
    uint32_t flags = DOCK_ChildCreator::DOCKABLE | DOCK_ChildCreator::ORIENT_CONTENTS |
                     DOCK_ChildCreator::TOGGLE | DOCK_ChildCreator::OWN_ROW;
    const bool first = toolbar.getFirstOption(), second = toolbar.getSecondOption();
    if (first && !second)
        flags |= DOCK_ChildCreator::NOT_LEFT_RIGHT;
    else if (second && !first)
        flags |= DOCK_ChildCreator::NOT_TOP_BOTTOM;
    flags |= uint32_t((toolbar.getPlacement() + 1) & 0xF) << DOCK_ChildCreator::SIDE_SHIFT;
    return flags;
}

// The option a toolbar gives its overlay type: the strip to open on the
// toolbar's side when the overlay goes on.
IV_OverlayCreator::Option
toolbarOption(const PI_ToolbarInfo &toolbar)
{
    IV_OverlayCreator::Option option;
    option.name = toolbar.getName();
    option.first = toolbar.getPlacement();
    option.second = IV_PluginObject::TOOLBAR_PLACE;
    return option;
}

// Makes the child creators of the plug-in's toolbars; returns the options.
std::vector<IV_OverlayCreator::Option>
makeToolbars(PI_PluginOverlay *record)
{
    std::vector<IV_OverlayCreator::Option> options;
    for (const PI_ToolbarInfo *toolbar : record->getToolbars())
    {
        if (!toolbar || !toolbar->getName())
            continue;
        options.push_back(toolbarOption(*toolbar));
        IV_PluginObject::Toolbar &entry =
            toolbarMap()[{toolbar->getName(), record->getName() ? record->getName() : ""}];
        delete entry.creator;
        entry.plugin = record;
        entry.tag = toolbar->getName();
        entry.label = toolbar->getLabel() ? toolbar->getLabel() : "";
        entry.creator = new DOCK_ChildCreator(
            entry.label.c_str(), entry.tag.c_str(),
            DOCK_ChildId(IV_Dock::DOCK_TYPE, DOCK_ChildId::KIND_STRIP, theNextToolbar++),
            toolbarFlags(*toolbar), &IV_DockPlugin::create);
    }
    return options;
}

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
                                              info.value == 1, makeToolbars(record));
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
    for (auto &entry : toolbarMap())
        delete entry.second.creator;
    toolbarMap().clear();
}

DOCK_ChildCreator *
IV_PluginObject::findToolbarCreator(const char *tag)
{
    DOCK_ChildCreator *found = nullptr;
    for (const auto &entry : toolbarMap())
        if (tag && entry.first.first == tag)
            found = entry.second.creator;
    return found;
}

const IV_PluginObject::ToolbarMap &
IV_PluginObject::getToolbars()
{
    return toolbarMap();
}

DOCK_ChildCreator *
IV_PluginObject::optionCreator(const char *tag, const char *typeName)
{
    if (!tag)
        return nullptr;
    auto it = toolbarMap().find({tag, typeName ? typeName : ""});
    if (it != toolbarMap().end())
        return it->second.creator;
    return DOCK_ChildCreator::findByTag(tag);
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
    auto *overlay = new IV_OverlayPlugin(state, creator);
    auto *object = new IV_PluginObject(dock, state, creator, name);
    overlay->setOverlayName(name);
    overlay->addChild(object);
    // The object hears of the source as every listener of the viewer does,
    // and tells the plug-in at once.
    if (state)
        state->notify(IV_Notify::NEW_SOURCE, state->getCurrentBuffer());
    else
        object->handleChanged();
    return overlay;
}
