#include "si_ErrorDialogWindow.h"

#include "LO_Icon.h"
#include "LO_Look.h"
#include "RE_Font.h"
#include "RE_Server.h"
#include "SI_Container.h"
#include "SI_Icons.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_LayoutHorizontal.h"

#include <algorithm>
#include <cstring>

namespace {

struct KindEntry
{
    const char *title;
    const char *iconSet;
};

// Kinds 0 to 4; any other kind has neither title nor icon.
const KindEntry theKinds[] = {
    {"Information", "Message Info"}, {"Information", "Message Info"},
    {"Warning", "Message Warning"},  {"Error", "Message Error"},
    {"Error", "Message Error"},
};

// The border and spacing of the contents row, and the dialog's border.
constexpr int theRowBorder = 10, theRowSpacing = 10, theDialogBorder = 5;

int
lineCount(const char *text)
{
    int lines = 1;
    for (const char *p = text; *p; ++p)
        if (*p == '\n')
            ++lines;
    return lines;
}

int
halfScreenWidth(int screen)
{
    RE_Server *server = RE_Server::get();
    return server ? server->getScreenWidth(screen) / 2 : 0;
}

} // namespace

const MSG_Handlers<si_ErrorDialogWindow> si_ErrorDialogWindow::theHandlers = {
    MSG_Handlers<si_ErrorDialogWindow>::onThenBase<&si_ErrorDialogWindow::onAnswer>(
        UI_Action::getTable(), UI_Action::CONFIRM_YES),
    MSG_Handlers<si_ErrorDialogWindow>::onThenBase<&si_ErrorDialogWindow::onAnswer>(
        UI_Action::getTable(), UI_Action::CONFIRM_CANCEL),
};

si_ErrorDialogWindow::si_ErrorDialogWindow(const MSG_Address &owner, const char *text, int kind,
                                           int screen)
    : SI_DialogWindow(nullptr, OK, nullptr, screen, false), myKind(kind), myOwner(owner)
{
    if (!text)
        text = "";
    myRow = new SI_Container(true, SI_Looks::PANEL,
                             new UI_LayoutHorizontal(0, theRowBorder, theRowSpacing, 0, false));
    myRow->setStretchHorizontal(true);
    myRow->setStretchVertical(true);
    if (kind >= 0 && kind < int(sizeof theKinds / sizeof theKinds[0]))
    {
        SI_Icons *icons = SI_Icons::get();
        myIcon = new UI_Feel(icons ? icons->createIconLook(theKinds[kind].iconSet, 0, 0) : nullptr,
                             0, 0);
        myIcon->setNatural(true, true);
        setTitle(theKinds[kind].title);
        int width = 0, height = 0;
        myIcon->getNaturalSize(width, height);
        myPreferredWidth += width;
        myRow->addChild(myIcon);
    }

    UI_Feel *message = nullptr;
    if (lineCount(text) > 1)
    {
        myHasTextDisplay = true;
        myTall = lineCount(text) > 5;
    }
    else
    {
        myLabel = new SI_Label(text, SI_Looks::LABEL, 0, 0, 0, 2, 1);
        myLabel->setNatural(true, true);
        message = myLabel;
    }
    if (message)
        myRow->addChild(message);

    RE_Font *font = message && message->getLook() ? message->getLook()->getFont() : nullptr;
    if (!font && getLook())
        font = getLook()->getFont();
    if (myHasTextDisplay)
        myPreferredWidth += 65;
    if (font)
        myPreferredWidth += font->getStringWidth(text);
    myPreferredWidth = std::max(std::min(myPreferredWidth, halfScreenWidth(screen)), 300);
    fitLabel(screen);

    addChild(myRow);
    buildButtonRow();
    setNaturalSize();
    createWindow();
}

si_ErrorDialogWindow::~si_ErrorDialogWindow()
{
    myRow = nullptr;
    myIcon = nullptr;
    myLabel = nullptr;
}

MSG_Message *
si_ErrorDialogWindow::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

void
si_ErrorDialogWindow::onAnswer(const UI_Action &action)
{
    getInterface().postMessage(new UI_Action(getAddress(), action.getType()), myOwner);
}

void
si_ErrorDialogWindow::getNaturalSize(int &width, int &height)
{
    SI_DialogWindow::getNaturalSize(width, height);
    width = std::max(width, myPreferredWidth);
    if (myHasTextDisplay)
        height = std::max(height, 100);
    if (myTall)
        height = std::max(height, 200);
}

void
si_ErrorDialogWindow::fitLabel(int screen)
{
    if (!myLabel)
        return;
    // The preferred width counts only the icon and the text; borders and
    // spacing come on top. A line too long for half the screen is cut at
    // the dialog's edge rather than widening the dialog past it.
    int widest = std::max(halfScreenWidth(screen), myPreferredWidth);
    int room = widest - 2 * theDialogBorder - 2 * theRowBorder;
    if (myIcon)
    {
        int width = 0, height = 0;
        myIcon->getNaturalSize(width, height);
        room -= width + theRowSpacing;
    }
    int width = 0, height = 0;
    myLabel->getNaturalSize(width, height);
    if (width <= room || room <= 0)
        return;
    myLabel->setNatural(false, true);
    myLabel->setSize(room, height);
}

UI_Feel *
si_ErrorDialogWindow::getMessageFeel() const
{
    return myLabel;
}

const char *
si_ErrorDialogWindow::getMessageText() const
{
    return myLabel ? myLabel->getText() : nullptr;
}

void
si_ErrorDialogWindow::appendMessage(const char *text)
{
    (void)text;
    relayoutTop();
}
