/*
 * Adds the interactive program's own options, its post-start step and the opening of its project
 * and main windows. The options only fill myGeometry and myUntitled; openWindows and
 * openMainWindow use them later. postStart and findProjectFile each push an error list of their
 * own while they work, the first to show the reports and the second to drop them. openWindows
 * loads the project before it counts windows, because a project may bring its own.
 */
#include "VONK_GUI.h"

#include "CAP_Manager.h"
#include "COPUI_NodeMenuGroup.h"
#include "OS_Printf.h"
#include "OS_Signal.h"
#include "PI_FileMgr.h"
#include "PI_Metadata.h"
#include "RE_Rect.h"
#include "RE_Server.h"
#include "SI_ErrorDialogMgr.h"
#include "UI_HotKeyMgr.h"
#include "UI_TopLevelWindow.h"
#include "UI_WindowAction.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowManager.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <memory>
#include <new>
#include <string>

namespace
{
const char theMainWindowType[] = "mainwindow";
const char theFileManager[] = "filemanager";

// Prints the text when there is no dialog manager, so that the message is not lost.
void
showMessage(const std::string &text)
{
    if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
        dialogs->showMessage(-1, text.c_str());
    else
        OSprintf("%s\n", text.c_str());
}
} // namespace

// The row with the null name ends the table. The codes must differ from those of MCP, because
// handleOption takes its own first and hands the others on.
const UT_GetOptEntry VONK_GUI::theOptions[] = {
    {"geometry", UT_GetOptBase::REQUIRED_ARG, OPT_GEOMETRY},
    {"untitled", UT_GetOptBase::NO_ARG, OPT_UNTITLED},
    {nullptr, 0, 0},
};

VONK_GUI::VONK_GUI() : MCP(true)
{
    myReportOptionErrors = true;
    addInteractiveOptions();
    // The table has to be in place before start parses the command line.
    myOptions.addOptions(theOptions, nullptr);
}

VONK_GUI::~VONK_GUI() = default;

bool
VONK_GUI::create()
{
    // The earlier program object is deleted before the new one is made, so the two never exist
    // together. A failed allocation gives null, which is stored as the program and answered as
    // false.
    MCP::deleteProgram();
    VONK_GUI *program = new (std::nothrow) VONK_GUI;
    MCP::setProgram(program);
    return program != nullptr;
}

VONK_GUI *
VONK_GUI::get()
{
    // The cast also gives null when the program object is of another class derived from MCP.
    return dynamic_cast<VONK_GUI *>(MCP::getProgram());
}

//---------------------------------------------------------------------------
// Options.

bool
VONK_GUI::handleOption(int code)
{
    switch (code)
    {
    case OPT_GEOMETRY:
        // A missing argument becomes empty text, which openMainWindow takes as no geometry.
        myGeometry = myOptions.getArgument() ? myOptions.getArgument() : "";
        return true;
    case OPT_UNTITLED:
        myUntitled = true;
        return true;
    default:
        return MCP::handleOption(code);
    }
}

void
VONK_GUI::printOptionHelp(UT_CharString &synopsis, UT_CharString &details)
{
    // The base writes first, so the shared options come before these. The synopsis closes with the
    // file argument, so further options belong ahead of it.
    MCP::printOptionHelp(synopsis, details);
    synopsis.append(" [--geometry <X geom>] [--untitled] file");
    details.append("     --geometry <X geom>      - Use the X geometry for the location\n");
    details.append("     --untitled               - Load file, but still start up as untitled\n");
}

//---------------------------------------------------------------------------
// Hot keys and node groups.

bool
VONK_GUI::postStart()
{
    UT_ErrorList errors;
    // Pushed and popped even when the start failed, so that the two calls stay paired; the list
    // must be off the stack before it goes out of scope.
    UT_ErrorMgr::get()->pushErrorList(&errors);
    if (myStarted)
    {
        if (UI_HotKeyMgr *keys = UI_HotKeyMgr::get())
        {
            keys->setEnabled(true);
            keys->prefChanged();
        }
        if (COPUI_NodeMenuGroup *groups = COPUI_NodeMenuGroup::get())
        {
            groups->setActive(true);
            groups->prefChanged();
        }
    }
    UT_ErrorMgr::get()->popErrorList();
    if (errors.getNumErrors() > 0)
    {
        UT_CharString messages;
        errors.getMessages(messages);
        showMessage(std::string("Error Initializing Hot Keys and Node Groups:\n") +
                    (messages.buffer() ? messages.buffer() : ""));
    }
    return myStarted;
}

//---------------------------------------------------------------------------
// The project of the command line and the main windows.

UT_CharString
VONK_GUI::findProjectFile(const char *name) const
{
    PI_FileMgr files(theFileManager);
    // Looking a name up must not leave reports behind.
    UT_ErrorList ignored;
    UT_ErrorMgr::get()->pushErrorList(&ignored);
    UT_CharString found;
    UT_CharString joined;
    const char *current = files.getCurrentDirectory();
    // name must not be null, since its first character is read here; openWindows calls this only
    // with a name that is not empty. A relative name is tried below the current directory first,
    // and the joined path is then the answer.
    if (current && *current && name[0] != '/' && files.makePath(joined, current, name))
    {
        // Only whether there is a record matters; the pointer deletes it at the end of the block.
        std::unique_ptr<PI_Metadata> info(files.getFileInfo(joined.buffer()));
        if (info)
            found = joined;
    }
    // An absolute name, or one not found below the current directory, is tried as it was given.
    if (found.isEmpty())
    {
        std::unique_ptr<PI_Metadata> info(files.getFileInfo(name));
        if (info)
            found = name;
    }
    UT_ErrorMgr::get()->popErrorList();
    return found;
}

bool
VONK_GUI::openMainWindow(int screen, int windows)
{
    UI_WindowManager *manager = UI_WindowManager::get();
    RE_Server *server = RE_Server::get();
    if (!manager || !server)
        return false;
    UI_WindowActionOpen request(MSG_Address(), UI_WindowAction::WINDOW_OPEN_INTERNAL,
                                theMainWindowType, nullptr);
    // windows is the number of windows to be opened, not an index. When it is 1, screen is
    // ignored: with default screen 1, the call (0, 1) opens on screen 1.
    request.setScreen(windows == 1 ? server->getDefaultScreen() : screen);
    RE_Rect place;
    const int shown = windows == 1 ? -1 : screen;
    // A geometry that cannot be parsed is treated like none: the window gets the default place and
    // size.
    if (!myGeometry.isEmpty() && RE_Server::parseGeometry(place, myGeometry.buffer(), shown))
    {
        // An offset the geometry leaves out stays at the usual corner.
        const bool hasX = place.x >= 0, hasY = place.y >= 0;
        // The flag after each number is true for a fraction of the screen and false for pixels. An
        // x of 100 without a y gives 100 pixels across and 0.005 of the height down, which is 5
        // pixels on a screen 1000 high.
        request.setLocation(hasX ? float(place.x) : theCornerFraction, !hasX,
                            hasY ? float(place.y) : theCornerFraction, !hasY);
        request.setSize(float(place.width), false, float(place.height), false);
    }
    else
    {
        request.setLocation(theCornerFraction, true, theCornerFraction, true);
        // On a screen of 2000 x 1000 the fractions make a window of 1960 x 960, placed 10 pixels
        // across and 5 down.
        request.setSize(theWidthFraction, true, theHeightFraction, true);
    }
    return manager->openWindow(request) != nullptr;
}

bool
VONK_GUI::openWindows()
{
    // Takes the next argument that is not an option; further ones are not read here.
    const char *next = myOptions.getNextArgument();
    myFileName = next ? next : "";
    if (!myFileName.isEmpty())
    {
        UT_CharString found = findProjectFile(myFileName.buffer());
        if (!found.isEmpty())
        {
            // From here on getFileName answers the path that was found. When nothing is found the
            // typed name stays, the user is told, and the main windows open all the same.
            myFileName = found;
            if (CAP_Manager *shell = CAP_Manager::get())
                shell->loadProject(myFileName.buffer(), myUntitled);
        }
        else
            showMessage(std::string("Unable to find Vonk file '") + myFileName.buffer() + "'");
    }

    UI_WindowManager *manager = UI_WindowManager::get();
    RE_Server *server = RE_Server::get();
    if (!manager || !server)
        return false;
    // A signal that stopped the load ends the program as soon as the loop
    // runs: no window opens only to close again.
    if (OS_Signal::isPending())
        return true;
    // The project's own window section has opened its windows.
    if (manager->getNumWindows() > 0)
        return true;
    // On a server with a single screen, --multihead also gives a count of 1, so openMainWindow
    // then uses the default screen as it does without the option.
    const int count = isMultihead() ? server->getNumScreens() : 1;
    for (int i = 0; i < count; ++i)
        if (!openMainWindow(i, count))
        {
            // The first failure ends the loop, and windows opened before it are not closed here.
            // The line names the screen really asked for, which for a single window is the default
            // one and not i.
            OSprintf("Couldn't open a window of the type '%s' on screen %d\n",
                     theMainWindowType, count == 1 ? server->getDefaultScreen() : i);
            return false;
        }
    return true;
}
