#ifndef WS_DockStripNodeMenu_h
#define WS_DockStripNodeMenu_h

#include "WS_DockChild.h"

#include <vector>

class COPUI_NodeMenuList;
class OP_ActionCreateNode;
class PREF_Notify;
class SI_MenuBar;
class UI_Value;

// The "Node Menu" strip: "Import" and one button for each node-menu group.
// In text mode each group but "Favorites" gets a menu button popping up
// its node list; in icon mode each group whose icon set "Node Menu/<group>"
// exists gets an inset icon button popping up its icon strip. The strip
// follows the preference "Icon Node Menu". A type picked in one of its
// menus is created in the shown network: fed by the one selected node of
// that network, unplaced for one selected node elsewhere, else at a point
// near the strip's side of the view.
class WS_DockStripNodeMenu : public WS_DockChild
{
public:
    WS_DockStripNodeMenu(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~WS_DockStripNodeMenu() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Builds the items (unless built), then opens.
    void open() override;

    // With clear, the items and lists go first and the layout is redone.
    void buildItems(bool clear);
    bool getIconMode() const { return myIconMode; }
    SI_MenuBar *getBar() const;
    // The labels of the group buttons in order, "Import" first.
    std::vector<const char *> getButtonLabels() const;

    // What a type picked in the strip's menus does.
    void createNode(const char *typeName);

private:
    static const MSG_Handlers<WS_DockStripNodeMenu> theHandlers;
    void onCreateNode(const OP_ActionCreateNode &action);
    bool onPrefNotify(const PREF_Notify &note);

    UI_Value *myValue;
    std::vector<COPUI_NodeMenuList *> myLists;
    bool myIconMode;
    std::vector<const char *> myLabels;
};

#endif
