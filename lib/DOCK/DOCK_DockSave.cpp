// The dock's saved layouts: saving through the window manager, saving
// under a name in the user's layouts of the kind, the name prompt and the
// reactions to the layouts menu.

#include "DOCK_Dock.h"

#include "DOCK_LayoutsMenuList.h"
#include "OS_Directory.h"
#include "OS_File.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_PromptUser.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UI_WindowAction.h"
#include "UI_WindowActionTargetFileName.h"
#include "UI_WindowManager.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <cstring>

// What the dock makes on first use for its layouts: the menu list, the
// name prompt and the value the prompt writes the name into. Each stops
// being listened to before it goes.
struct DOCK_Dock::LayoutState
{
    explicit LayoutState(DOCK_Dock *owner) : dock(owner) {}
    ~LayoutState()
    {
        // The menu, prompt and name are each made on first use, so any of them may still be null
        // here when the dock goes.
        if (menu)
        {
            menu->removeInterest(dock);
            delete menu;
        }
        if (prompt)
        {
            // The prompt gives up the value before either is deleted: the value belongs to this
            // state and is deleted separately below.
            prompt->setValue(nullptr);
            delete prompt;
        }
        if (name)
        {
            name->removeInterest(dock);
            delete name;
        }
    }

    // The dock that listens to the menu and the name. It is not owned; the destructor needs it to
    // take those interests back.
    DOCK_Dock *dock;
    DOCK_LayoutsMenuList *menu = nullptr;
    SI_PromptUser *prompt = nullptr;
    UI_Value *name = nullptr;
};

namespace {

// Shared by every dock. While it is empty, getUserLayoutsDirectory falls back to the "Layouts"
// directory of the user.
UT_CharString theUserLayouts;

void
showText(const char *text, UI_Feel *feel)
{
    if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
        dialogs->showMessage(feel ? feel->getScreen() : -1, text);
}

// Every error of the list, one a line, in the error dialog.
void
showAll(const UT_ErrorList &errors, UI_Feel *feel)
{
    UT_CharString text;
    errors.getMessages(text);
    if (!text.isEmpty())
        showText(text.buffer(), feel);
}

} // namespace

DOCK_Dock::LayoutState &
DOCK_Dock::layoutState()
{
    // The shared_ptr takes its deleter here, where LayoutState is a complete type, so the dock can
    // be destroyed in code that sees no more than its declaration.
    if (!myLayoutState)
        myLayoutState = std::shared_ptr<LayoutState>(new LayoutState(this));
    return *myLayoutState;
}

DOCK_LayoutsMenuList *
DOCK_Dock::getLayoutsMenu()
{
    LayoutState &state = layoutState();
    if (!state.menu)
    {
        state.menu = new DOCK_LayoutsMenuList(this);
        state.menu->addInterest(this, static_cast<UI_EventMethod>(&DOCK_Dock::layoutChosen));
    }
    return state.menu;
}

void
DOCK_Dock::setUserLayoutsDirectory(const char *directory)
{
    // A null directory clears the setting and so brings back the default place.
    theUserLayouts = directory ? directory : "";
}

bool
DOCK_Dock::getUserLayoutsDirectory(UT_CharString &out)
{
    if (theUserLayouts.isEmpty())
        return OSgetUserDirectory(out, "Layouts");
    out = theUserLayouts;
    // A directory that was set is made on demand. When that fails the result is false, though out
    // already holds the path.
    OS_Directory made(out.buffer());
    return made.exists() || made.create();
}

bool
DOCK_Dock::isLayoutName(const char *name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    // The cast to unsigned char matters: where char is signed, bytes from 0x80 up, as in UTF-8
    // names, would be negative and be refused as control characters.
    for (const char *p = name; *p; ++p)
        if (*p == '/' || (unsigned char)*p < 0x20 || *p == 0x7F)
            return false;
    return true;
}

bool
DOCK_Dock::saveLayout(const char *fileName)
{
    // The list is pushed before the message goes out, so that errors raised while it is handled
    // land here and not in a list of the caller.
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    UI_WindowManager *manager = UI_WindowManager::get();
    if (manager)
    {
        UI_WindowActionTargetFileName save(getAddress(), UI_WindowAction::WINDOW_SAVE_LAYOUT);
        save.setTarget(getAddress());
        save.setFileName(fileName);
        getInterface().sendMessage(&save, manager->getAddress());
    }
    UT_ErrorMgr::get()->popErrorList();
    showAll(errors, this);
    // Success means a window manager and an empty list; any entry counts as failure, whatever its
    // severity.
    return manager && errors.getNumErrors() == 0;
}

bool
DOCK_Dock::saveLayoutAs(const char *name)
{
    bool ok = false;
    const char *tag = getDockTypeName();
    UT_CharString directory;
    if (!isLayoutName(name))
    {
        // A name can never lead the file out of the kind's layouts.
        showText("A layout name must not be empty, \".\" or \"..\", and must not hold \"/\" "
                 "or control characters.",
                 this);
    }
    else if (tag && *tag && getUserLayoutsDirectory(directory))
    {
        // The file ends up as directory/tag/name.layout: the name "Mine" for a kind "abc" gives
        // "abc/Mine.layout" below the user's layouts.
        directory.append("/");
        directory.append(tag);
        OS_Directory made(directory.buffer());
        if (!made.exists() && !made.create())
        {
            // The abort is raised into a list of its own so that it can be shown at once, as
            // saveLayout does with its errors.
            UT_ErrorList errors;
            UT_ErrorMgr::get()->pushErrorList(&errors);
            UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_CREATE_DIRECTORY_FAILED>(
                directory.buffer(), made.getError() ? made.getError() : "");
            UT_ErrorMgr::get()->popErrorList();
            showAll(errors, this);
        }
        else
        {
            UT_CharString path(directory);
            path.append("/");
            path.append(name);
            path.append(".layout");
            ok = saveLayout(path.buffer());
        }
    }
    // Done after failed attempts too. The state is tested directly because getLayoutsMenu would
    // make a menu just to drop its lists.
    if (myLayoutState && myLayoutState->menu)
        myLayoutState->menu->dropLists();
    return ok;
}

void
DOCK_Dock::promptLayoutName()
{
    // The name does not come back to this method: the prompt writes it into the value, and the
    // value's change calls layoutNamed, which saves.
    LayoutState &state = layoutState();
    if (!state.prompt)
    {
        // The value and the prompt are made together, so the other branch may use the value once
        // it has seen a prompt.
        state.name = new UI_Value("");
        state.name->addInterest(this, static_cast<UI_EventMethod>(&DOCK_Dock::layoutNamed));
        state.prompt = new SI_PromptUser(true, "Name for Layout?", nullptr, getScreen());
        state.prompt->setValue(state.name);
        state.prompt->setMessage("Enter the name of the new layout:");
        state.prompt->layout();
    }
    else
    {
        state.name->setString("");
        state.prompt->setValue(state.name);
    }
    state.prompt->open();
}

SI_PromptUser *
DOCK_Dock::getLayoutPrompt() const
{
    // Null until promptLayoutName has run once.
    return myLayoutState ? myLayoutState->prompt : nullptr;
}

void
DOCK_Dock::layoutNamed(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED || !myLayoutState
        || !myLayoutState->name)
        return;
    // A null string is passed on as an empty one, which saveLayoutAs refuses with a message.
    const char *text = myLayoutState->name->getString();
    saveLayoutAs(text ? text : "");
}

void
DOCK_Dock::layoutChosen(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED)
        return;
    chooseLayout(getLayoutsMenu()->getInt());
}

void
DOCK_Dock::chooseLayout(int index)
{
    DOCK_LayoutsMenuList *menu = getLayoutsMenu();
    // The fixed entries are counted from the end of the menu. With 8 items, 7 prompts for a name,
    // 6 saves the default, 4 loads the factory layout and 3 the user's default; the rest, 5
    // included, load a file if the menu has a path for them. Items without a label do nothing. A
    // change in the order of the menu's last entries must be matched here.
    const int n = menu->getNumItems();
    if (index < 0 || index >= n || !menu->getItemLabel(index))
        return;
    if (index == n - 1)
        promptLayoutName();
    else if (index == n - 2)
        saveLayoutAs(isRestDock() ? "Default.Rest" : "Default");
    else if (index == n - 4)
        loadFactoryLayout();
    else if (index == n - 5 && index >= menu->getNumLayouts())
    {
        if (const char *path = menu->getUserDefaultPath())
            loadLayoutFile(path);
    }
    else if (const char *path = menu->getLayoutPath(index))
        loadLayoutFile(path);
}
