// The node overlay types and toolbar strips of overlay plug-ins that give
// a node binding text.

#include "CIV_Plugin.h"

#include "CIV_DockPlugin.h"
#include "CIV_OverlayPlugin.h"
#include "CIV_PluginObject.h"
#include "CIV_State.h"
#include "CMD_Manager.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_ChildId.h"
#include "IV_Dock.h"
#include "IV_OverlayCreator.h"
#include "OP_Node.h"
#include "OP_SetEvalContext.h"
#include "PI_PluginMgr.h"
#include "PI_PluginOverlay.h"
#include "PI_Table.h"
#include "PI_ToolbarInfo.h"

#include <algorithm>
#include <cstring>

namespace {

// Owns the overlay creators, in registration order; unregisterOverlays deletes them.
std::vector<IV_OverlayCreator *> theCreators;
// The creators whose toggle command was free, and so is theirs to remove.
std::vector<IV_OverlayCreator *> theCommandOwners;
CIV_Plugin::ToolbarMap theToolbars;
// Set by start alone: overlays registered directly through registerOverlays leave it false, and
// stop then does nothing.
bool theStarted = false;

} // namespace

uint32_t
CIV_Plugin::toolbarFlags(bool first, bool second, int side)
{
    uint32_t flags = DOCK_ChildCreator::DOCKABLE | DOCK_ChildCreator::ORIENT_CONTENTS |
                     DOCK_ChildCreator::TOGGLE | DOCK_ChildCreator::OWN_ROW;
    // The two options restrict the strip only when they differ; both or neither leave it free to
    // dock on all sides.
    if (first && !second)
        flags |= DOCK_ChildCreator::NOT_LEFT_RIGHT;
    else if (second && !first)
        flags |= DOCK_ChildCreator::NOT_TOP_BOTTOM;
    // Storing side + 1 keeps zero for "no side given". With neither option, side 2 puts 3 in the
    // top four bits and gives 0x30020281, while side -1 gives plain 0x20281.
    if (side >= 0 && side <= 3)
        flags += uint32_t(side + 1) << DOCK_ChildCreator::SIDE_SHIFT;
    return flags;
}

bool
CIV_Plugin::registerOverlays()
{
    // Starting from empty lists makes a repeated call replace the earlier registration instead of
    // adding to it.
    unregisterOverlays();
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return true;
    PI_Table::EntryList entries;
    mgr->getOverlayEntries(entries);
    // The third number of the next toolbar's placement.
    int placement = -1;
    int position = 0;
    for (const auto &entry : entries)
    {
        // Counted before the checks below, so skipped plug-ins use up a place too: if the entry at
        // place 0 is skipped, the next one still has place 1.
        const int place = position++;
        PI_PluginOverlay *record = mgr->findOverlay(entry.first.buffer());
        if (!record || !record->getInfo().text)
            continue;
        std::vector<IV_OverlayCreator::Option> options;
        for (const PI_ToolbarInfo *toolbar : record->getToolbars())
        {
            if (!toolbar || !toolbar->getName())
                continue;
            // Two toolbars of one name in the same plug-in share this entry. The later one
            // replaces the earlier, whose creator is deleted first; in a new entry that pointer is
            // null and the delete has no effect.
            Toolbar &bar = theToolbars[{toolbar->getName(), place}];
            delete bar.creator;
            bar.plugin = record;
            bar.tag = toolbar->getName();
            // The tag is stored before this because its text is passed in, and a map entry does
            // not move while others are added. The placement number runs on across plug-ins, -1,
            // -2, -3, so no two strips made here share an id.
            bar.creator = new DOCK_ChildCreator(
                toolbar->getLabel() ? toolbar->getLabel() : "", bar.tag.c_str(),
                DOCK_ChildId(IV_Dock::DOCK_TYPE, DOCK_ChildId::KIND_STRIP, placement--),
                toolbarFlags(toolbar->getFirstOption(), toolbar->getSecondOption(),
                             toolbar->getPlacement()),
                &CIV_Plugin::createToolbar);
            IV_OverlayCreator::Option option;
            option.name = toolbar->getName();
            option.first = toolbar->getPlacement();
            option.second = 10;
            options.push_back(option);
        }
        auto *creator =
            new IV_OverlayCreator(record->getLabel(), record->getName(), &CIV_Plugin::createOverlay,
                                  true, record->getInfo().value == 1, options);
        theCreators.push_back(creator);
        CMD_Manager *commands = CMD_Manager::get();
        // This must be asked before registerCommand: afterwards the name would be found in either
        // case, and ownership could not be told.
        if (commands && !commands->findCommand(nullptr, creator->getCommandName().buffer()))
            theCommandOwners.push_back(creator);
        IV_OverlayCreator::registerCommand(creator);
    }
    return true;
}

bool
CIV_Plugin::unregisterOverlays()
{
    CMD_Manager *commands = CMD_Manager::get();
    for (IV_OverlayCreator *creator : theCreators)
    {
        // The creator is deleted last, since its command name is still needed to remove the
        // command.
        IV_OverlayCreator::unregister(creator);
        // A refused command belongs to the type that took the name first.
        if (commands && std::find(theCommandOwners.begin(), theCommandOwners.end(), creator) !=
                            theCommandOwners.end())
            commands->unregisterCommand(nullptr, creator->getCommandName().buffer());
        delete creator;
    }
    theCreators.clear();
    theCommandOwners.clear();
    for (auto &entry : theToolbars)
        delete entry.second.creator;
    theToolbars.clear();
    return true;
}

bool
CIV_Plugin::start()
{
    // Stopping first takes back the toolbar commands while their creators exist; registerOverlays
    // on its own would delete the creators and leave the commands.
    stop();
    registerOverlays();
    for (const auto &entry : theToolbars)
        DOCK_ChildCreator::registerCommands(entry.second.creator);
    theStarted = true;
    return true;
}

void
CIV_Plugin::stop()
{
    if (!theStarted)
        return;
    theStarted = false;
    // The commands go before unregisterOverlays, which deletes the creators they were registered
    // with.
    for (const auto &entry : theToolbars)
        DOCK_ChildCreator::unregisterCommands(entry.second.creator);
    unregisterOverlays();
}

// The list is the live one: the next registration or stop deletes the creators in it, so callers
// should not keep the pointers.
const std::vector<IV_OverlayCreator *> &
CIV_Plugin::getOverlayCreators()
{
    return theCreators;
}

const CIV_Plugin::ToolbarMap &
CIV_Plugin::getToolbarCreators()
{
    return theToolbars;
}

IV_OverlayCreator *
CIV_Plugin::findOverlayCreator(const char *name)
{
    IV_OverlayCreator *found = nullptr;
    // There is no early exit, so a later creator of the same name wins. A null name matches
    // nothing and never reaches strcmp.
    for (IV_OverlayCreator *creator : theCreators)
        if (name && std::strcmp(creator->getName(), name) == 0)
            found = creator;
    return found;
}

DOCK_ChildCreator *
CIV_Plugin::findToolbarCreator(const char *name)
{
    DOCK_ChildCreator *found = nullptr;
    // Entries of one name are sorted by place, so with ("bar", 0) and ("bar", 4) the creator at
    // place 4 is returned.
    for (const auto &entry : theToolbars)
        if (name && entry.first.first == name)
            found = entry.second.creator;
    return found;
}

IV_Overlay *
CIV_Plugin::createOverlay(UI_Object *dock, IV_State *state, const char *name)
{
    IV_OverlayCreator *creator = findOverlayCreator(name);
    if (!creator)
        return nullptr;
    // The object is made before its overlay because the overlay's binding text comes from it.
    auto *object = new CIV_PluginObject(dock, state, creator, name);
    const char *binding = object->getNodeType();
    auto *overlay = new CIV_OverlayPlugin(state, creator, binding ? binding : "");
    overlay->setOverlayName(name);
    overlay->addChild(object);
    // Called once the object is a child of the overlay, so that its first update runs with the
    // parent in place.
    object->handleChanged();
    return overlay;
}

DOCK_Child *
CIV_Plugin::createToolbar(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    // Matched by creator and not by name, because two plug-ins may each have a toolbar of the same
    // name.
    for (const auto &entry : theToolbars)
        if (entry.second.creator == creator)
        {
            auto *strip = new CIV_DockPlugin(creator, name, dock, entry.second.plugin,
                                             entry.second.tag.c_str());
            strip->createContext();
            strip->createEvalOp();
            strip->buildControls();
            return strip;
        }
    return nullptr;
}

OP_Node *
CIV_Plugin::getTargetNode(const CIV_State *state, int *buffer)
{
    if (!state)
        return nullptr;
    for (int index : {2, 0})
        if (OP_Node *node = state->getBufferNode(index))
        {
            // Written only when a node is found; otherwise the caller's number stays as it was.
            if (buffer)
                *buffer = index;
            return node;
        }
    return nullptr;
}

OP_SetEvalContext *
CIV_Plugin::createTargetContext(const CIV_State *state)
{
    int buffer = 0;
    OP_Node *node = getTargetNode(state, &buffer);
    // A null state also gives a null node, so the state is not read in that case. The auto key is
    // that of the buffer the node came from, not of the current buffer.
    return node ? node->createSetEvalContext(state->getAutoKey(buffer)) : nullptr;
}
