#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The preference editor window on a tree of the test's own: which groups
// it shows, the list of the chosen group and the page below it, and what
// OK, Apply and Cancel do to the preferences; its window types and
// commands.

#include "CMD_Manager.h"
#include "MSG_MessageFactory.h"
#include "MSG_Queue.h"
#include "UI_WindowManager.h"
#include "PREFUI_EditGrowableList.h"
#include "PREFUI_EditHotKey.h"
#include "PREFUI_HotKeyButton.h"
#include "SI_Container.h"
#include "SI_Chooser.h"
#include "SI_Expandable.h"
#include "SI_ScrollFinite.h"
#include "PREFUI_EditList.h"
#include "PREFUI_EditValue.h"
#include "PREFUI_Editor.h"
#include "PREFUI_Page.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "RE_Event.h"
#include "PRM_DeclRange.h"
#include "CMD_Command.h"
#include "SI_Button.h"
#include "SI_DialogTestSupport.h"
#include "UI_Action.h"
#include "UI_Event.h"

#include <memory>
#include <string>
#include <vector>

namespace {

PREF_Template
text(const char *name, const char *def, int kind = 8, int type = PREF_Template::STRING)
{
    return PREF_Template(name, "help", type, PRM_DeclDefault(UT_Value(def)), PRM_DeclRange(), kind);
}

PREF_Template
group(const char *name, const PREF_Template::List &children, int kind = 8)
{
    return PREF_Template(name, "", PREF_Template::GROUP, children, kind);
}

class PREFUIWindow : public SI_DialogFixture
{
protected:
    void TearDown() override
    {
        PREF_Manager::get()->removeRootGroup("Proj");
        SI_DialogFixture::TearDown();
    }
    // A project tree: a group with a nested one, a group of kind 5 whose
    // sub-group is not shown, and the growable "Globals".
    PREF_Group *project(int extra = 0)
    {
        PREF_Template::List many;
        for (int i = 0; i < extra; ++i)
            many.push_back(text(("v" + std::to_string(i)).c_str(), "x"));
        PREF_Manager::get()->addRootGroup(group(
            "Proj",
            {text("Loose", "not shown"),
             group("Render", {PREF_Template("Threads", "help", PREF_Template::INT,
                                            PRM_DeclDefault(UT_Value(4)), PRM_DeclRange(), 8),
                              text("Name", "out"), group("Deep", {text("Flag", "on", 8, 2)})}),
             group("Resolutions", {text("HD", "1920"), group("Hidden", {})}, 5),
             group("Globals", {text("gamma", "2.2", 7)}, PREF_Template::FLAGS_GLOBAL),
             group("Many", many)}));
        return PREF_Manager::get()->findGroup("Proj");
    }
    // A group of the test's own among the user-interface preferences.
    void addLook()
    {
        PREF_Group *ui = PREF_Manager::get()->findGroup("User Interface");
        if (!ui)
        {
            PREF_Manager::get()->addRootGroup(group("User Interface", {}));
            ui = PREF_Manager::get()->findGroup("User Interface");
        }
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->addItem(group("Look", {text("Font", "Sans")})));
    }
    std::vector<std::string> groupNames(const PREFUI_Editor &e)
    {
        std::vector<std::string> out;
        for (int i = 0; i < e.getNumGroups(); ++i)
            out.push_back(e.getGroupName(i));
        return out;
    }
    std::string stored(const char *path)
    {
        UT_CharString out;
        PREF_Value *v = PREF_Manager::get()->findValue(path);
        if (!v || !v->getString(out))
            return "(none)";
        return out.buffer() ? out.buffer() : "";
    }
    void select(PREFUI_Editor &e, int row)
    {
        e.getSelection().setInt(row);
        e.getSelection().changed(nullptr, UI_VALUE_CHANGED);
        SIdispatch();
    }
    static void answer(PREFUI_Editor &e, int type)
    {
        UI_Action action(MSG_Address(), type);
        delete e.handleMessage(&action);
        SIdispatch();
    }
};

} // namespace

TEST_F(PREFUIWindow, GroupsRowsAndPages)
{
    project();
    PREFUI_Editor editor("Proj", "Edit Project Settings", nullptr, 0);
    // Only groups; kind 5 shows as a button without its sub-groups.
    EXPECT_EQ(groupNames(editor),
              (std::vector<std::string>{"Render", "Deep", "Resolutions", "Globals", "Many"}));
    EXPECT_EQ(editor.getGroupList(2)->getCount(), 0);
    // "Deep" sits in the section that "Render" titles.
    UI_Feel *section = editor.getGroupButton(0)->getParent();
    while (section && !dynamic_cast<SI_Expandable *>(section))
        section = section->getParent();
    ASSERT_NE(section, nullptr);
    static_cast<SI_Expandable *>(section)->setExpanded(true);
    bool inside = false;
    for (UI_Feel *f = editor.getGroupButton(1); f && !inside; f = f->getParent())
        inside = f == section;
    EXPECT_TRUE(inside);
    // Sibling groups are not inside each other.
    inside = false;
    for (UI_Feel *f = editor.getGroupButton(2); f && !inside; f = f->getParent())
        inside = f == section;
    EXPECT_FALSE(inside);
    EXPECT_NE(dynamic_cast<PREFUI_EditGrowableList *>(editor.getGroupList(3)), nullptr);
    EXPECT_EQ(dynamic_cast<PREFUI_EditGrowableList *>(editor.getGroupList(0)), nullptr);

    editor.chooseGroup(0);
    SIdispatch();
    ASSERT_EQ(editor.getShownList(), editor.getGroupList(0));
    EXPECT_STREQ(editor.getQuery().getColumnLabel(0), "Preference");
    EXPECT_STREQ(editor.getQuery().getItemLabel(0, 1), "Name");
    EXPECT_STREQ(editor.getQuery().getItemLabel(1, 1), "out");
    EXPECT_EQ(editor.getQuery().getColumnWidth(0, 101), 60);
    EXPECT_EQ(editor.getQuery().getColumnWidth(1, 101), 40);
    select(editor, 0);
    EXPECT_EQ(editor.getValueEditor()->getPage(), PREFUI_Page::NUMBER);
    select(editor, 1);
    EXPECT_EQ(editor.getValueEditor()->getPage(), PREFUI_Page::STRING);

    // Another group: the row stays when the new list has it, else -1 and
    // the empty page.
    editor.getQuery().setSelection(&editor.getSelection());
    editor.chooseGroup(3);
    SIdispatch();
    EXPECT_EQ(editor.getSelection().getInt(), 1);
    EXPECT_EQ(editor.getValueEditor()->getPage(), PREFUI_Page::GLOBAL);
    EXPECT_EQ(editor.getGroupButton(0)->getValue()->getInt(), 0);
    editor.chooseGroup(1);
    SIdispatch();
    EXPECT_EQ(editor.getSelection().getInt(), -1);
    EXPECT_EQ(editor.getValueEditor()->getPage(), PREFUI_Page::EMPTY);
}

TEST_F(PREFUIWindow, ApplyOkAndCancel)
{
    project();
    auto *editor = new PREFUI_Editor("Proj", "Edit Project Settings", nullptr, 0);
    PREFUI_EditList *render = editor->getGroupList(0);
    render->setValueText(1, "applied");
    answer(*editor, UI_Action::CONFIRM_APPLY);
    EXPECT_EQ(stored("Proj/Render/Name"), "applied");
    EXPECT_STREQ(render->getValueText(1), "applied");

    render->setValueText(1, "dropped");
    answer(*editor, UI_Action::CONFIRM_CANCEL);
    EXPECT_EQ(stored("Proj/Render/Name"), "applied");
    EXPECT_STREQ(render->getValueText(1), "applied");

    render->setValueText(1, "ok");
    answer(*editor, UI_Action::CONFIRM_YES);
    EXPECT_EQ(stored("Proj/Render/Name"), "ok");
    delete editor;
}

TEST_F(PREFUIWindow, TwoWindowsOnOneProject)
{
    // One window removes a global and applies; the other's rows follow, and
    // applying and drawing it touches no deleted value.
    project();
    PREFUI_Editor first("Proj", "Edit Project Settings", nullptr, 0);
    PREFUI_Editor second("Proj", "Edit Project Settings", nullptr, 0);
    PREFUI_EditList *a = first.getGroupList(3), *b = second.getGroupList(3);
    second.chooseGroup(3);
    SIdispatch();
    select(second, 0);
    ASSERT_EQ(second.getValueEditor()->getPage(), PREFUI_Page::GLOBAL);
    b->setValueText(0, "pending");
    ASSERT_TRUE(a->removeItem(0));
    answer(first, UI_Action::CONFIRM_APPLY);
    EXPECT_EQ(PREF_Manager::get()->findValue("Proj/Globals/gamma"), nullptr);
    EXPECT_EQ(b->getCount(), 1);
    for (int r = 0; r < b->getCount(); ++r)
        second.getQuery().getItemLabel(1, r);
    answer(second, UI_Action::CONFIRM_APPLY);
    EXPECT_EQ(PREF_Manager::get()->findGroup("Proj/Globals")->getNumChildren(), 0);
}

TEST_F(PREFUIWindow, AGroupOf500ValuesOpensWithOneRebuild)
{
    project(500);
    PREFUI_Editor editor("Proj", "Edit Project Settings", nullptr, 0);
    EXPECT_EQ(editor.getGroupList(4)->getCount(), 500);
    editor.chooseGroup(4);
    SIdispatch();
    EXPECT_EQ(editor.getListRebuilds(), 1);
}

TEST_F(PREFUIWindow, WindowTypesAndCommands)
{
    ASSERT_TRUE(PREFUI_Editor::start());
    CMD_Command *general = CMD_Manager::get()->findCommand("Window", "Edit Preferences");
    ASSERT_NE(general, nullptr);
    EXPECT_STREQ(general->getCommandText(),
                 "ui_window_action window_open_internal {editpreferences}");
    EXPECT_NE(CMD_Manager::get()->findCommand("Window", "Edit Project Preferences"), nullptr);
    PREFUI_Editor::stop();
    EXPECT_EQ(CMD_Manager::get()->findCommand("Window", "Edit Preferences"), nullptr);
    // A command that is there already makes the start fail.
    ASSERT_TRUE(CMD_Manager::get()->registerCommand("Edit Preferences", "Window", 0, "x", false));
    EXPECT_FALSE(PREFUI_Editor::start());
    PREFUI_Editor::stop();
}

TEST_F(PREFUIWindow, OnlyTheGeneralEditorRefreshesTheWindows)
{
    // A window of the test: it hears the refresh the server posts to every
    // window after the user-interface preferences were applied.
    TEST_Owner owner;
    auto *window = new TEST_TopWindow(owner.address(), 0, 0, 50, 50);
    window->open(nullptr);
    settle();
    addLook();
    project();
    PREFUI_Editor general("User Interface", "Edit General Preferences", nullptr, 0);
    PREFUI_Editor projectEditor("Proj", "Edit Project Settings", nullptr, 0);

    owner.mySeen.clear();
    answer(projectEditor, UI_Action::CONFIRM_APPLY);
    settle();
    EXPECT_EQ(owner.count(RE_Event::REFRESH), 0);
    answer(general, UI_Action::CONFIRM_APPLY);
    settle();
    EXPECT_EQ(owner.count(RE_Event::REFRESH), 1);
    delete window;
    PREF_Manager::get()->findGroup("User Interface")->removeItem("Look");
}

TEST_F(PREFUIWindow, TheCommandOpensTheWindowAndOkClosesIt)
{
    addLook();
    ASSERT_TRUE(PREFUI_Editor::start());
    UI_WindowManager *windows = UI_WindowManager::get();
    CMD_Command *command = CMD_Manager::get()->findCommand("Window", "Edit Preferences");
    ASSERT_NE(command, nullptr);
    // The command's text is the request the window manager opens it by.
    std::unique_ptr<MSG_Message> request(
        MSG_MessageFactory::createMessage(command->getCommandText()));
    ASSERT_NE(request, nullptr);
    delete windows->handleMessage(request.get());
    settle();
    ASSERT_EQ(windows->getNumWindows(), 1);
    auto *editor = dynamic_cast<PREFUI_Editor *>(windows->getWindow(0));
    ASSERT_NE(editor, nullptr);
    EXPECT_STREQ(editor->getRootPath(), "User Interface");
    int w = 0, h = 0;
    editor->getNaturalSize(w, h);
    EXPECT_GE(w, 600);
    EXPECT_GE(h, 475);
    int look = -1;
    for (int i = 0; i < editor->getNumGroups(); ++i)
        if (std::string(editor->getGroupName(i)) == "Look")
            look = i;
    ASSERT_GE(look, 0);

    editor->getGroupList(look)->setValueText(0, "Mono");
    answer(*editor, UI_Action::CONFIRM_APPLY);
    settle();
    EXPECT_EQ(windows->getNumWindows(), 1);
    EXPECT_EQ(stored("User Interface/Look/Font"), "Mono");
    answer(*editor, UI_Action::CONFIRM_YES);
    settle();
    EXPECT_EQ(windows->getNumWindows(), 0);
    PREFUI_Editor::stop();
    PREF_Manager::get()->findGroup("User Interface")->removeItem("Look");
}

TEST_F(PREFUIWindow, TheHotKeyPageKeepsWhatItWrote)
{
    // A row without a key: "Hot Key Assigned" on, then Shift held during a
    // grab writes the empty keystroke. The page is not handed that text
    // back, so the key button stays usable and the grab can go on.
    PREF_Manager::get()->addRootGroup(
        group("Proj", {group("Keys", {text("Open", "", 4), text("Save", "C-s", 4)}, 4)}));
    PREFUI_Editor editor("Proj", "Edit Project Settings", nullptr, 0);
    editor.getQuery().setSelection(&editor.getSelection());
    editor.chooseGroup(0);
    SIdispatch();
    EXPECT_STREQ(editor.getQuery().getItemLabel(1, 1), "Ctrl-s");
    select(editor, 0);
    ASSERT_EQ(editor.getValueEditor()->getPage(), PREFUI_Page::HOTKEY);
    auto *keys = dynamic_cast<PREFUI_EditHotKey *>(editor.getValueEditor()->getEditor(PREFUI_Page::HOTKEY));
    ASSERT_NE(keys, nullptr);
    keys->getAssigned().setInt(1);
    keys->getAssigned().changed(nullptr, UI_VALUE_CHANGED);
    SIdispatch();
    ASSERT_TRUE(keys->getModifierRow()->isEnabled());
    keys->getShift().setInt(1);
    keys->getShift().changed(keys->getKeyButton(), UI_VALUE_CHANGED);
    SIdispatch();
    EXPECT_TRUE(keys->getModifierRow()->isEnabled());
    EXPECT_EQ(keys->getShift().getInt(), 1);
    keys->getKeyName().setString("F2");
    keys->getKeyName().changed(keys->getKeyButton(), UI_VALUE_CHANGED);
    SIdispatch();
    EXPECT_STREQ(editor.getShownList()->getValueText(0), "S-F2");
    EXPECT_STREQ(editor.getQuery().getItemLabel(1, 0), "Shift-F2");
    // Another row is handed to the page as usual.
    select(editor, 1);
    EXPECT_EQ(keys->getControl().getInt(), 1);
    EXPECT_STREQ(keys->getKeyName().getString(), "s");
}

// Opened at 600 x 475, the category tree and the value list fill the
// window between them (the tree about a third of its width, both nearly
// its height) and the button row stays inside it.
TEST_F(PREFUIWindow, TheTreeAndTheListFillTheWindow)
{
    project();
    PREFUI_Editor editor("Proj", "Edit Project Settings", nullptr, 0);
    editor.open();
    settle();
    ASSERT_EQ(editor.getRequestedWidth(), 600);
    ASSERT_EQ(editor.getRequestedHeight(), 475);
    auto rectIn = [&](UI_Feel *feel, int &x, int &y) {
        x = y = 0;
        feel->toAncestor(&editor, x, y);
    };
    UI_Feel *tree = editor.getGroupButton(0);
    while (tree && !dynamic_cast<SI_ScrollFinite *>(tree))
        tree = tree->getParent();
    ASSERT_NE(tree, nullptr);
    SI_Chooser *list = editor.getChooser();
    int tx, ty, lx, ly;
    rectIn(tree, tx, ty);
    rectIn(list, lx, ly);
    EXPECT_GE(tree->getPlacedWidth(), 160);
    EXPECT_GE(tree->getPlacedHeight(), 350);
    EXPECT_GE(list->getPlacedWidth(), 330);
    EXPECT_GE(list->getPlacedHeight(), 150);
    EXPECT_GE(lx, tx + tree->getPlacedWidth()) << "the list overlaps the tree";
    EXPECT_LE(lx + list->getPlacedWidth(), 600);
    // The last child is the button row.
    UI_Feel *row = editor.getChild(editor.getNumChildren() - 1);
    int rx, ry;
    rectIn(row, rx, ry);
    EXPECT_GT(row->getPlacedHeight(), 0);
    EXPECT_LE(ry + row->getPlacedHeight(), 475) << "the buttons are cut off";
    EXPECT_GE(ry, ly + list->getPlacedHeight()) << "the buttons lie over the list";
    editor.close();
}
