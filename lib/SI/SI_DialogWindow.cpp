#include "SI_DialogWindow.h"

#include "CMD_Manager.h"
#include "RE_Event.h"
#include "RE_Keys.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"

namespace {

// The buttons in the order of the row, with the command each one runs.
struct ButtonEntry
{
    int bit;
    const char *command;
};

const ButtonEntry theRow[] = {
    {SI_DialogWindow::OK, "Confirm Yes"},
    {SI_DialogWindow::YES, "Confirm Yes"},
    {SI_DialogWindow::APPLY, "Confirm Apply"},
    {SI_DialogWindow::NO, "Confirm No"},
    {SI_DialogWindow::CANCEL, "Confirm Cancel"},
};

} // namespace

SI_DialogWindow::SI_DialogWindow(const char *title, int buttonMask, UI_WindowCreator *type,
                                 int screen, bool buildNow)
    : UI_TopLevelWindow(title, nullptr, type, screen,
                        new UI_LayoutVertical(3, 5, 8, 0, false), false),
      myButtonMask(buttonMask),
      myDefaultButton((buttonMask & OK) ? OK : (buttonMask & YES) ? YES : 0),
      myButtonWidth(new UI_Value(0))
{
    if (SI_Looks *looks = SI_Looks::get())
        setLook(looks->getLook(SI_Looks::PANEL));
    setStretchHorizontal(true);
    setStretchVertical(true);
    if (buildNow)
        createWindow();
}

SI_DialogWindow::~SI_DialogWindow()
{
    delete myButtonWidth;
    myButtonWidth = nullptr;
}

const char *
SI_DialogWindow::getButtonLabel(int bit) const
{
    switch (bit)
    {
    case OK:
        return "OK";
    case CANCEL:
        return "Cancel";
    case YES:
        return "Yes";
    case NO:
        return "No";
    case APPLY:
        return "Apply";
    default:
        return "UNKNOWN";
    }
}

void
SI_DialogWindow::buildButtonRow()
{
    auto *row = new SI_Container(true, SI_Looks::NONE, new UI_LayoutHorizontal(0, 0, 10, 0, false));
    CMD_Manager *commands = CMD_Manager::get();
    int buttons = 0;
    for (const ButtonEntry &entry : theRow)
    {
        if (!hasButton(entry.bit) || (entry.bit == YES && hasButton(OK)))
            continue;
        auto *button = new SI_Button(getButtonLabel(entry.bit), myButtonWidth, UI_Button::PUSH,
                                     SI_Looks::NONE, 1, 0, 0, 12, 3);
        // An unknown command leaves the button without one; its action then
        // never reaches the dialog, but the dialog still opens.
        if (CMD_Command *command = commands ? commands->findCommand(nullptr, entry.command)
                                            : nullptr)
            button->setCommand(command);
        // Return answers the default button: it is drawn as such.
        button->setDefaultMarked(entry.bit == myDefaultButton);
        // Tab reaches the buttons as it reaches the fields.
        button->setTakesFocus(true);
        if (row->addChild(button))
        {
            ++buttons;
            myButtons.push_back({entry.bit, button});
        }
        else
            delete button;
    }
    // A single button sits in the middle; several go against the right edge.
    if (buttons == 1)
        setLayout(new UI_LayoutVertical(1, 5, 8, 0, false));
    if (!addChild(row))
        delete row;
}

void
SI_DialogWindow::setDefaultButton(int bit)
{
    myDefaultButton = hasButton(bit) ? bit : 0;
    // With both OK and Yes only OK is shown: it stands for Yes.
    if (myDefaultButton == YES && hasButton(OK))
        myDefaultButton = OK;
    for (const RowButton &entry : myButtons)
        entry.button->setDefaultMarked(entry.bit == myDefaultButton);
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

SI_Button *
SI_DialogWindow::findButton(int bit) const
{
    for (const RowButton &entry : myButtons)
        if (entry.bit == bit)
            return entry.button;
    return nullptr;
}

void
SI_DialogWindow::centerOnScreen()
{
    layout();
    const int width = getRequestedWidth(), height = getRequestedHeight();
    RE_Server *server = RE_Server::get();
    if (width == 0 || height == 0 || !server)
        return;
    const int screen = getScreen();
    const int x = server->getScreenWidth(screen) / 2 - width / 2;
    const int y = server->getScreenHeight(screen) / 2 - height / 2;
    setPosition(x, y);
    if (RE_Window *window = getOwnWindow())
        RE_Server::moveResizeWindow(window, x, y, 0, 0);
}

void
SI_DialogWindow::createWindow()
{
    if (getOwnWindow())
        return;
    setWindowStyle(STYLE_DIALOG);
    UI_TopLevelWindow::createWindow();
    centerOnScreen();
}

void
SI_DialogWindow::open()
{
    centerOnScreen();
    UI_TopLevelWindow::open();
    if (RE_Window *window = getOwnWindow())
        if (window->isViewable())
            window->raise();
    // The keyboard starts on the default button, so that Return, Space
    // and the first Tab act from it and not from whatever had the focus
    // before (a field of the window behind, or nothing).
    if (focusesDefaultButton())
        if (SI_Button *button = findButton(myDefaultButton); button && button->isEnabled())
            button->setFocus(true);
}

void
SI_DialogWindow::requestClose(RE_Event *)
{
    UI_Action cancel(getAddress(), UI_Action::CONFIRM_CANCEL);
    getInterface().sendMessage(&cancel, getAddress());
}

bool
SI_DialogWindow::handleKey(RE_Event *event)
{
    if (event && event->getType() == RE_Event::KEY_PRESS && event->getKey() == RE_KEY_TAB)
    {
        UI_Feel *first = event->isShiftDown() ? findPreviousFeel(nullptr) : findNextFeel(nullptr);
        if (first)
        {
            first->setFocus(true);
            if (auto *edit = dynamic_cast<UI_TextEdit *>(first))
                edit->selectAll();
            return true;
        }
    }
    // Return answers the default button even once the focus went (a click
    // on the message): a dialog whose default keeps a file never lets
    // Return answer Yes.
    if (event && event->getType() == RE_Event::KEY_PRESS && event->getKey() == RE_KEY_ENTER &&
        !event->isShiftDown() && !event->isCtrlDown() && !event->isAltDown())
        if (SI_Button *button = findButton(myDefaultButton); button && button->isEnabled())
        {
            UI_Value pressed(button->isSelected() ? 1 : 0);
            button->setValueAndNotify(pressed, event, UI_VALUE_CHANGED);
            return true;
        }
    return UI_TopLevelWindow::handleKey(event);
}
