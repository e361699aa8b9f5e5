/*
 * Builds a message dialog whose layout follows the text: one line goes into a label, several into
 * a scrolled display. The constructor settles the message feel first, derives the preferred width
 * from it, and only then adds the buttons, sizes the dialog and creates the window. getNaturalSize
 * reads the width and display flags kept from that, which appendMessage updates before it asks for
 * a new size. Answers travel the other way, from the handler table through answer to the owner.
 */
#include "si_ErrorDialogWindow.h"

#include "LO_Icon.h"
#include "LO_Look.h"
#include "RE_Font.h"
#include "RE_Server.h"
#include "SI_Container.h"
#include "SI_Icons.h"
#include "SI_Label.h"
#include "SI_LayoutDualScroll.h"
#include "SI_Looks.h"
#include "SI_TextDisplay.h"
#include "UI_Action.h"
#include "UI_LayoutHorizontal.h"
#include "UI_TextDisplay.h"

#include <algorithm>
#include <cstring>

namespace {

// The table is indexed by message kind, so its rows must stay in the order of MessageKind.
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

// Counts breaks plus one: an empty text is 1 line, and a single line ending in a break is 2, which
// is enough to get a display.
int
lineCount(const char *text)
{
    int lines = 1;
    for (const char *p = text; *p; ++p)
        if (*p == '\n')
            ++lines;
    return lines;
}

// A scrolled read-only display of the kind the message dialog uses.
SI_TextDisplay *
makeDisplay(int visibleLines, const char *text)
{
    auto *display = new SI_TextDisplay(1, true, true, true, visibleLines,
                                       SI_Looks::TEXT_FIELD_ALT);
    display->setStretchHorizontal(true);
    display->setStretchVertical(true);
    display->getTextDisplay()->setText(text);
    return display;
}

// The font the message is drawn in; null when its look has none.
RE_Font *
fontOf(UI_Feel *feel)
{
    // The text is drawn by the inner display, so its look, not the wrapper's, supplies the font.
    if (auto *display = dynamic_cast<SI_TextDisplay *>(feel))
        feel = display->getTextDisplay();
    return feel && feel->getLook() ? feel->getLook()->getFont() : nullptr;
}

// Gives 0 without a server; the constructor's minimum of 300 then decides the width.
int
halfScreenWidth(int screen)
{
    RE_Server *server = RE_Server::get();
    return server ? server->getScreenWidth(screen) / 2 : 0;
}

} // namespace

const MSG_Handlers<si_ErrorDialogWindow> si_ErrorDialogWindow::theHandlers = {
    MSG_Handlers<si_ErrorDialogWindow>::onThenBase<&si_ErrorDialogWindow::onYes>(
        UI_Action::getTable(), UI_Action::CONFIRM_YES),
    MSG_Handlers<si_ErrorDialogWindow>::onThenBase<&si_ErrorDialogWindow::onCancel>(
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
    // A kind outside the table, such as -1 or 7, gets no title and no icon and adds nothing to the
    // width.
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
        // Two to five lines get 5 visible lines; six or more get 10 and the larger minimum height.
        // This is decided once: appendMessage does not make a dialog tall.
        myTall = lineCount(text) > 5;
        myDisplay = makeDisplay(myTall ? 10 : 5, text);
        message = myDisplay;
    }
    else
    {
        myLabel = new SI_Label(text, SI_Looks::LABEL, 0, 0, 0, 2, 1);
        myLabel->setNatural(true, true);
        message = myLabel;
    }
    if (message)
        myRow->addChild(message);

    RE_Font *font = fontOf(message);
    if (!font && getLook())
        font = getLook()->getFont();
    if (myHasTextDisplay)
        myPreferredWidth += 65;
    if (font)
        myPreferredWidth += font->getStringWidth(text);
    // The minimum is applied last and so wins over the screen limit. On a screen 1920 wide, 1232
    // is cut to 960 and 120 is raised to 300; on one 500 wide the result is 300, not 250.
    myPreferredWidth = std::max(std::min(myPreferredWidth, halfScreenWidth(screen)), 300);
    // Needs the final preferred width, and must come before the dialog is sized so that a
    // shortened label is what gets measured.
    fitLabel(screen);

    addChild(myRow);
    buildButtonRow();
    setNaturalSize();
    createWindow();
}

si_ErrorDialogWindow::~si_ErrorDialogWindow()
{
    // Only the pointers are cleared; nothing is deleted here.
    myRow = nullptr;
    myIcon = nullptr;
    myLabel = nullptr;
    myDisplay = nullptr;
}

MSG_Message *
si_ErrorDialogWindow::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

void
si_ErrorDialogWindow::onYes(const UI_Action &)
{
    answer(UI_Action::CONFIRM_YES);
}

void
si_ErrorDialogWindow::onCancel(const UI_Action &)
{
    answer(UI_Action::CONFIRM_CANCEL);
}

void
si_ErrorDialogWindow::answer(int code)
{
    // The dialog does not close itself here; it posts its address and the code, and leaves the
    // rest to the owner.
    getInterface().postMessage(new UI_Action(getAddress(), code), myOwner);
}

void
si_ErrorDialogWindow::getNaturalSize(int &width, int &height)
{
    SI_DialogWindow::getNaturalSize(width, height);
    // Added before the minimums are applied, so that they act on the full height: 80 with a
    // shortfall of 60 gives 140, which passes 100 but is raised to 200 in a tall dialog.
    height += displayShortfall();
    width = std::max(width, myPreferredWidth);
    if (myHasTextDisplay)
        height = std::max(height, 100);
    if (myTall)
        height = std::max(height, 200);
}

int
si_ErrorDialogWindow::displayShortfall()
{
    if (!myDisplay)
        return 0;
    // A scrolled display asks only for a small area; the dialog makes room
    // for its visible lines and the horizontal bar below them.
    int width = 0, height = 0, lines = 0, bar = 0;
    // Only the heights matter in these calls; width is overwritten and never used.
    myDisplay->getNaturalSize(width, height);
    myDisplay->getTextDisplay()->getNaturalSize(width, lines);
    if (auto *layout = dynamic_cast<SI_LayoutDualScroll *>(myDisplay->getLayout()))
        if (UI_Feel *horizontal = layout->getHorizontalBar())
            horizontal->getNaturalSize(width, bar);
    // With 80 for the lines, 15 for the bar and 50 already asked for, 45 is missing. A display
    // that asks for enough gives 0, never a negative height.
    return std::max(0, lines + bar - height);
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
    // With a widest of 960, the borders leave 930, and an icon 32 wide with its spacing leaves
    // 888. A label of 700 then stays natural, while one of 1200 is set to 888.
    int room = widest - 2 * theDialogBorder - 2 * theRowBorder;
    if (myIcon)
    {
        int width = 0, height = 0;
        myIcon->getNaturalSize(width, height);
        room -= width + theRowSpacing;
    }
    int width = 0, height = 0;
    myLabel->getNaturalSize(width, height);
    // When nothing is left for the label it keeps its natural size rather than getting a zero or
    // negative width.
    if (width <= room || room <= 0)
        return;
    // The natural width is switched off to go with the fixed one; the height stays natural.
    myLabel->setNatural(false, true);
    myLabel->setSize(room, height);
}

// Label and display are never both set: the constructor makes one of them, and appendMessage
// clears the label when the display takes over.
UI_Feel *
si_ErrorDialogWindow::getMessageFeel() const
{
    if (myLabel)
        return myLabel;
    return myDisplay;
}

const char *
si_ErrorDialogWindow::getMessageText() const
{
    if (myLabel)
        return myLabel->getText();
    if (!myDisplay)
        return nullptr;
    UI_TextDisplay *display = myDisplay->getTextDisplay();
    myText.clear();
    for (int i = 0; i < display->getNumLines(); ++i)
    {
        // The break goes before each line but the first, so the text does not end in an extra one.
        if (i > 0)
            myText += '\n';
        // A null line adds nothing, but its break stays, so the line count is kept.
        myText += display->getLine(i) ? display->getLine(i) : "";
    }
    return myText.c_str();
}

void
si_ErrorDialogWindow::appendMessage(const char *text)
{
    if (!text)
        text = "";
    if (myLabel && myRow)
    {
        // The second message turns the label into a display of both.
        std::string joined = myLabel->getText() ? myLabel->getText() : "";
        joined += '\n';
        joined += text;
        SI_TextDisplay *display = makeDisplay(5, joined.c_str());
        myHasTextDisplay = true;
        // The label is deleted only once the row has let go of it. If the row refuses the swap, it
        // still holds the label, and the new display is deleted instead.
        if (myRow->replaceChild(myLabel, display, false))
        {
            delete myLabel;
            myLabel = nullptr;
            myDisplay = display;
        }
        else
            delete display;
    }
    else if (myDisplay)
        myDisplay->getTextDisplay()->appendLine(text);
    // Without a display fontOf gets null and returns null, so the preferred width is left as it
    // was.
    if (RE_Font *font = fontOf(myDisplay))
    {
        myPreferredWidth = font->getStringWidth(text);
        if (myHasTextDisplay)
            myPreferredWidth += 35;
        myPreferredWidth = std::min(myPreferredWidth, halfScreenWidth(getScreen()));
    }
    // The window grows to what the new text needs; it never shrinks here.
    setNaturalSize();
    relayoutTop();
}
