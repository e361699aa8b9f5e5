/*
 * Fills a worksheet strip with an import button and one menu per node group, as text buttons or as
 * icon buttons depending on a preference. The bar is built when the strip opens and rebuilt when a
 * preference notice shows that the mode has changed. A create-node action arriving here becomes a
 * creation query to the network the dock shows, wired to the selected node or placed in view, and
 * the new node is then settled in the canvas.
 */
#include "WS_DockStripNodeMenu.h"

#include "CMD_Manager.h"
#include "COPUI_Environment.h"
#include "COPUI_NodeMenuGroup.h"
#include "COPUI_NodeMenuGroupList.h"
#include "COPUI_NodeMenuIconStrip.h"
#include "COPUI_NodeMenuList.h"
#include "MSG_Undo.h"
#include "OP_Action.h"
#include "OP_ActionCreateNode.h"
#include "OP_Node.h"
#include "OP_Query.h"
#include "OP_QueryCreate.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "PREF_Notify.h"
#include "SI_Button.h"
#include "SI_IconButton.h"
#include "SI_Icons.h"
#include "SI_InsetMenuButton.h"
#include "SI_MenuBar.h"
#include "SI_MenuButton.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"
#include "UT_String.h"
#include "WS_Dock.h"
#include "WS_Network.h"
#include "WS_NodeCreate.h"
#include "WS_Preferences.h"
#include "WS_ScrollInfinite.h"

#include <cstring>
#include <string>

const MSG_Handlers<WS_DockStripNodeMenu> WS_DockStripNodeMenu::theHandlers = {
    MSG_Handlers<WS_DockStripNodeMenu>::on<&WS_DockStripNodeMenu::onCreateNode>(
        OP_Action::getTable(), OP_ACTION_CREATE_NODE),
    MSG_Handlers<WS_DockStripNodeMenu>::on<&WS_DockStripNodeMenu::onPrefNotify>(
        PREF_Notify::getTable(), PREF_Notify::BLOC_END, PREF_Notify::GROUP_CHANGE),
};

namespace {
const char *theImport = "Import";

CMD_Command *
importCommand()
{
    CMD_Manager *manager = CMD_Manager::get();
    return manager ? manager->findCommand(nullptr, "Import Footage") : nullptr;
}

// Without preferences the strip uses text buttons.
bool
iconPreference()
{
    WS_Preferences *prefs = WS_Preferences::get();
    return prefs && prefs->getIconNodeMenu();
}
} // namespace

WS_DockStripNodeMenu::WS_DockStripNodeMenu(DOCK_ChildCreator *creator, const char *name,
                                           DOCK_Dock *dock)
    : WS_DockChild(creator, name, dock, new SI_MenuBar(false)),
      myValue(new UI_Value(0)),
      myIconMode(iconPreference())
{
    if (WS_Preferences *prefs = WS_Preferences::get())
        prefs->addListener(getAddress());
}

WS_DockStripNodeMenu::~WS_DockStripNodeMenu()
{
    if (WS_Preferences *prefs = WS_Preferences::get())
        prefs->removeListener(getAddress());
    if (SI_MenuBar *bar = getBar())
    {
        // The buttons come off the bar before the lists and the value they were given are deleted
        // below.
        bar->removeAllChildren();
        // Contents that never went into the view are not deleted with it.
        if (!bar->getParent())
            delete bar;
    }
    for (COPUI_NodeMenuList *list : myLists)
        delete list;
    delete myValue;
}

MSG_Message *
WS_DockStripNodeMenu::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return WS_DockChild::handleMessage(msg); });
}

void
WS_DockStripNodeMenu::open()
{
    // The bar must have its items before the base opens the view. Opening again keeps the existing
    // buttons, because buildItems returns early when the bar has children.
    buildItems(false);
    WS_DockChild::open();
}

SI_MenuBar *
WS_DockStripNodeMenu::getBar() const
{
    return dynamic_cast<SI_MenuBar *>(getChild());
}

std::vector<const char *>
WS_DockStripNodeMenu::getButtonLabels() const
{
    // Import comes first, then the group names in bar order. These are the stored pointers, not
    // copies of the text.
    return myLabels;
}

void
WS_DockStripNodeMenu::buildItems(bool clear)
{
    SI_MenuBar *bar = getBar();
    if (!bar)
        return;
    // A rebuild empties the bar before deleting the lists its menu buttons use, then drops the old
    // labels and resets the value the icon buttons share.
    if (clear)
    {
        bar->removeAllChildren();
        for (COPUI_NodeMenuList *list : myLists)
            delete list;
        myLists.clear();
        myLabels.clear();
        myValue->setInt(0);
    }
    if (bar->getNumChildren() > 0)
        return;
    bar->setSize(0, 0);
    COPUI_NodeMenuGroup *groups = COPUI_NodeMenuGroup::get();
    // With no groups the bar holds only the import button.
    const int count = groups ? groups->getNumGroups() : 0;
    if (!myIconMode)
    {
        bar->setLayout(new UI_LayoutHorizontal(0, 0, 4, 0, false));
        auto *import = new SI_Button(theImport, 0, 31, 2, 0, 0, 1, 1);
        import->setHelpTag("nodemenu.importfootage");
        import->setCommand(importCommand());
        bar->addChild(import);
        myLabels.push_back(theImport);
        for (int i = 0; i < count; ++i)
        {
            COPUI_NodeMenuGroupList *group = groups->getGroup(i);
            // Favorites is left out of the text bar. The icon bar has no such test and shows a
            // group whenever it has an icon.
            if (!group || std::strcmp(group->getName(), "Favorites") == 0)
                continue;
            auto *list = new COPUI_NodeMenuList(group->getName());
            // The strip keeps each list in myLists and deletes it itself, on a rebuild or in the
            // destructor.
            myLists.push_back(list);
            SI_MenuButton *button = bar->addDynMenu(group->getName(), list, 12, 0);
            if (button)
                button->setHelpTag("nodemenu.addnode");
            myLabels.push_back(group->getName());
        }
    }
    else
    {
        bar->setLayout(new UI_LayoutHorizontal(0, 0, 2, 0, false));
        auto *import = new SI_IconButton("Node Menu/Import", myValue, 0, 8, 0, 0, 0, 0);
        import->setHelpTag("nodemenu.importfootage");
        import->setCommand(importCommand());
        bar->addChild(import);
        myLabels.push_back(theImport);
        SI_Icons *icons = SI_Icons::get();
        for (int i = 0; i < count; ++i)
        {
            COPUI_NodeMenuGroupList *group = groups->getGroup(i);
            if (!group || !icons)
                continue;
            const std::string set = std::string("Node Menu/") + group->getName();
            // A group named "Blur" needs the icon "Node Menu/Blur"; a group without its icon gets
            // neither a button nor a label.
            if (!icons->hasIcon(UT_CharString(set.c_str())))
                continue;
            auto *button = new SI_InsetMenuButton(group->getName(), set.c_str(),
                                                  static_cast<SI_MenuStrip *>(nullptr), myValue, 0);
            button->setMenu(new COPUI_NodeMenuIconStrip(group->getName(), getScreen()));
            button->setHelpTag("nodemenu.addnode");
            bar->addChild(button);
            myLabels.push_back(group->getName());
        }
    }
    if (clear)
    {
        // On a rebuild the strip is marked as needing layout, and the layout then runs from the
        // topmost parent, so that the views around the strip can adjust to its new contents.
        setLayoutValid(false);
        UI_Feel *top = this;
        while (top->getParent())
            top = top->getParent();
        top->layout();
    }
}

void
WS_DockStripNodeMenu::onCreateNode(const OP_ActionCreateNode &action)
{
    createNode(action.getNodeTypeName().buffer());
}

void
WS_DockStripNodeMenu::createNode(const char *typeName)
{
    WS_Dock *dock = getWSDock();
    WS_Network *network = dock ? dock->getNetwork() : nullptr;
    OP_Node *net = dock ? dock->getNetworkNode() : nullptr;
    COPUI_Environment *env = dock ? dock->getEnvironment() : nullptr;
    // A missing dock, canvas network, group network or environment, or an empty type name, ends
    // the call before anything is sent.
    if (!network || !net || !env || !typeName || !*typeName)
        return;
    OP_QueryCreate query(getAddress(), OP_QUERY_CREATE);
    query.setNodeType(typeName);
    PJ_Project *project = env->getProject();
    const OP_Selection *selection = project ? project->getSelection() : nullptr;
    OP_Node *only = nullptr;
    if (selection && selection->getAddresses().size() == 1)
        only = OP_Node::lookup(*selection->getAddresses().begin());
    // There are three cases. A single selected node in the shown network is given as the output
    // node, at output 0. With no selection, several nodes selected, or a lookup that finds
    // nothing, the new node gets a location instead. A single node selected in another network
    // sets neither, and the query goes out with just the type.
    if (only && only->getParent() == net)
    {
        query.setOutputNode(only->getAddress());
        query.setOutputIndex(0);
        query.setBranch(false);
    }
    else if (!only)
    {
        // One node width in from the canvas's left edge, half-way down
        // the view, in the canvas's own window pixels: the node appears in
        // view wherever the canvas was scrolled.
        WS_Preferences *prefs = WS_Preferences::get();
        const int nodeW = prefs ? prefs->getNodeHorizontalSize() : 0;
        const int nodeH = prefs ? prefs->getNodeVerticalSize() : 0;
        float ux = 0, uy = 0;
        if (WS_ScrollInfinite *canvas = network->getCanvas())
        {
            const float x = float(nodeW);
            // Subtracting half the node's height centres it: a view 600 high and a node 40 high
            // give 300 - 20 = 280. toUnits then turns the pixel position into canvas units;
            // without a canvas the location stays 0, 0.
            const float y = float(canvas->getPlacedHeight() / 2 - nodeH / 2);
            canvas->toUnits(x, y, ux, uy);
        }
        query.setLocation(ux, uy);
    }
    // The node and its settling in the view are one step.
    MSG_Undo *undo = MSG_Undo::get();
    // Without an undo manager the node is still created, just not grouped into a step.
    if (undo)
        undo->beginUndo("new node");
    env->sendAndSelect(query, net->getAddress());
    // This takes the node from the selection, so it has to follow the send that selects the new
    // node.
    network->settleNewNode(WS_NodeCreate::selectedNode(env));
    if (undo)
        undo->endUndo();
}

bool
WS_DockStripNodeMenu::onPrefNotify(const PREF_Notify &)
{
    const bool icons = iconPreference();
    // Preference notices that leave the icon mode as it was cause no rebuild. The new mode is
    // stored first because buildItems reads it to choose the kind of buttons.
    if (icons != myIconMode)
    {
        myIconMode = icons;
        buildItems(true);
    }
    // The notice goes on to the view's own handling.
    return false;
}
