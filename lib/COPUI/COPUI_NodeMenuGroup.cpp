/*
 * Declares the default node menu groups as preferences and turns the current preferences into the
 * ordered lists the menus show. start() makes the instance from the template that theDefaults
 * yields. Once active, prefChanged() loads each child group into a list, adds the automatic ones
 * and sorts them all by the numbers collected from the order group. A list that is already there
 * is found by name and refilled in place, and lists are deleted only in the destructor.
 */
#include "COPUI_NodeMenuGroup.h"

#include "COPUI_NodeMenuAllList.h"
#include "COPUI_NodeMenuCustomList.h"
#include "COPUI_NodeMenuPluginList.h"
#include "COPUI_NodeMenuPrefList.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "PRM_DeclRange.h"
#include "UT_String.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

const char *const theGroupPath = "User Interface/Node Menu Group";
const char *const theOrderName = "Node Menu Order";

struct DefaultGroup
{
    const char *name;
    std::vector<const char *> items;
};

// In declaration order; the items in menu order from "1".
const DefaultGroup theDefaults[] = {
    {"Color",
     {"brightness", "channelswap", "clamp", "colorcorrect", "colorcurves", "colorspace",
      "contrast", "fstops", "gamma", "hueadjust", "indexedcolor", "invert", "monochrome",
      "printerlights", "tint", "videosafe"}},
    {"Comp",
     {"add", "atop", "difference", "dissolve", "inside", "multicomp", "minmax", "multiply",
      "outside", "over", "subtract", "ultimatte_ae", "under", "zcomp"}},
    {"Convert",
     {"bitdepth", "channelsplit", "deinterlace", "lintolog", "logtolin", "interlace",
      "premultiply", "unpremultiply"}},
    {"Filter",
     {"blur", "blurxy", "bumpmap", "comment", "convolve", "degrain", "edge", "emboss", "grain",
      "posterize", "rank", "sharpen", "text", "timeblur", "unsharpmask", "vectorblur",
      "vectorwarp", "pixmath"}},
    {"Mattes",
     {"erodedilate", "roto", "despill", "chromakey", "lumakey", "ultimatte", "ultimatte_cc",
      "ultimatte_csc", "ultimatte_gk"}},
    {theOrderName,
     {"Sources", "Mattes", "Color", "Xform", "Comp", "Filter", "Convert", "Timing"}},
    {"Sources",
     {"checker", "circleramp", "color", "colorbars", "gradient", "grid", "imagein", "imageout",
      "stars", "turbulence", "filegroup"}},
    {"Timing", {"split", "merge", "pulldown", "pushup", "sequence", "switch"}},
    {"Xform",
     {"crop", "cornerpin", "flipflop", "matchmove", "morph", "resize", "skew", "stabilize",
      "track", "transform"}},
};

// An item's name is its position counted from 1 and its default is the node type, so in "Color"
// item "1" defaults to "brightness" and item "10" to "hueadjust".
PREF_Template
makeDefaultGroup(const DefaultGroup &group)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < group.items.size(); ++i)
        names.push_back(std::to_string(i + 1));
    // Declared in the text order of the item names ("1", "10", "11", "2").
    std::vector<size_t> order(names.size());
    // Positions are sorted instead of the names, which keeps each name paired with its default.
    // The eleven items of "Sources" come out as positions 0, 9, 10, 1 and so on.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&names](size_t a, size_t b) { return names[a] < names[b]; });
    PREF_Template::List items;
    for (size_t i : order)
        items.emplace_back(names[i].c_str(), "", PREF_Template::STRING,
                           PRM_DeclDefault(group.items[i]), PRM_DeclRange(),
                           PREF_Template::FLAGS_NONE);
    const std::string help = std::string(group.name) + " List";
    return PREF_Template(group.name, help.c_str(), PREF_Template::GROUP, items,
                         PREF_Template::FLAGS_NONE);
}

// A null buffer becomes an empty text, because a std::string must not be built from a null
// pointer.
std::string
valueText(const PREF_Value &value)
{
    UT_CharString text;
    value.getString(text);
    return text.buffer() ? text.buffer() : "";
}

} // namespace

PREF_Template
COPUI_NodeMenuGroup::makeGroupTemplate()
{
    PREF_Template::List groups;
    for (const DefaultGroup &group : theDefaults)
        groups.push_back(makeDefaultGroup(group));
    return PREF_Template("Node Menu Group", "Node Menu Definition Settings",
                         PREF_Template::GROUP, groups, PREF_Template::FLAGS_NONE);
}

bool
COPUI_NodeMenuGroup::start()
{
    return startOnce([] { return new COPUI_NodeMenuGroup(makeGroupTemplate()); });
}

COPUI_NodeMenuGroup::COPUI_NodeMenuGroup(const PREF_Template &groupTemplate)
    : PREF_Singleton(groupTemplate, "User Interface")
{
}

// The lists belong to this object, and menus hold plain pointers to them, so no menu may use its
// list after this.
COPUI_NodeMenuGroup::~COPUI_NodeMenuGroup()
{
    for (COPUI_NodeMenuGroupList *list : myGroups)
        delete list;
}

COPUI_NodeMenuGroupList *
COPUI_NodeMenuGroup::getGroup(int index) const
{
    if (index < 0 || index >= int(myGroups.size()))
        return nullptr;
    return myGroups[index];
}

COPUI_NodeMenuGroupList *
COPUI_NodeMenuGroup::findGroup(const char *name) const
{
    if (!name || !*name)
        return nullptr;
    for (COPUI_NodeMenuGroupList *list : myGroups)
        if (std::strcmp(list->getName(), name) == 0)
            return list;
    return nullptr;
}

void
COPUI_NodeMenuGroup::prefChanged()
{
    if (!myActive)
        return;
    PREF_Manager *manager = PREF_Manager::get();
    PREF_Group *root = manager ? manager->findGroup(theGroupPath) : nullptr;
    // Pairs of a sort number and a group name, searched from the front once all groups are loaded.
    std::vector<std::pair<int, std::string>> order;
    if (root)
    {
        for (auto it = root->childBegin(); it != root->childEnd(); ++it)
        {
            PREF_Group *child = dynamic_cast<PREF_Group *>(*it);
            if (!child)
                continue;
            if (std::strcmp(child->getName(), theOrderName) == 0)
            {
                // Natural order puts "2" before "10". It matters for a group listed twice, because
                // the lookup below stops at the first entry with its name.
                child->sortItems(&UTcompareNatural);
                for (auto item = child->childBegin(); item != child->childEnd(); ++item)
                {
                    const PREF_Value *value = dynamic_cast<const PREF_Value *>(*item);
                    if (!value)
                        continue;
                    const std::string text = valueText(*value);
                    int number = 0;
                    // An item counts only if it names a group and its own name reads as a number.
                    // Blank and "NULL" values leave their number unused.
                    if (text.empty() || text == "NULL" ||
                        !UTparseInt(value->getName(), &number, true))
                        continue;
                    order.emplace_back(number, text);
                }
                // The order group only supplies numbers and never becomes a menu list itself.
                continue;
            }
            COPUI_NodeMenuGroupList *existing = findGroup(child->getName());
            // The cast gives null both for an unknown name and for a list of another kind; either
            // way a new list is made from the preferences.
            if (auto *prefList = dynamic_cast<COPUI_NodeMenuPrefList *>(existing))
            {
                // load() empties the list before reading, so a repeated change does not double the
                // items.
                prefList->load(*child);
                prefList->sort();
            }
            else
            {
                auto *list = new COPUI_NodeMenuPrefList(child->getName());
                list->fill();
                list->load(*child);
                list->sort();
                myGroups.push_back(list);
            }
        }
    }

    // A preference group called "Favorites" already has its list by now, and then the automatic
    // one is not made. The automatic list is filled only when it is created.
    if (!findGroup("Favorites"))
    {
        COPUI_NodeMenuGroupList *list = new COPUI_NodeMenuAllList("Favorites");
        list->fill();
        list->sort();
        myGroups.push_back(list);
    }
    // The -1 places it ahead of groups numbered from 0 up. If the preferences list "Favorites"
    // too, their entry stands earlier in the vector and wins.
    order.emplace_back(-1, "Favorites");

    if (COPUI_NodeMenuGroupList *list = findGroup("Plugins"))
    {
        // fill() appends, so without clear() first the plug-in types would be listed again after
        // every preference change.
        list->clear();
        list->fill();
        list->sort();
    }
    else
    {
        list = new COPUI_NodeMenuPluginList("Plugins");
        list->fill();
        list->sort();
        myGroups.push_back(list);
    }
    // The number is the count of entries so far. With the default order numbered 1 to 8 and
    // "Favorites" added, "Plugins" gets 9 and "Custom" then gets 10, so both follow the listed
    // groups.
    order.emplace_back(int(order.size()), "Plugins");

    if (COPUI_NodeMenuGroupList *list = findGroup("Custom"))
    {
        // For the automatic list clear() does nothing; it is fill() that scans for the group files
        // again.
        list->clear();
        list->fill();
        list->sort();
    }
    else
    {
        list = new COPUI_NodeMenuCustomList("Custom");
        list->fill();
        list->sort();
        myGroups.push_back(list);
    }
    order.emplace_back(int(order.size()), "Custom");

    // A name listed more than once takes its first number.
    auto numberOf = [&order](const COPUI_NodeMenuGroupList *list) {
        for (const auto &entry : order)
            if (entry.second == list->getName())
                return entry.first;
        // A group the order does not mention gets 0, which puts it after "Favorites" at -1 and
        // before the groups numbered from 1.
        return 0;
    };
    // The stable sort keeps groups with equal numbers, such as several unlisted ones at 0, in the
    // order they already had.
    std::stable_sort(myGroups.begin(), myGroups.end(),
                     [&numberOf](const COPUI_NodeMenuGroupList *a,
                                 const COPUI_NodeMenuGroupList *b) {
                         return numberOf(a) < numberOf(b);
                     });
}
