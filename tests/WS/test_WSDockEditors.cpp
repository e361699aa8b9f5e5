// The windows the worksheet dock opens on a real X server: the group
// editors raised for the group they show and replaced for another one, the
// custom-name editor with its node-menu reload, the "Name for New Custom
// Node?" prompt, and the group node panel's main window.
#include "COPUI_Action.h"
#include "EGIO_Editor.h"
#include "RE_Window.h"
#include "PRM_Parm.h"
#include "NP_State.h"
#include "NP_ParmCreator.h"
#include "NP_Base.h"
#include "EE_ExprEditor.h"
#include "EPLE_Editor.h"
#include "NP_EditorSlot.h"
#include "OP_Selection.h"
#include "SI_PromptUser.h"
#include "SI_TextEditField.h"
#include "UI_Action.h"
#include "UI_Feel.h"
#include "UI_TextEdit.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowManager.h"
#include "UI_WindowReturn.h"
#include "WS_CustomNameEditor.h"
#include "WS_DockEditors.h"
#include "WS_DockFixture.h"
#include "WS_WindowRecorder.h"
#include "WS_Network.h"

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class WSDockEditors : public WS_DockFixture
{
protected:
    WSDockEditors() : WS_DockFixture(true) {}
    void TearDown() override
    {
        NP_EditorSlot::extraParms().closeAll();
        NP_EditorSlot::groupIO().closeAll();
        WS_DockEditors::customNames().closeAll();
        WS_DockFixture::TearDown();
    }
    void ask(int type)
    {
        COPUI_Action action(type);
        delete dock->handleMessage(&action);
        SIdispatch();
    }
    void show(OP_Node *group) { dock->getNetwork()->setNode(group); }
    size_t count(const char *word) const
    {
        size_t n = 0;
        for (const auto &e : recorder.getEntries())
            n += e.text.find(word) != std::string::npos;
        return n;
    }
    // The size the X server gives the window once it is mapped.
    static void mappedSize(UI_TopLevelWindow *window, int &width, int &height)
    {
        width = height = 0;
        Display *d = RE_Server::get()->getDisplay();
        XSync(d, False);
        XWindowAttributes a;
        if (window && window->getWindow() &&
            XGetWindowAttributes(d, window->getWindow()->getXWindow(), &a))
        {
            width = a.width;
            height = a.height;
        }
    }
};

// Asked again for the group it shows, an editor is raised; for another
// group the open one goes first. Closing a window forgets only it.
TEST_F(WSDockEditors, GroupEditorsAreRaisedOrReplaced)
{
    OP_Node *g1 = top->createChild("group", "g1");
    OP_Node *g2 = top->createChild("group", "g2");
    ASSERT_TRUE(g1 && g2);
    struct Case
    {
        int request;
        NP_EditorSlot *slot;
        const char *title;
    } cases[] = {
        {COPUI_Action::EXTRAPARMSEDIT, &NP_EditorSlot::extraParms(), "Edit Parameters"},
        {COPUI_Action::GROUPIOEDIT, &NP_EditorSlot::groupIO(), "Edit Group Input/Output"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.title);
        show(g1);
        ask(c.request);
        auto *first = dynamic_cast<UI_TopLevelWindow *>(c.slot->getWindow());
        ASSERT_NE(first, nullptr);
        EXPECT_STREQ(first->getTitle(), c.title);
        EXPECT_TRUE(first->isOpen());
        int width, height;
        mappedSize(first, width, height);
        EXPECT_GE(width, 700);
        EXPECT_GE(height, 500);
        ask(c.request);
        EXPECT_EQ(c.slot->getWindow(), first);
        EXPECT_EQ(c.slot->getNumWindows(), 1);

        show(g2);
        ask(c.request);
        UI_Object *second = c.slot->getWindow();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(c.slot->getNumWindows(), 1);
        OP_Node *shown = c.request == COPUI_Action::EXTRAPARMSEDIT
                             ? dynamic_cast<EPLE_Editor *>(second)->getGroup()
                             : dynamic_cast<EGIO_Editor *>(second)->getGroup();
        EXPECT_EQ(shown, g2);

        // Cancel closes it; the dock's next request opens a new one.
        UI_Action cancel(UI_Action::CONFIRM_CANCEL);
        delete second->handleMessage(&cancel);
        SIdispatch();
        EXPECT_EQ(c.slot->getWindow(), nullptr);
        ask(c.request);
        EXPECT_NE(c.slot->getWindow(), nullptr);
        c.slot->closeAll();
    }
}

// "Manage Custom" is one window too; applying it has the node menus read
// their custom nodes again.
TEST_F(WSDockEditors, CustomNamesReloadTheNodeMenusWhenApplied)
{
    ask(COPUI_Action::MANAGE_CUSTOM);
    auto *editor = dynamic_cast<WS_CustomNameEditor *>(WS_DockEditors::customNames().getWindow());
    ASSERT_NE(editor, nullptr);
    EXPECT_STREQ(editor->getTitle(), "Manage Custom");
    EXPECT_TRUE(editor->isOpen());
    ask(COPUI_Action::MANAGE_CUSTOM);
    EXPECT_EQ(WS_DockEditors::customNames().getWindow(), editor);

    COPUI_Request::setRecorder(&recorder);
    UI_Action ok(UI_Action::CONFIRM_YES);
    delete editor->handleMessage(&ok);
    SIdispatch();
    EXPECT_EQ(count("groupchange"), 1u) << recorder.texts();
    EXPECT_EQ(WS_DockEditors::customNames().getWindow(), nullptr);
}

// "Save Selected As Custom" asks for the name; what is typed is checked
// before anything is written.
TEST_F(WSDockEditors, TheCustomNamePromptSavesTheSelection)
{
    OP_Node *a = top->createChild("plate", "a");
    project->getSelection()->add(a->getAddress());
    COPUI_Request::setRecorder(&recorder);
    struct Case
    {
        const char *typed;
        bool written;
    } cases[] = {{"../grp", false}, {"a/b", false}, {"", false}, {"grp", true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.typed);
        recorder.clear();
        ask(COPUI_Action::SAVE_AS_CUSTOM);
        SI_PromptUser *prompt = dock->getCustomPrompt();
        ASSERT_NE(prompt, nullptr);
        EXPECT_STREQ(prompt->getTitle(), "Name for New Custom Node?");
        EXPECT_TRUE(prompt->isOpen());
        ASSERT_NE(prompt->getField(), nullptr);
        // The field starts empty every time.
        EXPECT_EQ(SIshownText(prompt->getField()->getTextEdit()), "");
        prompt->getField()->getTextEdit()->insertText(c.typed);
        UI_Action ok(UI_Action::CONFIRM_YES);
        delete prompt->handleMessage(&ok);
        SIdispatch();
        EXPECT_FALSE(prompt->isOpen());
        EXPECT_EQ(count("save_selection"), c.written ? 1u : 0u) << recorder.texts();
        if (c.written)
        {
            EXPECT_EQ(count("/.vonk/2.2/Custom/grp.custom}"), 1u) << recorder.texts();
            EXPECT_EQ(count("groupchange"), 1u);
        }
    }
}

// The title of every window on the X server with the title, top down.
std::vector<Window>
windowsTitled(Display *d, const char *title)
{
    std::vector<Window> found;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XSync(d, False);
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return found;
    for (unsigned i = count; i-- > 0;)
    {
        // Other test programs share the server: only this program's own
        // windows count.
        if (!RE_Server::get()->findWindow(children[i]))
            continue;
        XWindowAttributes a;
        char *name = nullptr;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            XFetchName(d, children[i], &name) && name)
        {
            if (std::string(name) == title)
                found.push_back(children[i]);
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// A node panel's "Edit Expression" on a plain value: the value becomes an
// expression, and the editor shows on the screen under the parameter's
// name; its OK sends the curve back and takes the window away.
TEST_F(WSDockEditors, TheNodePanelOpensTheExpressionEditor)
{
    ASSERT_TRUE(NP_ParmCreator::startCreator());
    OP_Node *plate = top->createChild("plate", "a");
    ASSERT_NE(plate, nullptr);
    PRM_Base *size = plate->getParm("size");
    ASSERT_NE(size, nullptr);
    {
        NP_State state(env.get());
        std::unique_ptr<NP_Base> widget(NP_ParmCreator::create(plate, size, &state));
        ASSERT_NE(widget, nullptr);
        widget->editExpression();
        SIdispatch();
        Display *d = RE_Server::get()->getDisplay();
        const std::vector<Window> shown = windowsTitled(d, "Edit Expression for 'size'");
        ASSERT_EQ(shown.size(), 1u);
        RE_Window *window = RE_Server::get()->findWindow(shown[0]);
        ASSERT_NE(window, nullptr);
        auto *editor = dynamic_cast<EE_ExprEditor *>(UI_Feel::castFromAddress(window->getOwner()));
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(size->hasExpression());

        editor->setText("$F*3");
        COPUI_Request::setRecorder(&recorder);
        UI_Action ok(UI_Action::CONFIRM_YES);
        delete editor->handleMessage(&ok);
        COPUI_Request::setRecorder(nullptr);
        SIdispatch();
        EXPECT_EQ(count("setparmcurve"), 1u) << recorder.texts();
        EXPECT_TRUE(windowsTitled(d, "Edit Expression for 'size'").empty());
    }
    NP_ParmCreator::stopCreator();
}

// The group node panel: a main window in the bottom third of the screen,
// a third of its width, without its default layout, then a node panel in
// it that is given the group.
TEST_F(WSDockEditors, TheGroupNodePanelOpensInTheBottomThird)
{
    // The manager started here is stopped at the end, so the test leaves
    // nothing behind.
    struct ManagerScope
    {
        bool started = false;
        ~ManagerScope()
        {
            if (started)
                UI_WindowManager::stop();
        }
    } manager;
    if (!UI_WindowManager::get())
    {
        manager.started = true;
        ASSERT_TRUE(UI_WindowManager::start());
    }
    OP_Node *g = top->createChild("group", "g");
    show(g);
    WS_WindowRecorder panels;
    COPUI_Request::setRecorder(&panels);
    ask(COPUI_Action::GROUPNODEPANEL);
    ASSERT_EQ(panels.getEntries().size(), 2u) << panels.texts();
    const int w = RE_Server::get()->getScreenWidth(dock->getScreen());
    const int h = RE_Server::get()->getScreenHeight(dock->getScreen());
    const std::string main = panels.getEntries()[0].text;
    EXPECT_NE(main.find("window_open {mainwindow}"), std::string::npos) << main;
    EXPECT_NE(main.find(" lo 0 " + std::to_string(h / 3 * 2)), std::string::npos) << main;
    EXPECT_NE(main.find(" si " + std::to_string(w / 3) + " " + std::to_string(h / 3)),
              std::string::npos)
        << main;
    EXPECT_NE(main.find(" ndl"), std::string::npos) << main;
    EXPECT_EQ(panels.getEntries()[1].target, panels.window.getAddress());
    EXPECT_NE(panels.getEntries()[1].text.find("window_open {nodepanel}"), std::string::npos);
    EXPECT_EQ(panels.view.shown, g->getAddress());
}

} // namespace
