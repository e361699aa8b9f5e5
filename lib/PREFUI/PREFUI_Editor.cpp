/*
 * Registers the two preference windows with the commands that open them, and implements the dialog
 * itself. The constructor walks the groups below a root and gives each one a list of pending
 * texts, a radio button in the tree and a value bound to that button. Choosing a button runs
 * groupChosen, which points the chooser and the value editor at that group's list. OK and Apply
 * write all the lists, Cancel reverts them, and the lists' change messages make the chooser
 * redraw.
 */
#include "PREFUI_Editor.h"

#include "CMD_Manager.h"
#include "MSG_Handlers.h"
#include "PI_PluginMgr.h"
#include "PREFUI_EditGrowableList.h"
#include "PREFUI_EditList.h"
#include "PREFUI_EditValue.h"
#include "PREFUI_Notify.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "RE_Server.h"
#include "SI_Button.h"
#include "SI_Chooser.h"
#include "SI_Container.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_Looks.h"
#include "SI_ScrollFinite.h"
#include "SI_Split.h"
#include "UI_Action.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutPercentHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_ScrollFinite.h"
#include "UI_WindowAction.h"
#include "UI_WindowActionTarget.h"
#include "UI_WindowCreator.h"
#include "UI_WindowManager.h"

#include <algorithm>
#include <cstring>

namespace {

const char *const theContext = "Window";
const char *const theUserRoot = "User Interface";

// Ties a window's label, which also names its command, to its type name and to the function that
// builds it.
struct WindowType
{
    const char *label;
    const char *typeName;
    UI_WindowCreator::CreateFunction create;
};

const WindowType theTypes[] = {
    {"Edit Preferences", "editpreferences", &PREFUI_Editor::createGeneral},
    {"Edit Project Preferences", "editprojectprefs", &PREFUI_Editor::createProject},
};

// Filled by start and emptied by stop; the index matches theTypes.
UI_WindowCreator *theCreators[2] = {nullptr, nullptr};

} // namespace

bool
PREFUI_Editor::start()
{
    for (int i = 0; i < 2; ++i)
    {
        // A creator left from an earlier start is used again, not replaced.
        if (!theCreators[i])
            theCreators[i] =
                new UI_WindowCreator(theTypes[i].label, theTypes[i].typeName, theTypes[i].create, 1);
        if (UI_WindowManager *windows = UI_WindowManager::get())
            windows->registerCreator(theCreators[i]);
    }
    CMD_Manager *commands = CMD_Manager::get();
    for (const WindowType &type : theTypes)
    {
        // For the first type this gives: ui_window_action window_open_internal {editpreferences}.
        // The type name in braces is the one its creator was made with.
        UT_CharString text("ui_window_action window_open_internal {");
        text.append(type.typeName);
        text.append('}');
        // A failure here returns before PREFUI_Notify::start, and what was registered so far stays
        // until stop is called.
        if (!commands || !commands->registerCommand(type.label, theContext, 0, text.buffer(), false))
            return false;
    }
    return PREFUI_Notify::start();
}

void
PREFUI_Editor::stop()
{
    PREFUI_Notify::stop();
    if (CMD_Manager *commands = CMD_Manager::get())
        for (const WindowType &type : theTypes)
            commands->unregisterCommand(theContext, type.label);
    // The loop variable is a reference, so setting it to null clears the entry in theCreators and
    // a later start builds a new creator.
    for (UI_WindowCreator *&creator : theCreators)
    {
        if (UI_WindowManager *windows = UI_WindowManager::get())
            windows->unregisterCreator(creator);
        delete creator;
        creator = nullptr;
    }
}

UI_TopLevelWindow *
PREFUI_Editor::createGeneral(UI_WindowCreator *creator, const char *, int screen, int)
{
    return new PREFUI_Editor(theUserRoot, "Edit General Preferences", creator, screen);
}

UI_TopLevelWindow *
PREFUI_Editor::createProject(UI_WindowCreator *creator, const char *, int screen, int)
{
    const char *project = nullptr;
    if (PI_PluginMgr *plugins = PI_PluginMgr::get())
        project = plugins->getProjectName();
    // Without a plugin manager or a project name the root path is empty, and fillTree then leaves
    // the tree without groups.
    return new PREFUI_Editor(project ? project : "", "Edit Project Settings", creator, screen);
}

PREFUI_Editor::PREFUI_Editor(const char *rootPath, const char *title, UI_WindowCreator *type,
                             int screen)
    : SI_DialogWindow(title, 19, type, screen, false), myRootPath(rootPath ? rootPath : ""),
      mySelection(-1)
{
    buildContents();
    buildButtonRow();
    mySelection.setInt(-1);
}

PREFUI_Editor::~PREFUI_Editor()
{
    for (Group &group : myGroups)
        group.value->removeInterest(this);
    // The value editor stops listening to its list, and the widgets go
    // before the lists and values they are bound to.
    if (myValueEditor)
        myValueEditor->setList(nullptr);
    myQuery.setList(nullptr);
    removeAllChildren();
    myValueEditor = nullptr;
    myChooser = nullptr;
    for (Group &group : myGroups)
    {
        delete group.list;
        delete group.value;
    }
    myGroups.clear();
}

void
PREFUI_Editor::buildContents()
{
    auto *fractions = new UI_LayoutPercentHorizontal(false, UI_Layout::TOP, 0, 0, 0, false);
    auto *contents = new SI_Container(true, SI_Looks::NONE, fractions);

    auto *tree = new UI_ScrollFinite(new UI_LayoutVertical(UI_Layout::LEFT, 2, 1, 0, false),
                                     nullptr, 200, 400);
    auto *treeSide = new SI_Container(true, SI_Looks::NONE,
                                      new UI_LayoutHorizontal(UI_Layout::LEFT, 0, 0, 0, false));
    auto *treeScroll = new SI_ScrollFinite(tree, true, true);
    treeSide->addChild(treeScroll);

    auto *listSide = new SI_Container(true, SI_Looks::NONE,
                                      new UI_LayoutVertical(UI_Layout::LEFT, 0, 4, 0, false));
    myChooser = new SI_Chooser(10, &myQuery, true, true);
    myValueEditor = new PREFUI_EditValue();
    // The value editor follows the same mySelection that open hands to myQuery, so the row picked
    // in the chooser is the row it edits.
    myValueEditor->setSelection(&mySelection);
    listSide->addChild(myChooser);
    listSide->addChild(myValueEditor);

    contents->addChild(treeSide);
    contents->addChild(new SI_Split(false, 8));
    contents->addChild(listSide);
    // The tree, the split bar at its natural width, the list.
    const float shares[] = {0.35f, -1.0f, 0.65f};
    // Existing shares are overwritten and missing ones appended. If the layout starts with none, i
    // = 0 appends 0.35, the count is then 1, so i = 1 appends -1 and i = 2 appends 0.65.
    for (int i = 0; i < 3; ++i)
        if (i < fractions->getShareCount())
            fractions->setShare(i, shares[i]);
        else
            fractions->appendShare(shares[i]);
    fillTree(tree);
    // The tree and the list fill the window the editor opens at; the value
    // editor below the list keeps its height, and the button row its own.
    for (UI_Feel *feel : {static_cast<UI_Feel *>(contents), static_cast<UI_Feel *>(treeSide),
                          static_cast<UI_Feel *>(treeScroll), static_cast<UI_Feel *>(listSide),
                          static_cast<UI_Feel *>(myChooser)})
    {
        feel->setStretchHorizontal(true);
        feel->setStretchVertical(true);
    }
    myValueEditor->setStretchHorizontal(true);
    addChild(contents);
}

void
PREFUI_Editor::fillTree(UI_Container *tree)
{
    PREF_Manager *prefs = PREF_Manager::get();
    PREF_Group *root = prefs && !myRootPath.isEmpty() ? prefs->findGroup(myRootPath.buffer()) : nullptr;
    if (!root)
        return;
    for (auto it = root->childBegin(); it != root->childEnd(); ++it)
        if (auto *group = dynamic_cast<PREF_Group *>(*it))
            addGroup(group, tree);
}

// Adds one group and, by recursion, its sub-groups, so myGroups holds each parent ahead of its
// children and the public index runs depth first. The list and the value made here are owned
// through myGroups and deleted in the destructor; the button goes with the widgets.
void
PREFUI_Editor::addGroup(PREF_Group *group, UI_Container *tree)
{
    Group entry;
    entry.value = new UI_Value(0);
    entry.name = group->getName();
    entry.list = group->getTemplate().isGlobalGroup() ? new PREFUI_EditGrowableList(group)
                                                      : new PREFUI_EditList(group);
    entry.button = new SI_Button(group->getName(), UI_Button::RADIO, SI_Looks::BUTTON, 0, 0, 0,
                                 4, 2);
    entry.button->setValue(entry.value);
    entry.value->addInterest(this, static_cast<UI_EventMethod>(&PREFUI_Editor::groupChosen));
    // The editor listens to every list, not just the shown one, so a change in any of them
    // refreshes the chooser.
    entry.list->addListener(getAddress());
    // The entry is copied, and the recursion below may grow the vector and move its elements;
    // entry itself is a local and stays valid.
    myGroups.push_back(entry);

    // One tree level: a folding section titled by the group's button, its
    // sub-groups below (none for the groups the editor does not open).
    auto *level = new SI_Hierarchy(0, 0);
    auto *section = new SI_Expandable();
    section->addChild(entry.button);
    int kind = group->getTemplate().getFlags();
    // The same two kinds get no rows from PREFUI_EditList::readRows.
    if (kind != 5 && kind != 6)
        for (auto it = group->childBegin(); it != group->childEnd(); ++it)
            if (auto *child = dynamic_cast<PREF_Group *>(*it))
                addGroup(child, section);
    level->addChild(section);
    tree->addChild(level);
}

const char *
PREFUI_Editor::getGroupName(int index) const
{
    return index >= 0 && index < getNumGroups() ? myGroups[index].name.buffer() : nullptr;
}

PREFUI_EditList *
PREFUI_Editor::getGroupList(int index) const
{
    return index >= 0 && index < getNumGroups() ? myGroups[index].list : nullptr;
}

SI_Button *
PREFUI_Editor::getGroupButton(int index) const
{
    return index >= 0 && index < getNumGroups() ? myGroups[index].button : nullptr;
}

void
PREFUI_Editor::chooseGroup(int index)
{
    if (index < 0 || index >= getNumGroups())
        return;
    myGroups[index].value->setInt(1);
    // The change is announced with the group's button as its source, and the interest set up in
    // addGroup brings it to groupChosen.
    myGroups[index].value->changed(myGroups[index].button, UI_VALUE_CHANGED);
}

void
PREFUI_Editor::groupChosen(UI_Event *event)
{
    UI_Value *value = event ? event->getValue() : nullptr;
    // Only a value that was switched on counts. The loop below sets the other values to 0 and
    // announces that, and those changes end here instead of choosing a group again.
    if (!value || value->getInt() == 0)
        return;
    for (Group &group : myGroups)
    {
        if (group.value == value)
        {
            myQuery.setList(group.list);
            myValueEditor->setList(group.list);
            myChooser->scrollToStart();
            myChooser->relayoutTop();
            ++myListRebuilds;
        }
        else if (group.value->getInt() != 0)
        {
            // The group buttons are one radio set.
            group.value->setInt(0);
            group.value->changed(this, UI_VALUE_CHANGED);
        }
    }
}

void
PREFUI_Editor::applyAll()
{
    // All groups are written, including those whose rows were never shown.
    for (Group &group : myGroups)
        group.list->apply();
    // Windows are refreshed only when the edited root is the one createGeneral uses.
    if (myRootPath.compare(theUserRoot) == 0)
        if (RE_Server *server = RE_Server::get())
            server->refreshWindows();
}

void
PREFUI_Editor::revertAll()
{
    for (Group &group : myGroups)
        group.list->revert();
}

void
PREFUI_Editor::closeWindow()
{
    close();
    UI_WindowManager *windows = UI_WindowManager::get();
    // Without a window manager the window is closed but no WINDOW_CLOSE message is posted.
    if (!windows)
        return;
    getInterface().postMessage(
        new UI_WindowActionTarget(getAddress(), UI_WindowAction::WINDOW_CLOSE, getAddress()),
        windows->getAddress());
}

typedef MSG_Handlers<PREFUI_Editor> PREFUI_EditorHandlers;

const PREFUI_EditorHandlers PREFUI_Editor::theHandlers = {
    PREFUI_EditorHandlers::on<&PREFUI_Editor::onOk>(UI_Action::getTable(), UI_Action::CONFIRM_YES),
    PREFUI_EditorHandlers::on<&PREFUI_Editor::onCancel>(UI_Action::getTable(),
                                                        UI_Action::CONFIRM_CANCEL),
    PREFUI_EditorHandlers::on<&PREFUI_Editor::onApply>(UI_Action::getTable(),
                                                       UI_Action::CONFIRM_APPLY),
    PREFUI_EditorHandlers::on<&PREFUI_Editor::onListChanged>(PREFUI_Notify::getTable(),
                                                             PREFUI_Notify::CURVALUE_CHANGED),
};

MSG_Message *
PREFUI_Editor::handleMessage(MSG_Message *msg)
{
    // Messages with no entry in the table fall through to the dialog's own handling.
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

void
PREFUI_Editor::onOk(const UI_Action &)
{
    // Written before the window closes, as the lists belong to this window and are deleted with
    // it.
    applyAll();
    closeWindow();
}

void
PREFUI_Editor::onCancel(const UI_Action &)
{
    revertAll();
    closeWindow();
}

void
PREFUI_Editor::onApply(const UI_Action &)
{
    applyAll();
}

void
PREFUI_Editor::onListChanged(const PREFUI_Notify &)
{
    // A list changed: the rows are laid out and drawn again.
    if (myChooser)
    {
        myChooser->relayoutTop();
        myChooser->refresh(UI_REFRESH_NOW);
    }
}

void
PREFUI_Editor::getNaturalSize(int &width, int &height)
{
    SI_DialogWindow::getNaturalSize(width, height);
    // The window never asks for less than 600 by 475: a natural size of 500 by 700 becomes 600 by
    // 700.
    width = std::max(width, 600);
    height = std::max(height, 475);
}

void
PREFUI_Editor::open()
{
    myQuery.setSelection(&mySelection);
    // The size is set on the first open only, so opening the window again keeps the size it has by
    // then.
    if (!myLaidOut)
    {
        myLaidOut = true;
        setSize(600, 475);
        relayoutTop();
    }
    SI_DialogWindow::open();
}
