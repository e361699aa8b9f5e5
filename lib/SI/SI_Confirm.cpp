/*
 * Asks a question in a dialog and posts the chosen answer to the one who asked. A button's
 * UI_Action goes through the handler table to one of four small methods, and all of them end in
 * answer(), which posts a new action and closes the window without deleting it. The icon and label
 * pointers turn null when those children die, so the methods that use them check first.
 */
#include "SI_Confirm.h"

#include "LO_Icon.h"
#include "SI_Container.h"
#include "SI_Icons.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_LayoutHorizontal.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The icon set of a kind; null for a kind without one.
const char *
iconSetOf(int kind)
{
    // The names match top-level rows of the default icon tree, so renaming one there means
    // renaming it here.
    switch (kind)
    {
    case 0:
    case 1:
        return "Message Confirm";
    case 2:
        return "Message Warning";
    case 3:
    case 4:
        return "Message Error";
    default:
        return nullptr;
    }
}

} // namespace

const MSG_Handlers<SI_Confirm> SI_Confirm::theHandlers = {
    MSG_Handlers<SI_Confirm>::on<&SI_Confirm::onYes>(UI_Action::getTable(),
                                                     UI_Action::CONFIRM_YES),
    MSG_Handlers<SI_Confirm>::on<&SI_Confirm::onNo>(UI_Action::getTable(), UI_Action::CONFIRM_NO),
    MSG_Handlers<SI_Confirm>::on<&SI_Confirm::onCancel>(UI_Action::getTable(),
                                                        UI_Action::CONFIRM_CANCEL),
    MSG_Handlers<SI_Confirm>::on<&SI_Confirm::onApply>(UI_Action::getTable(),
                                                       UI_Action::CONFIRM_APPLY),
};

SI_Confirm::SI_Confirm(int buttonMask, const MSG_Address &replyTo, const char *message, int kind)
    : SI_DialogWindow("Confirm", buttonMask, nullptr, -1, false), myReplyTo(replyTo)
{
    auto *row = new SI_Container(true, SI_Looks::PANEL,
                                 new UI_LayoutHorizontal(0, 10, 10, 0, false));
    myIcon = new UI_Feel(nullptr, 0, 0);
    myIcon->setNatural(true, true);
    row->addChild(myIcon);
    myLabel = new SI_Label(message ? message : "", SI_Looks::LABEL, 0, 300, 0, 5, 4);
    myLabel->setStretchHorizontal(true);
    myLabel->setStretchVertical(false);
    myLabel->setNatural(true, false);
    row->addChild(myLabel);
    for (UI_Feel *feel : {static_cast<UI_Feel *>(row), static_cast<UI_Feel *>(this)})
    {
        feel->setStretchHorizontal(true);
        feel->setStretchVertical(true);
        feel->setNatural(true, true);
    }
    addChild(row);
    // Needs myIcon, so it can only run once the icon feel has been made.
    setKind(kind);
    buildButtonRow();
}

SI_Confirm::~SI_Confirm()
{
    myLabel = nullptr;
    myIcon = nullptr;
}

MSG_Message *
SI_Confirm::handleMessage(MSG_Message *msg)
{
    // The lambda is the way on to the base class for messages that the table does not take.
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

void
SI_Confirm::onYes(const UI_Action &)
{
    answer(UI_Action::CONFIRM_YES);
}

void
SI_Confirm::onNo(const UI_Action &)
{
    answer(UI_Action::CONFIRM_NO);
}

void
SI_Confirm::onCancel(const UI_Action &)
{
    answer(UI_Action::CONFIRM_CANCEL);
}

void
SI_Confirm::onApply(const UI_Action &)
{
    answer(UI_Action::CONFIRM_APPLY);
}

void
SI_Confirm::answer(int code)
{
    // Sent from the dialog's own address, so an asker with several dialogs can tell which one
    // answered.
    getInterface().postMessage(new UI_Action(getAddress(), code), myReplyTo);
    setOpen(false);
}

void
SI_Confirm::interestDeleted(UI_Object *deleted)
{
    if (deleted == myLabel)
        myLabel = nullptr;
    else if (deleted == myIcon)
        myIcon = nullptr;
    SI_DialogWindow::interestDeleted(deleted);
}

void
SI_Confirm::setKind(int kind)
{
    // Stored even if the kind has no icon set: after setKind(2) and setKind(7), getKind() gives 7
    // while the warning icon still shows.
    myKind = kind;
    const char *set = iconSetOf(kind);
    if (!myIcon || !set)
        return;
    SI_Icons *icons = SI_Icons::get();
    myIcon->setLook(icons ? icons->createIconLook(set, 0, 0) : nullptr);
    if (isOpen())
        myIcon->refresh(UI_REFRESH_NOW);
}

void
SI_Confirm::setMessage(const char *format, ...)
{
    if (!myLabel || !format)
        return;
    // One place more than the limit, for the terminator: vsnprintf() writes at most 4095
    // characters into the 4096 and always ends the text.
    char text[theMaxMessage + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    myLabel->setText(text);
    // The new text may need another height, so the layout is marked stale upwards before
    // relayoutTop() runs.
    myLabel->setLayoutValidUp(false);
    relayoutTop();
}

const char *
SI_Confirm::getMessage() const
{
    return myLabel ? myLabel->getText() : nullptr;
}
