/*
 * Builds a window of nested menus whose items run commands that are printed by name. The
 * constructor works from the inside out, since a menu button takes its strip as an argument, and
 * item() pairs each button with a command kept in a file-level list. registerType must run before
 * a window is asked for, and unregisterType expects the window to be closed, because it frees the
 * commands the buttons point to.
 */
#include "UI_TestMenuWindow.h"

#include "CMD_Command.h"
#include "UI_Button.h"
#include "UI_LayoutVertical.h"
#include "UI_MenuBar.h"
#include "UI_MenuButton.h"
#include "UI_MenuPopper.h"
#include "UI_MenuStrip.h"
#include "UI_WindowManager.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Owns the commands, as the buttons get raw pointers. Growth of the vector moves the owning
// pointers but not the commands, so pointers handed out earlier stay valid.
std::vector<std::unique_ptr<CMD_Command>> theCommands;

bool
printRun(const CMD_Command *command, const MSG_Address &, int)
{
    std::printf("ran %s\n", command->getName());
    std::fflush(stdout);
    return true;
}

UI_Button *
item(const char *name)
{
    theCommands.push_back(std::make_unique<CMD_Command>(name, "TestMenus",
                                                        CMD_Command::INTERP_MESSAGE,
                                                        "ui_action help", false));
    auto *button = new UI_Button(UI_Button::PUSH, nullptr, 80, 20);
    button->setCommand(theCommands.back().get());
    return button;
}

UI_MenuStrip *
strip()
{
    return new UI_MenuStrip(new UI_LayoutVertical(0, 0, 0, 0, false), -1);
}

UI_TopLevelWindow *
create(UI_WindowCreator *creator, const char *name, int screen, int)
{
    return new TEST_MenuWindow(creator, name, screen);
}

UI_WindowCreator theCreator("Test Menus", "TestMenus", &create, UI_WindowCreator::SINGLE_INSTANCE);

} // namespace

TEST_MenuWindow::TEST_MenuWindow(UI_WindowCreator *creator, const char *name, int screen)
    : UI_TopLevelWindow(name, name, creator, screen, nullptr, false)
{
    setName(name);
    UI_MenuStrip *recent = strip();
    recent->addChild(item("first"));
    recent->addChild(item("second"));
    UI_MenuStrip *file = strip();
    file->addChild(item("Open"));
    // The strip "recent" was filled above and hangs to the right of this entry, inside the menu of
    // "File".
    file->addChild(new UI_MenuButton(recent, UI_MenuPopper::RIGHT, UI_Button::PUSH, false, true,
                                     nullptr, 80, 20));
    auto *bar = new UI_MenuBar(false, nullptr, nullptr, 120, 20);
    bar->setGeometry(0, 0, 120, 20);
    auto *fileButton = new UI_MenuButton(file, UI_MenuPopper::BELOW, UI_Button::PUSH, false,
                                         true, nullptr, 60, 20);
    fileButton->setGeometry(0, 0, 60, 20);
    bar->addChild(fileButton);
    addChild(bar);
}

void
TEST_MenuWindow::registerType()
{
    UI_Button::setCommandRunner(printRun);
    UI_WindowManager::get()->registerCreator(&theCreator);
}

void
TEST_MenuWindow::unregisterType()
{
    if (UI_WindowManager *manager = UI_WindowManager::get())
        manager->unregisterCreator(&theCreator);
    // Goes before the commands are freed, so that printRun is no longer installed when their names
    // are gone.
    UI_Button::setCommandRunner(nullptr);
    theCommands.clear();
}
