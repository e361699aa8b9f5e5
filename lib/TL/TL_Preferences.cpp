/*
 * Declares three integer preferences and keeps their current values in fields. start hands the
 * template to startOnce, the constructor reads the values at once, and prefChanged reads them
 * again by item name. The names and default numbers stand both in makeTemplate and in prefChanged
 * and have to agree.
 */
#include "TL_Preferences.h"

#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PRM_DeclRange.h"

namespace {

// The parent given to the base constructor followed by the template's name; a change to either
// must be made here too.
const char *const theGroupPath = "User Interface/Timeline";

PREF_Template
sizeItem(const char *name, int def, int lo, int hi, const char *help)
{
    return PREF_Template(name, help, PREF_Template::INT, PRM_DeclDefault(def),
                         PRM_DeclRange(UT_Value(lo), UT_Value(hi), true, false),
                         PREF_Template::FLAGS_NONE);
}

// The two blanks before "appear" are the texts as the editor shows them.
PREF_Template
makeTemplate()
{
    PREF_Template::List items;
    items.push_back(sizeItem("Frame Horizontal Size", 40, 10, 100,
                             "Defines how large horizontally in pixels each frame will  "
                             "appear in the clip editor"));
    items.push_back(sizeItem("Frame Vertical Size", 30, 10, 100,
                             "Defines how large vertically in pixels each frame will  "
                             "appear in the clip editor"));
    items.push_back(sizeItem("Strip Vertical Spacing", 6, 1, 100,
                             "Defines how far apart vertically strips are placed"));
    return PREF_Template("Timeline", "Timeline Interface Settings", PREF_Template::GROUP,
                         items, PREF_Template::FLAGS_NONE);
}

void
readInt(const PREF_Group *group, const char *name, int &field, int fallback)
{
    // A failed read puts the default in place of the former value, so the field does not keep an
    // outdated number.
    if (!group || !group->getInt(name, field))
        field = fallback;
}

} // namespace

bool
TL_Preferences::start()
{
    // Built on the first call and kept for the rest of the program, so a later start uses the same
    // template.
    static const PREF_Template theTemplate = makeTemplate();
    return startOnce([&] { return new TL_Preferences(theTemplate); });
}

TL_Preferences::TL_Preferences(const PREF_Template &groupTemplate)
    : PREF_Singleton(groupTemplate, "User Interface")
{
    prefChanged();
}

TL_Preferences::~TL_Preferences() = default;

void
TL_Preferences::prefChanged()
{
    PREF_Manager *mgr = PREF_Manager::get();
    const PREF_Group *group = mgr ? mgr->findGroup(theGroupPath) : nullptr;
    readInt(group, "Frame Horizontal Size", myFrameHorizontalSize, 40);
    readInt(group, "Frame Vertical Size", myFrameVerticalSize, 30);
    readInt(group, "Strip Vertical Spacing", myStripVerticalSpacing, 6);
}
