/*
 * Builds the two trees of default hot keys, one for commands bound to a kind of view and one for
 * those that hold everywhere, as preference templates. Small helpers make the leaves and the
 * groups, so a tree reads as a nested table of command name, stroke and, where it differs, the
 * name shown to the user. Each tree is made by one function and kept in a static object, to which
 * the public getters return a constant reference. A new default is a new line in one of the
 * tables.
 */
#include "UI_DefaultHotKeys.h"

#include "PREF_Template.h"
#include "PRM_DeclRange.h"
#include "UT_CharString.h"

namespace {

// Presentation flags: a hot-key value, a group with nothing special.
const int theHotKeyFlag = 4;
const int theGroupFlag = PREF_Template::FLAGS_NONE;

// A binding of the command name to a stroke; the label names the command
// as the preference editor shows it.
PREF_Template
key(const char *name, const char *stroke, const char *shown = nullptr)
{
    // The label is built from the shown name, the template's name stays the command's. key("Undo",
    // "C-z") gives the label "Hot Key for command 'Undo'", while key("View Normal Image", "-c",
    // "View RGB") keeps the name "View Normal Image" and is labelled "Hot Key for command 'View
    // RGB'".
    UT_CharString label("Hot Key for command '");
    label.append(shown ? shown : name);
    label.append("'");
    // The stroke is the default of a string preference. In these tables it is written as modifier
    // letters, a dash and the key; the dash stays when there is no modifier, as in "-F1".
    return PREF_Template(name, label.buffer(), PREF_Template::STRING, PRM_DeclDefault(stroke),
                         PRM_DeclRange(), theHotKeyFlag);
}

// Groups can hold keys and further groups in one list. The label is the name with " List" added:
// "Node View" becomes "Node View List".
PREF_Template
group(const char *name, const PREF_Template::List &children)
{
    UT_CharString label(name);
    label.append(" List");
    return PREF_Template(name, label.buffer(), PREF_Template::GROUP, children, theGroupFlag);
}

// The same stroke may stand in different groups here: "-e" and "-u" are bound both in Node View
// and in Worksheet. Within a single group each stroke appears once, and a new binding has to keep
// to that for its command to be told apart.
PREF_Template
makeContextSensitive()
{
    // In each list the entries follow the alphabet by command name, with groups sorted in among
    // the keys, as "Node" is within "Worksheet".
    return group(
        "Context Sensitive",
        {
            group("Image Viewer",
                  {
                      key("Automatic Update Mode", "S-a"),
                      key("Continuous Update Mode", "S-c"),
                      key("Flipbook Play Backward", "-j"),
                      key("Flipbook Play Forward", "-k"),
                      key("Fullscreen Toggle", "-n"),
                      key("Magni Zoom Toggle", "-m"),
                      key("Move Source Down", "-s"),
                      key("Toggle Wipe Value", "-F8"),
                      key("Update Foreground Buffer", "-y"),
                      key("View Alpha Channel", "-a"),
                      key("View Blue Channel", "-b"),
                      key("View Green Channel", "-g"),
                      key("View Luminance", "-l"),
                      key("View Normal Image", "-c", "View RGB"),
                      key("View Red Channel", "-r"),
                  }),
            group("Node View",
                  {
                      key("Export Parameter", "-e"),
                      key("Un-Export Parameter", "-u"),
                  }),
            group("Parameter Editing",
                  {
                      key("Launch Expression Editor", "S-e"),
                      key("Toggle Node Pass Thru", "-p"),
                  }),
            group("Worksheet",
                  {
                      key("Export Connection", "-e", "Export Node Connection"),
                      key("Find Nodes", "C-f"),
                      group("Node",
                            {
                                key("Create Curve View Window", "-3"),
                                key("Create Image Viewer Window", "-1"),
                                key("Create Node View Window", "-2"),
                            }),
                      key("Un-Export Connection", "-u", "Un-Export Node Connection"),
                  }),
        });
}

// No stroke is used twice in this tree, its subgroups included, and none of them appears in the
// context-sensitive tree. Check both trees before adding one.
PREF_Template
makeGlobal()
{
    // Only the first dash separates: "--" for Zoom Out is the minus key without a modifier, just
    // as "-=" is the equals key. "SC-g" carries two modifier letters, which sets Ungroup apart
    // from Group with "C-g".
    return group(
        "Global",
        {
            key("Close", "C-w"),
            key("Confirm Cancel", "-ESC", "Cancel"),
            key("Confirm Yes", "-enter", "Confirm"),
            key("Copy", "C-c"),
            key("Current Sample Back One", "-,", "Change Time Reverse"),
            key("Current Sample Beginning", "S-<", "Reset time to begin of range"),
            key("Current Sample End", "S->", "Reset time to end of range"),
            key("Current Sample Forward One", "-.", "Change Time Forward"),
            key("Cut", "C-x"),
            key("Delete", "-DELETE"),
            group("Display",
                  {
                      key("Decrement Handle Size", "-["),
                      key("Increment Handle Size", "-]"),
                  }),
            key("Group", "C-g"),
            key("Help", "-F1"),
            key("Import Footage", "C-i"),
            group("Movement",
                  {
                      key("Go Center", "-backspace", "Re-center View"),
                      key("Go Home", "-HOME", "Re-home View"),
                      key("Nudge Down a Larger Amount", "S-downarrow"),
                      key("Nudge Down a Small Amount", "-downarrow"),
                      key("Nudge Left a Larger Amount", "S-leftarrow",
                          "Nudge Left a Large Amount"),
                      key("Nudge Left a Small Amount", "-leftarrow"),
                      key("Nudge Right a Larger Amount", "S-rightarrow",
                          "Nudge Right a Large Amount"),
                      key("Nudge Right a Small Amount", "-rightarrow"),
                      key("Nudge Up a Larger Amount", "S-uparrow"),
                      key("Nudge Up a Small Amount", "-uparrow"),
                      key("Zoom In", "-="),
                      key("Zoom Out", "--"),
                  }),
            key("New", "C-n", "Create New"),
            key("Open", "C-o"),
            key("Paste", "C-v"),
            key("Quit", "C-q"),
            key("Redo", "C-r"),
            key("Save", "C-s"),
            key("Select All", "C-a"),
            key("Toggle Expand", "S-o"),
            key("Toggle Expand All", "-o"),
            key("Undo", "C-z"),
            key("Ungroup", "SC-g"),
            group("Window",
                  {
                      key("Maximize Window", "-F11", "Window Maximize"),
                      key("Replace Clip Editor", "-F5", "Switch View to Clip View"),
                      key("Replace Curve Editor", "-F2", "Switch View to Curve View"),
                      key("Replace Image Viewer", "-F3", "Switch View to Image View"),
                      key("Replace Node Panel", "-F4", "Switch View to Node View"),
                      key("Replace Render Control", "-F7",
                          "Switch View to Render Control View"),
                      key("Replace Worksheet", "-F6", "Switch View to Worksheet View"),
                      key("Restore Default Layout", "-F10", "Restore Window Default Layout"),
                      key("Toggle Flipbook", "-f"),
                  }),
        });
}

} // namespace

// Each list is built once, on first use (the hot-key manager's start), and
// lives until the program ends.
const PREF_Template &
UI_DefaultHotKeys::getContextSensitive()
{
    // The initializer runs on the first call only; later calls return the same object, so a caller
    // may keep the reference while the program runs.
    static const PREF_Template theList = makeContextSensitive();
    return theList;
}

const PREF_Template &
UI_DefaultHotKeys::getGlobal()
{
    // Independent of the other list: asking for one does not build the other.
    static const PREF_Template theList = makeGlobal();
    return theList;
}
