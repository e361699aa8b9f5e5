#ifndef COPUI_NodeMenuGroup_h
#define COPUI_NodeMenuGroup_h

#include "PREF_Singleton.h"

#include <vector>

class COPUI_NodeMenuGroupList;
class PREF_Template;

// The catalogue every node menu is built from: the groups of
// "User Interface/Node Menu Group" as lists of node types, plus the
// automatic "Favorites" (every type), "Plugins" (the node plug-ins' types)
// and "Custom" (the custom group files), in the order "Node Menu Order"
// gives. Lists are made once and then reloaded in place, so menus may keep
// pointers to them until stop.
class COPUI_NodeMenuGroup : public PREF_Singleton<COPUI_NodeMenuGroup>
{
public:
    // Declares the preference defaults and makes the one instance; no
    // lists exist until it is made active and prefChanged runs.
    static bool start();

    ~COPUI_NodeMenuGroup() override;

    // Rebuilds the lists from the preferences; nothing while inactive.
    void prefChanged() override;
    void setActive(bool active) { myActive = active; }
    bool isActive() const { return myActive; }

    int getNumGroups() const { return int(myGroups.size()); }
    // Null at or beyond the end.
    COPUI_NodeMenuGroupList *getGroup(int index) const;
    // The first list of exactly that name; null for a null or empty name.
    COPUI_NodeMenuGroupList *findGroup(const char *name) const;

    // The declaration of the preference group with its nine default
    // groups.
    static PREF_Template makeGroupTemplate();

private:
    explicit COPUI_NodeMenuGroup(const PREF_Template &groupTemplate);

    std::vector<COPUI_NodeMenuGroupList *> myGroups;
    bool myActive = false;
};

#endif
