/*
 * Shows the selected row of a preference list in the editor page that fits its kind, with the help
 * text below. A new list, a new selection or a change posted by the list all end in update, which
 * picks the page, skips the work if the editor already shows that row and text, and otherwise
 * hands the row over. The list and the selection are borrowed: this class only listens to them,
 * and stops listening when they are replaced or when it is destroyed.
 */
#include "PREFUI_EditValue.h"

#include "MSG_Handlers.h"
#include "PREFUI_EditBool.h"
#include "PREFUI_EditColor.h"
#include "PREFUI_EditFile.h"
#include "PREFUI_EditGlobal.h"
#include "PREFUI_EditHotKey.h"
#include "PREFUI_EditList.h"
#include "PREFUI_EditNumber.h"
#include "PREFUI_EditString.h"
#include "PREFUI_EditUserTime.h"
#include "PREFUI_Notify.h"
#include "PREFUI_Page.h"
#include "SI_Looks.h"
#include "SI_TextDisplay.h"
#include "UI_Event.h"
#include "UI_LayoutOverlap.h"
#include "UI_LayoutVertical.h"
#include "UI_Switcher.h"
#include "UI_Value.h"

PREFUI_EditValue::PREFUI_EditValue()
    : SI_Container(true, SI_Looks::NONE, new UI_LayoutVertical(UI_Layout::LEFT, 0, 4, 0, false)),
      // The pages lie over each other, at the top left: the editor is as
      // tall as its tallest page, not as all of them stacked.
      mySwitcher(new UI_Switcher(new UI_LayoutOverlap(UI_Layout::LEFT, 0, 0), nullptr, 0, 0)),
      myHelp(new SI_TextDisplay(0, true, false, true, 3, SI_Looks::TEXT_FIELD))
{
    // The order of these children is the page numbering: getEditor uses the number from
    // PREFUI_Page::choose as a child index. Page 0 is the empty container, 1 the number editor, 2
    // the string editor, and so on to 8 for the global editor, so a page added or moved here must
    // match PREFUI_Page.
    mySwitcher->addChild(new SI_Container(true, SI_Looks::NONE,
                                          new UI_LayoutVertical(UI_Layout::LEFT, 0, 0, 0, false)));
    mySwitcher->addChild(new PREFUI_EditNumber());
    mySwitcher->addChild(new PREFUI_EditString());
    mySwitcher->addChild(new PREFUI_EditColor());
    mySwitcher->addChild(new PREFUI_EditBool());
    mySwitcher->addChild(new PREFUI_EditFile());
    mySwitcher->addChild(new PREFUI_EditUserTime());
    mySwitcher->addChild(new PREFUI_EditHotKey());
    mySwitcher->addChild(new PREFUI_EditGlobal());
    mySwitcher->setFitAllPages(true);
    // The switcher draws in a window of its own: it paints the panel's
    // background behind the page, which covers only part of it.
    if (SI_Looks *looks = SI_Looks::get())
        mySwitcher->setLook(looks->getLook(SI_Looks::PANEL));
    mySwitcher->setStretchHorizontal(true);
    myHelp->setStretchHorizontal(true);
    mySwitcher->showPage(0);
    addChild(mySwitcher);
    addChild(myHelp);
}

PREFUI_EditValue::~PREFUI_EditValue()
{
    if (mySelection)
        mySelection->removeInterest(this);
    if (myList)
        myList->removeListener(getAddress());
}

PREFUI_EditBase *
PREFUI_EditValue::getEditor(int page) const
{
    // The container at page 0 is not a PREFUI_EditBase, so the cast gives null there and update
    // has no editor to call.
    return dynamic_cast<PREFUI_EditBase *>(mySwitcher->getChild(page));
}

const MSG_Handlers<PREFUI_EditValue> PREFUI_EditValue::theHandlers = {
    MSG_Handlers<PREFUI_EditValue>::on<&PREFUI_EditValue::onListChanged>(
        PREFUI_Notify::getTable(), PREFUI_Notify::CURVALUE_CHANGED),
};

MSG_Message *
PREFUI_EditValue::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_Container::handleMessage(msg); });
}

void
PREFUI_EditValue::onListChanged(const PREFUI_Notify &)
{
    // The shown list changed its rows or texts.
    update();
}

void
PREFUI_EditValue::setList(PREFUI_EditList *list)
{
    // A null list is allowed and leads to the empty page. PREFUI_Editor passes null before it
    // deletes its lists, since myList would otherwise be left pointing at a deleted one.
    if (myList)
        myList->removeListener(getAddress());
    myList = list;
    if (myList)
        myList->addListener(getAddress());
    update();
}

void
PREFUI_EditValue::setSelection(UI_Value *selection)
{
    if (mySelection)
        mySelection->removeInterest(this);
    mySelection = selection;
    if (mySelection)
        mySelection->addInterest(this,
                                 static_cast<UI_EventMethod>(&PREFUI_EditValue::selectionChanged));
    update();
}

void
PREFUI_EditValue::selectionChanged(UI_Event *event)
{
    if (event && event->getReason() == UI_VALUE_CHANGED)
        update();
}

void
PREFUI_EditValue::update()
{
    if (!myList || !mySelection)
    {
        // Recording the empty page matters: when a row is selected again, its editor page differs
        // from myPage, so the editor is filled anew.
        myPage = PREFUI_Page::EMPTY;
        mySwitcher->showPage(myPage);
        return;
    }
    int row = mySelection->getInt();
    if (row < 0 || row >= myList->getCount())
    {
        myPage = PREFUI_Page::EMPTY;
        mySwitcher->showPage(myPage);
        return;
    }
    UT_CharString help(myList->getName(row) ? myList->getName(row) : "");
    // A name Foo with the help Bar gives Foo: on one line and Bar indented by four spaces on the
    // next.
    help.append(":\n    ");
    help.append(myList->getHelp(row) ? myList->getHelp(row) : "");
    myHelp->setText(help.buffer());
    myHelp->refresh(UI_REFRESH_NOW);
    int page = PREFUI_Page::choose(myList->getKind(row), myList->getType(row));
    PREFUI_EditBase *editor = getEditor(page);
    const char *text = myList->getValueText(row);
    // A text the shown editor wrote itself is not handed back to it: the
    // editor keeps what it shows (a key grab in progress goes on).
    if (page == myPage && editor && editor->isShowing(myList, row, myList->getItem(row), text))
        return;
    myPage = page;
    mySwitcher->showPage(myPage);
    if (editor)
        editor->edit(myList, myList->getItem(row), row, text);
}
