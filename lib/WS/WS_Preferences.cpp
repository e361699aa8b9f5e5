/*
 * Declares the worksheet's preference items and keeps their current values in plain fields, so
 * that drawing and hit testing need no lookup by name. start() builds the template and the one
 * instance; the constructor reads the group at once, and prefChanged() reads it again later. Code
 * that calculates with the sizes makes a Sizes object, which takes a snapshot of the fields with
 * the divisors kept positive.
 */
#include "WS_Preferences.h"

#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PRM_DeclRange.h"

namespace {

// The parent path given to the constructor joined with the group name in makeTemplate(); the three
// have to agree or prefChanged() finds no group.
const char *const theGroupPath = "User Interface/Worksheet";

// Every item is plain in the editor; its help text is its label.
PREF_Template
sizeItem(const char *name, int def, int lo, int hi, const char *help)
{
    return PREF_Template(name, help, PREF_Template::INT, PRM_DeclDefault(def),
                         PRM_DeclRange(UT_Value(lo), UT_Value(hi), true, false),
                         PREF_Template::FLAGS_NONE);
}

PREF_Template
toggleItem(const char *name, bool def, const char *help)
{
    return PREF_Template(name, help, PREF_Template::TOGGLE, PRM_DeclDefault(def),
                         PRM_DeclRange(), PREF_Template::FLAGS_NONE);
}

PREF_Template
makeTemplate()
{
    // The item names are the keys prefChanged() reads by. A name changed here alone makes that
    // read fail, and the field silently takes its fallback.
    PREF_Template::List items;
    items.push_back(sizeItem("Grid Horizontal Size", 10, 1, 200,
                             "Horizontal size (in pixels) of the grid nodes are snapped to "
                             "in the worksheet"));
    items.push_back(sizeItem("Grid Vertical Size", 10, 1, 200,
                             "Vertical size (in pixels) of the grid nodes are snapped to in "
                             "the worksheet"));
    items.push_back(toggleItem("Icon Node Menu", true, "Node menu has icons or is just text"));
    items.push_back(sizeItem("Input Horizontal Size", 16, 10, 200,
                             "Horizontal size (in pixels) of a node input in the worksheet"));
    items.push_back(sizeItem("Input Vertical Size", 16, 5, 200,
                             "Vertical size (in pixels) of a node input in the worksheet"));
    items.push_back(sizeItem("Node Horizontal Size", 80, 10, 200,
                             "Horizontal size (in pixels) of a node in the worksheet"));
    items.push_back(sizeItem("Node Vertical Size", 22, 5, 200,
                             "Vertical size (in pixels) of a node in the worksheet"));
    items.push_back(toggleItem("Straight Lines", false,
                               "Straight or diagonal lines between nodes"));
    return PREF_Template("Worksheet", "Worksheet Interface Settings", PREF_Template::GROUP,
                         items, PREF_Template::FLAGS_NONE);
}

void
readInt(const PREF_Group *group, const char *name, int &field, int fallback)
{
    // The fallback is written after the failed read, so it also replaces whatever the field held
    // before.
    if (!group->getInt(name, field))
        field = fallback;
}

void
readBool(const PREF_Group *group, const char *name, bool &field, bool fallback)
{
    if (!group->getBool(name, field))
        field = fallback;
}

} // namespace

bool
WS_Preferences::start()
{
    // Built on the first call and kept for the life of the program, so later calls use the same
    // template.
    static const PREF_Template theTemplate = makeTemplate();
    return startOnce([&] { return new WS_Preferences(theTemplate); });
}

WS_Preferences::WS_Preferences(const PREF_Template &groupTemplate)
    : PREF_Singleton(groupTemplate, "User Interface")
{
    // Without this the fields would keep their initial values until the first change of the group.
    prefChanged();
}

WS_Preferences::~WS_Preferences() = default;

WS_Preferences::Sizes::Sizes()
{
    // With no instance the member initialisers stand, for instance 80 x 22 for a node.
    if (const WS_Preferences *p = get())
    {
        // Node and grid sizes are divisors in the canvas conversions, so a stored 0 or negative
        // value becomes 1 here.
        nodeW = p->myNodeHorizontalSize > 0 ? p->myNodeHorizontalSize : 1;
        nodeH = p->myNodeVerticalSize > 0 ? p->myNodeVerticalSize : 1;
        gridW = p->myGridHorizontalSize > 0 ? p->myGridHorizontalSize : 1;
        gridH = p->myGridVerticalSize > 0 ? p->myGridVerticalSize : 1;
        inputW = p->myInputHorizontalSize;
        inputH = p->myInputVerticalSize;
        straightLines = p->myStraightLines;
    }
}

// The fallbacks of the node height (20) and of the straight lines (true)
// differ from the declared defaults; the group is made with the defaults,
// so they are only seen when an item does not read.
void
WS_Preferences::prefChanged()
{
    // The group is looked up on every call and no pointer to it is kept between calls.
    PREF_Manager *mgr = PREF_Manager::get();
    const PREF_Group *group = mgr ? mgr->findGroup(theGroupPath) : nullptr;
    if (!group)
        return;
    readInt(group, "Node Horizontal Size", myNodeHorizontalSize, 80);
    readInt(group, "Node Vertical Size", myNodeVerticalSize, 20);
    readInt(group, "Grid Horizontal Size", myGridHorizontalSize, 10);
    readInt(group, "Grid Vertical Size", myGridVerticalSize, 10);
    readInt(group, "Input Horizontal Size", myInputHorizontalSize, 16);
    readInt(group, "Input Vertical Size", myInputVerticalSize, 16);
    readBool(group, "Icon Node Menu", myIconNodeMenu, true);
    readBool(group, "Straight Lines", myStraightLines, true);
}
