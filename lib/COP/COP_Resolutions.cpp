/*
 * Publishes a table of common image sizes as preferences and serves the current list back by
 * index. start builds one preference group per row; the constructor hands them to the preference
 * system and then reads them back through prefChanged. The getters therefore answer from the
 * preferences as last read, not from the built-in table.
 */
#include "COP_Resolutions.h"

#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PRM_DeclRange.h"
#include "UT_String.h"

#include <cstdio>

namespace {

// Must match the "User Interface" parent and the "Resolutions" group name given below; otherwise
// prefChanged finds no group and the list stays empty.
const char *const theGroupPath = "User Interface/Resolutions";

struct Predefined
{
    const char *name;   // null for a divider
    int width;
    int height;
    float aspect;
};

// Row order is the initial list order, as the groups are named by row number. The row count is
// repeated in the loop of makeGroupTemplate.
const Predefined thePredefined[22] = {
    {"4k 4:3", 4096, 3072, 1.0f},
    {"2k 4:3", 2048, 1536, 1.0f},
    {"1k 4:3", 1024, 768, 1.0f},
    {"512 4:3", 512, 318, 1.0f},
    {nullptr, 0, 0, 0.0f},
    {"HDTV 16:9", 1920, 1080, 1.0f},
    {"NTSC (CCIR 601)", 720, 486, 0.9f},
    {"PAL (CCIR 709)", 720, 576, 0.9f},
    {"NTSC", 640, 486, 1.0f},
    {"PAL", 704, 576, 1.0f},
    {nullptr, 0, 0, 0.0f},
    {"IMAX (Full)", 4096, 3172, 1.0f},
    {"Super-35 (Half)", 2048, 871, 1.0f},
    {"8-Perf 70mm (Full)", 4096, 2028, 1.0f},
    {"VistaVision (Full)", 4096, 6114, 1.0f},
    {"CinemaScope (Full)", 3656, 3112, 1.0f},
    {"CinemaScope (Half)", 1828, 1556, 1.0f},
    {"Full Aperture (Full)", 4096, 3112, 1.0f},
    {"Full Aperture (Half)", 2048, 1556, 1.0f},
    {"Academy (Full)", 3656, 2664, 1.0f},
    {"Academy (Half)", 1828, 1332, 1.0f},
    {"Academy (Quarter)", 914, 666, 1.0f},
};

PREF_Template
item(const char *name, int type, const PRM_DeclDefault &def)
{
    return PREF_Template(name, "", type, def, PRM_DeclRange(), PREF_Template::FLAGS_NONE);
}

PREF_Template
makeGroupTemplate()
{
    PREF_Template::List children;
    for (int i = 0; i < 22; ++i)
    {
        const Predefined &p = thePredefined[i];
        char name[32];
        char label[40];
        // Two digits, counted from 1: row 0 becomes "Resolution01" and the last row
        // "Resolution22".
        std::snprintf(name, sizeof(name), "Resolution%02d", i + 1);
        std::snprintf(label, sizeof(label), "%s List", name);
        PREF_Template::List items;
        if (p.name)
        {
            // prefChanged looks these items up by the same names.
            items.push_back(item("Aspect Ratio", PREF_Template::FLOAT, PRM_DeclDefault(p.aspect)));
            items.push_back(item("Name", PREF_Template::STRING, PRM_DeclDefault(p.name)));
            items.push_back(item("X", PREF_Template::INT, PRM_DeclDefault(p.width)));
            items.push_back(item("Y", PREF_Template::INT, PRM_DeclDefault(p.height)));
        }
        else
            items.push_back(item("Divider", PREF_Template::STRING,
                                 PRM_DeclDefault("--DIVIDER--")));
        children.emplace_back(name, label, PREF_Template::GROUP, items,
                              PREF_Template::FLAGS_NONE);
    }
    return PREF_Template("Resolutions", "Pre-Defines Resolutions for Image Sizes",
                         PREF_Template::GROUP, children, 5);
}

} // namespace

COP_Resolutions::COP_Resolutions(const PREF_Template &groupTemplate)
    : PREF_Singleton(groupTemplate, "User Interface")
{
    prefChanged();
}

COP_Resolutions::~COP_Resolutions() = default;

void
COP_Resolutions::prefChanged()
{
    // Emptied before the lookup, so a missing group leaves no stale entries.
    myEntries.clear();
    PREF_Manager *manager = PREF_Manager::get();
    PREF_Group *group = manager ? manager->findGroup(theGroupPath) : nullptr;
    if (!group)
        return;
    group->sortItems(&UTcompareNatural);
    for (auto it = group->childBegin(); it != group->childEnd(); ++it)
    {
        // A child that is not a group gets no entry, so an index counts the child groups, dividers
        // included.
        PREF_Group *child = dynamic_cast<PREF_Group *>(*it);
        if (!child)
            continue;
        COP_ResolutionEntry entry;
        // The presence of the item decides; its value is not read.
        if (!child->findValue("Divider"))
        {
            child->getString("Name", entry.name);
            child->getInt("X", entry.width);
            child->getInt("Y", entry.height);
            child->getFloat("Aspect Ratio", entry.aspect);
        }
        myEntries.push_back(std::move(entry));
    }
}

bool
COP_Resolutions::start()
{
    return startOnce([] { return new COP_Resolutions(makeGroupTemplate()); });
}

const char *
COP_Resolutions::getResolutionName(int i) const
{
    if (!inRange(i) || myEntries[i].name.isEmpty())
        return nullptr;
    // The text belongs to the entry, and prefChanged destroys the entries, so callers must not
    // keep the pointer past a preference change.
    return myEntries[i].name.buffer();
}

int
COP_Resolutions::getResolutionWidth(int i) const
{
    // A divider gives 0 as well, so 0 does not mark the end of the list.
    return inRange(i) ? myEntries[i].width : 0;
}

int
COP_Resolutions::getResolutionHeight(int i) const
{
    return inRange(i) ? myEntries[i].height : 0;
}

float
COP_Resolutions::getResolutionAspect(int i) const
{
    return inRange(i) ? myEntries[i].aspect : 0.0f;
}
