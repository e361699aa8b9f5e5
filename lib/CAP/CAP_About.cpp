/*
 * Registers a one-instance window type with the window manager, adds the command that opens it,
 * and builds the dialog. start() and stop() share theCreator, which carries the pointer to
 * create(). The OK and cancel answers both reach onAnswer(), and other messages fall through to
 * SI_DialogWindow.
 */
#include "CAP_About.h"

#include "CMD_Manager.h"
#include "SI_Container.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_LayoutVertical.h"
#include "UI_WindowCreator.h"
#include "UI_WindowManager.h"

#include <algorithm>

namespace
{
UI_WindowCreator *theCreator = nullptr;

const char theTitle[] = "About VONK";
const char theType[] = "aboutvonk";
const char theContext[] = "Window";
// The last word repeats theType. The command finds the window type by that name, so the two have
// to stay equal.
const char theCommandText[] = "ui_window_action window_open_internal aboutvonk";
const char theVersion[] = "Version 2.2 01-May-2002";
const char theNotice[] = "Copyright the VONK developers";
} // namespace

const MSG_Handlers<CAP_About> CAP_About::theHandlers = {
    MSG_Handlers<CAP_About>::on<&CAP_About::onAnswer>(UI_Action::getTable(),
                                                      UI_Action::CONFIRM_YES),
    MSG_Handlers<CAP_About>::on<&CAP_About::onAnswer>(UI_Action::getTable(),
                                                      UI_Action::CONFIRM_CANCEL),
};

bool
CAP_About::start()
{
    // A repeated start(), also one after a start() that returned false, uses the creator it
    // already has.
    if (!theCreator)
        theCreator = new UI_WindowCreator(theTitle, theType, &CAP_About::create,
                                          UI_WindowCreator::SINGLE_INSTANCE);
    UI_WindowManager *windows = UI_WindowManager::get();
    CMD_Manager *commands = CMD_Manager::get();
    if (!windows || !commands)
        return false;
    windows->registerCreator(theCreator);
    // The lookup comes first so that a second start() doesn't register the command twice. A
    // command already there counts as success.
    if (!commands->findCommand(theContext, theTitle) &&
        !commands->registerCommand(theTitle, theContext, 0, theCommandText, false))
        return false;
    return true;
}

void
CAP_About::stop()
{
    if (CMD_Manager *commands = CMD_Manager::get())
        if (commands->findCommand(theContext, theTitle))
            commands->unregisterCommand(theContext, theTitle);
    if (theCreator)
    {
        // The window manager gives up the creator before it is deleted, or it would keep a pointer
        // to freed memory.
        if (UI_WindowManager *windows = UI_WindowManager::get())
            windows->unregisterCreator(theCreator);
        delete theCreator;
        theCreator = nullptr;
    }
}

UI_WindowCreator *
CAP_About::getCreator()
{
    return theCreator;
}

const char *
CAP_About::getNotice()
{
    return theNotice;
}

UI_TopLevelWindow *
CAP_About::create(UI_WindowCreator *creator, const char *name, int screen, int)
{
    return new CAP_About(creator, name, screen);
}

CAP_About::CAP_About(UI_WindowCreator *creator, const char *name, int screen)
    : SI_DialogWindow(theTitle, OK, creator, screen, false)
{
    setName(name);
    auto *contents = new SI_Container(
        true, SI_Looks::NONE, new UI_LayoutVertical(UI_Layout::CENTER, 10, 10, 0, false));
    contents->addChild(new SI_Label(theVersion, SI_Looks::LABEL, UI_Layout::LEFT));
    contents->addChild(new SI_Label(theNotice, SI_Looks::LABEL, UI_Layout::LEFT));
    addChild(contents);
    buildButtonRow();
}

CAP_About::~CAP_About() = default;

MSG_Message *
CAP_About::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

void
CAP_About::getNaturalSize(int &width, int &height)
{
    SI_DialogWindow::getNaturalSize(width, height);
    // Each side is raised on its own: a base size of 220 by 140 becomes 300 by 140.
    width = std::max(width, theWidth);
    height = std::max(height, theHeight);
}

void
CAP_About::open()
{
    // Only the first opening sets the size, so a later one doesn't force the dialog back to 300 by
    // 120.
    if (!mySized)
    {
        mySized = true;
        setSize(theWidth, theHeight);
        requestLayout();
    }
    SI_DialogWindow::open();
}

void
CAP_About::onAnswer(const UI_Action &)
{
    close();
}
