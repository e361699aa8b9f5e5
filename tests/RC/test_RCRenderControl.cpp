// The render control in the running shell: its entries follow the
// project's image output nodes, the "Render" button follows the entries,
// the titles select, the toggles disable, a delete request deletes the
// selected outputs, a drop of a node makes a new output beside it, and the
// main menu's "Open New Render Panel" opens it in a window of its own.

#include "VGShellFixture.h"

#include "CAP_DockStripMainMenu.h"
#include "COPUI_Request.h"
#include "COP_ImageOut.h"
#include "COP_Network.h"
#include "LO_Text.h"
#include "NP_NodeDialog.h"
#include "NP_State.h"
#include "SI_Expandable.h"
#include "OP_ActionTarget.h"
#include "OP_Connections.h"
#include "OP_Node.h"
#include "OP_QueryCreate.h"
#include "OP_ReturnTarget.h"
#include "OP_Selection.h"
#include "PJ_NotifyNode.h"
#include "PJ_RenderManager.h"
#include "RC_Dock.h"
#include "RC_EntryTitle.h"
#include "RC_RenderDialog.h"
#include "RC_RenderEntry.h"
#include "RE_Event.h"
#include "RE_TestSupport.h"
#include "RE_Window.h"
#include "SI_Button.h"
#include "SI_MenuBar.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_MenuButton.h"
#include "UI_MenuStrip.h"
#include "UI_WindowActionOpen.h"

#include <memory>
#include <set>

namespace
{
const char theHead[] = "version 2.2 \"01-May-2002\";\n"
                       "c = color(  )\n{\n  size.width: 8;\n  size.height: 6;\n}\n";

std::string
output(const std::string &name, const std::string &file)
{
    return name + " = imageout( c )\n{\n  path.format: tiff;\n  path.file_id: \"" + file +
           ".$F4.tif\";\n  range.begin: 1;\n  range.end: 1;\n}\n";
}
} // namespace

class RCRenderControl : public VGShellFixture
{
protected:
    // The render control opened as a view of the first main window.
    RC_Dock *openRenderControl()
    {
        CAP_Dock *dock = mainDock();
        if (!dock)
            return nullptr;
        UI_WindowActionOpen open(MSG_Address(), UI_WindowAction::WINDOW_OPEN, "rendercontrol",
                                 nullptr);
        std::unique_ptr<MSG_Message> reply(
            dock->getInterface().queryMessage(&open, dock->getAddress()));
        dispatch();
        DOCK_Child *view = findView(windowsOf("mainwindow")[0], "rendercontrol");
        return view ? dynamic_cast<RC_Dock *>(view->getChild()) : nullptr;
    }

    static COP_Network *network() { return project() ? project()->getNetwork() : nullptr; }

    // A new node made by the top network, as an editor asks for one.
    static OP_Node *createNode(const char *type, const char *input = nullptr)
    {
        OP_QueryCreate create(MSG_Address(), OP_QUERY_CREATE);
        create.setNodeType(type);
        if (input)
            if (OP_Node *source = network()->findChild(input))
            {
                create.setOutputNode(source->getAddress());
                create.setOutputIndex(0);
            }
        std::unique_ptr<MSG_Message> reply(
            COPUI_Request(MSG_Address()).query(create, network()->getAddress()));
        auto *target = dynamic_cast<OP_ReturnTarget *>(reply.get());
        return target ? OP_Node::lookup(target->getAddress()) : nullptr;
    }

    static void deleteNode(OP_Node *node)
    {
        COPUI_Request(MSG_Address())
            .post(new OP_ActionTarget(MSG_Address(), OP_ACTION_DELETE, node->getAddress()),
                  network()->getAddress());
        dispatch();
    }

    static std::vector<std::string> entryNames(RC_RenderDialog *dialog)
    {
        std::vector<std::string> names;
        for (int i = 0; i < dialog->getNumEntries(); ++i)
        {
            COP_ImageOut *node = dialog->getEntry(i) ? dialog->getEntry(i)->getNode() : nullptr;
            names.push_back(node ? node->getName().buffer() : "?");
        }
        return names;
    }

    static std::vector<int> selection(RC_RenderDialog *dialog)
    {
        std::vector<int> on;
        for (int i = 0; i < dialog->getNumEntries(); ++i)
            on.push_back(dialog->getEntry(i)->isSelected() ? 1 : 0);
        return on;
    }

    // A left press on the entry's title with the modifier bits.
    static void pressTitle(RC_RenderEntry *entry, unsigned state)
    {
        RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, state, 0, 0);
        entry->getTitle()->titlePressed(press);
        dispatch();
    }
};

// No output: a lone disabled "Render". The first output brings an entry
// and enables it; a second notice of the same node adds nothing; a notice
// of a node that is no output adds nothing; deleting the last output
// disables "Render" again.
TEST_F(RCRenderControl, EntriesFollowTheRenderList)
{
    startProgram(theHead);
    RC_Dock *dock = openRenderControl();
    ASSERT_NE(dock, nullptr);
    RC_RenderDialog *dialog = dock->getDialog();
    ASSERT_NE(dialog, nullptr);

    PJ_RenderManager *render = project()->getRenderManager();
    OP_Node *out = nullptr;
    struct Step
    {
        const char *what;
        std::function<void()> act;
        std::vector<std::string> entries;
        bool renderEnabled;
    };
    const Step steps[] = {
        {"no output", [] {}, {}, false},
        {"first output", [&] { out = createNode("imageout", "c"); dispatch(); }, {"imageout1"}, true},
        {"added again",
         [&] {
             PJ_NotifyNode again(render->getAddress(), PJ_Notify::RENDER_ENTRY_ADDED,
                                 out->getAddress());
             dialog->handleMessage(&again);
         },
         {"imageout1"}, true},
        {"not an output",
         [&] {
             PJ_NotifyNode other(render->getAddress(), PJ_Notify::RENDER_ENTRY_ADDED,
                                 network()->findChild("c")->getAddress());
             dialog->handleMessage(&other);
         },
         {"imageout1"}, true},
        {"second output", [&] { createNode("imageout", "c"); dispatch(); },
         {"imageout1", "imageout2"}, true},
        {"first deleted", [&] { deleteNode(out); }, {"imageout2"}, true},
        {"last deleted", [&] { deleteNode(network()->findChild("imageout2")); }, {}, false},
    };
    for (const Step &step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(entryNames(dialog), step.entries);
        EXPECT_EQ(dialog->getRenderButton()->isEnabled(), step.renderEnabled);
    }
}

// A project's outputs are listed when the view opens, in the order they
// were added, each under the one before it and below "Render"; each entry
// shows its node's parameter panel, and its title the node's name.
TEST_F(RCRenderControl, OpensWithTheProjectsOutputs)
{
    startProgram(std::string(theHead) + output("first", myDir + "/a") +
                 output("second", myDir + "/b"));
    RC_Dock *dock = openRenderControl();
    ASSERT_NE(dock, nullptr);
    RC_RenderDialog *dialog = dock->getDialog();
    ASSERT_EQ(entryNames(dialog), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(dialog->getRenderButton()->isEnabled());
    dispatch();

    int y = dialog->getRenderButton()->getPlacedY() + dialog->getRenderButton()->getPlacedHeight();
    for (int i = 0; i < 2; ++i)
    {
        RC_RenderEntry *entry = dialog->getEntry(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(entry->getPanel()->getNode(), entry->getNode());
        EXPECT_FALSE(entry->getPanel()->getWidgets().empty());
        UT_CharString text;
        entry->getTitle()->getText(text);
        EXPECT_STREQ(text.buffer(), i == 0 ? "first" : "second");
        EXPECT_TRUE(entry->getSection()->isExpanded());
        // Entries stack in the list, in list coordinates.
        EXPECT_GT(entry->getPlacedHeight(), entry->getTitle()->getPlacedHeight());
        if (i == 1)
        {
            EXPECT_GE(entry->getPlacedY(),
                      dialog->getEntry(0)->getPlacedY() + dialog->getEntry(0)->getPlacedHeight());
        }
        EXPECT_GT(entry->getToggle()->getPlacedWidth(), 0);
    }
    EXPECT_GT(y, 0);

    // The window shows the list: the rows of the first title are not one
    // flat colour. A flat feel is placed in the window of the nearest feel
    // that has one.
    Display *d = RE_Server::get()->getDisplay();
    XSync(d, False);
    RC_EntryTitle *title = dialog->getEntry(0)->getTitle();
    UI_Feel *owner = title;
    while (owner && !owner->getOwnWindow())
        owner = owner->getParent();
    ASSERT_NE(owner, nullptr);
    const Window xw = Window(owner->getOwnWindow()->getXWindow());
    XWindowAttributes shown;
    ASSERT_TRUE(XGetWindowAttributes(d, xw, &shown));
    const int w = shown.width, h = shown.height;
    std::vector<unsigned long> pixels = readBack(d, xw, w, h);
    ASSERT_EQ(pixels.size(), size_t(w) * size_t(h));
    const int tx = title->getPlacedX(), ty = title->getPlacedY();
    ASSERT_LT(tx + 10, w);
    ASSERT_LE(ty + title->getPlacedHeight(), h);
    std::set<unsigned long> colours;
    for (int yy = ty; yy < ty + title->getPlacedHeight(); ++yy)
        for (int xx = tx; xx < tx + title->getPlacedWidth() && xx < w; ++xx)
            colours.insert(pixels[size_t(yy) * size_t(w) + size_t(xx)]);
    EXPECT_GE(colours.size(), 2u) << "the title's text is drawn";
}

// A plain press leaves exactly that entry selected, Ctrl toggles one
// entry, Shift adds one; a delete request deletes the selected outputs.
TEST_F(RCRenderControl, SelectionAndDelete)
{
    startProgram(std::string(theHead) + output("a", myDir + "/a") + output("b", myDir + "/b") +
                 output("c2", myDir + "/c"));
    RC_Dock *dock = openRenderControl();
    ASSERT_NE(dock, nullptr);
    RC_RenderDialog *dialog = dock->getDialog();
    ASSERT_EQ(dialog->getNumEntries(), 3);
    const unsigned shift = RE_Event::SHIFT_KEY, ctrl = RE_Event::CTRL_KEY;
    struct Press
    {
        int entry;
        unsigned state;
        std::vector<int> selected;
    };
    const Press presses[] = {
        {0, 0, {1, 0, 0}},     {1, 0, {0, 1, 0}},    {2, shift, {0, 1, 1}},
        {0, shift, {1, 1, 1}}, {1, ctrl, {1, 0, 1}}, {1, ctrl, {1, 1, 1}},
        {2, 0, {0, 0, 1}},     {2, 0, {0, 0, 1}},    {2, ctrl, {0, 0, 0}},
        {0, ctrl, {1, 0, 0}},  {2, shift, {1, 0, 1}},
    };
    int step = 0;
    for (const Press &p : presses)
    {
        SCOPED_TRACE(step++);
        pressTitle(dialog->getEntry(p.entry), p.state);
        EXPECT_EQ(selection(dialog), p.selected);
    }

    UI_Action remove(MSG_Address(), UI_Action::DELETE);
    dialog->handleMessage(&remove);
    dispatch();
    EXPECT_EQ(entryNames(dialog), std::vector<std::string>{"b"});
    EXPECT_EQ(network()->findChild("a"), nullptr);
    EXPECT_EQ(network()->findChild("c2"), nullptr);
    ASSERT_NE(network()->findChild("b"), nullptr);
    // Nothing selected: a delete request deletes nothing.
    dialog->handleMessage(&remove);
    dispatch();
    EXPECT_EQ(dialog->getNumEntries(), 1);
}

// Unchecking an entry disables its output node and checking enables it;
// the node disabled or enabled elsewhere sets the toggle to match.
TEST_F(RCRenderControl, ToggleFollowsTheNode)
{
    startProgram(std::string(theHead) + output("out", myDir + "/a"));
    RC_Dock *dock = openRenderControl();
    ASSERT_NE(dock, nullptr);
    RC_RenderEntry *entry = dock->getDialog()->getEntry(0);
    ASSERT_NE(entry, nullptr);
    COP_ImageOut *node = entry->getNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(entry->getRenderOnValue().getInt(), 1);
    EXPECT_EQ(entry->getToggle()->getValue(), &entry->getRenderOnValue());

    struct Change
    {
        const char *what;
        bool fromToggle;
        bool on;
    };
    const Change changes[] = {
        {"unchecked", true, false}, {"checked", true, true},
        {"disabled elsewhere", false, false}, {"enabled elsewhere", false, true},
    };
    for (const Change &c : changes)
    {
        SCOPED_TRACE(c.what);
        if (c.fromToggle)
        {
            entry->getRenderOnValue().setInt(c.on ? 1 : 0);
            entry->getRenderOnValue().changed(nullptr, UI_VALUE_CHANGED);
        }
        else
            node->setDisabled(!c.on);
        dispatch();
        EXPECT_EQ(node->isDisabled(), !c.on);
        EXPECT_EQ(entry->getRenderOnValue().getInt(), c.on ? 1 : 0);
    }
}

// A node with outputs dragged over the dock is taken; an address that
// names no node and an output node (no outputs) are not. Dropping the
// colour source makes a new "imageout" fed by it, 1.5 units to its right,
// selected and listed.
TEST_F(RCRenderControl, DropMakesAnOutput)
{
    startProgram(theHead);
    RC_Dock *dock = openRenderControl();
    ASSERT_NE(dock, nullptr);
    OP_Node *source = network()->findChild("c");
    ASSERT_NE(source, nullptr);
    RE_Event event(MSG_Address(), RE_Event::MOTION, nullptr, 0, 10, 10);
    EXPECT_EQ(dock->dragOver(source->getAddress(), event, nullptr), dock);
    EXPECT_NE(dock->dragOver(MSG_Address(), event, nullptr), dock);

    dock->dropped(source->getAddress(), event);
    dispatch();
    ASSERT_EQ(network()->getNumChildren(), 2);
    OP_Node *made = network()->findChild("imageout1");
    ASSERT_NE(dynamic_cast<COP_ImageOut *>(made), nullptr);
    EXPECT_FLOAT_EQ(made->getX(), source->getX() + 1.5f);
    EXPECT_FLOAT_EQ(made->getY(), source->getY());
    EXPECT_EQ(made->getInput(0), source);
    OP_Selection *selected = project()->getSelection();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getAddresses(), std::set<MSG_Address>{made->getAddress()});
    EXPECT_EQ(entryNames(dock->getDialog()), std::vector<std::string>{"imageout1"});

    // An output node feeds nothing: it is not taken, and a drop makes
    // nothing.
    EXPECT_NE(dock->dragOver(made->getAddress(), event, nullptr), dock);
    dock->dropped(made->getAddress(), event);
    dispatch();
    EXPECT_EQ(network()->getNumChildren(), 2);
}

// "Render" asks the project to render every output: the files appear.
TEST_F(RCRenderControl, RenderWritesTheOutputs)
{
    setenv("VONK_PLUGIN_PATH", VONK_PLUGIN_DIR, 1);
    startProgram(std::string(theHead) + output("one", myDir + "/a") + output("two", myDir + "/b"));
    unsetenv("VONK_PLUGIN_PATH");
    RC_Dock *dock = openRenderControl();
    ASSERT_NE(dock, nullptr);
    UI_Value *pressed = dock->getDialog()->getRenderButton()->getValue();
    ASSERT_NE(pressed, nullptr);
    pressed->setInt(1);
    pressed->changed(nullptr, UI_VALUE_CHANGED);
    struct stat info;
    EXPECT_TRUE(dispatchUntil([&] {
        return stat((myDir + "/a.0001.tif").c_str(), &info) == 0 &&
               stat((myDir + "/b.0001.tif").c_str(), &info) == 0 &&
               !project()->getRenderManager()->isRendering();
    }));
}

// The main menu's "Open New Render Panel" opens a second main window with
// the render control as its view.
TEST_F(RCRenderControl, OpenNewRenderPanel)
{
    startProgram(std::string(theHead) + output("out", myDir + "/a"));
    DOCK_Child *strip = findView(windowsOf("mainwindow")[0], "mainmenu");
    auto *menus = dynamic_cast<CAP_DockStripMainMenu *>(strip);
    ASSERT_NE(menus, nullptr);
    UI_Value *panel = nullptr;
    SI_MenuBar *bar = menus->getMenuBar();
    for (int m = 0; bar && m < bar->getNumChildren() && !panel; ++m)
    {
        UI_MenuStrip *menu = bar->getMenu(m) ? bar->getMenu(m)->getMenu() : nullptr;
        for (int i = 0; menu && i < menu->getNumChildren(); ++i)
        {
            auto *item = dynamic_cast<SI_Button *>(menu->getChild(i));
            auto *text = item ? dynamic_cast<LO_Text *>(item->getLook()) : nullptr;
            if (text && text->getText() && std::string(text->getText()) == "Open New Render Panel")
                panel = item->getValue();
        }
    }
    ASSERT_NE(panel, nullptr);
    panel->setInt(1);
    panel->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    std::vector<UI_TopLevelWindow *> main = windowsOf("mainwindow");
    ASSERT_EQ(main.size(), 2u);
    DOCK_Child *view = findView(main[1], "rendercontrol");
    ASSERT_NE(view, nullptr);
    auto *control = dynamic_cast<RC_Dock *>(view->getChild());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(entryNames(control->getDialog()), std::vector<std::string>{"out"});
    EXPECT_EQ(findView(main[1], "imageviewer"), nullptr) << "no default layout";
    // From a third of the screen in, at least a third of it wide and as
    // wide as the entry's rows: none is cut off.
    const int sw = RE_Server::get()->getScreenWidth(main[1]->getScreen());
    EXPECT_EQ(main[1]->getPlacedX(), sw / 3);
    EXPECT_GT(main[1]->getPlacedWidth(), sw / 3);
    EXPECT_LE(main[1]->getPlacedWidth(), sw - sw / 3);
    dispatch();
    EXPECT_EQ(control->getDialog()->getMissingWidth(), 0);
}

// Another project in the window: the entries of the old one go (their
// nodes went with it) and the new project's outputs are listed.
TEST_F(RCRenderControl, FollowsTheWindowsProject)
{
    startProgram(std::string(theHead) + output("old", myDir + "/a"));
    RC_Dock *dock = openRenderControl();
    ASSERT_NE(dock, nullptr);
    RC_RenderDialog *dialog = dock->getDialog();
    ASSERT_EQ(entryNames(dialog), std::vector<std::string>{"old"});

    UI_Action startNew(MSG_Address(), UI_Action::NEW);
    delete mainDock()->handleMessage(&startNew);
    dispatch();
    EXPECT_EQ(dialog->getNumEntries(), 0);
    EXPECT_FALSE(dialog->getRenderButton()->isEnabled());

    writeFile(myDir + "/q.vonk", std::string(theHead) + output("one", myDir + "/b") +
                                     output("two", myDir + "/c"));
    CAP_Manager::get()->loadProject((myDir + "/q.vonk").c_str(), false);
    dispatch();
    EXPECT_EQ(entryNames(dialog), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(dialog->getRenderButton()->isEnabled());
}
