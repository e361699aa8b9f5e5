/*
 * Shows a list of names as editable rows and collects the user's renames and deletes until the
 * dialog is confirmed. The given names, the edited names and the rows run in parallel: the same
 * index means the same entry in all three, and each change has to keep it so. A text change goes
 * through renameCheck, which keeps the edited names distinct, and a delete removes the entry from
 * all three. Confirming compares given with edited names and hands the differences to the
 * subclass, while cancelling just closes the dialog.
 */
#include "COPUI_NameListEditor.h"

#include "MSG_Handlers.h"
#include "SI_Looks.h"
#include "SI_ScrollFinite.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_ScrollFinite.h"
#include "UI_Value.h"
#include "UT_String.h"
#include "copui_NLEName.h"

#include <algorithm>
#include <cstring>

namespace {

bool
sameName(const UT_CharString &a, const UT_CharString &b)
{
    // A null buffer compares equal to an empty name, as strcmp must not be given null.
    return std::strcmp(a.buffer() ? a.buffer() : "", b.buffer() ? b.buffer() : "") == 0;
}

} // namespace

const MSG_Handlers<COPUI_NameListEditor> COPUI_NameListEditor::theHandlers = {
    MSG_Handlers<COPUI_NameListEditor>::on<&COPUI_NameListEditor::onDelete>(
        UI_Action::getTable(), UI_Action::DELETE),
    MSG_Handlers<COPUI_NameListEditor>::on<&COPUI_NameListEditor::onConfirmYes>(
        UI_Action::getTable(), UI_Action::CONFIRM_YES),
    MSG_Handlers<COPUI_NameListEditor>::on<&COPUI_NameListEditor::onConfirmNo>(
        UI_Action::getTable(), UI_Action::CONFIRM_NO, UI_Action::CONFIRM_CANCEL),
};

COPUI_NameListEditor::COPUI_NameListEditor(const char *title, int screen)
    : SI_DialogWindow(title, OK | CANCEL, nullptr, screen, true)
{
}

// The list is null if build was never called, hence the test.
COPUI_NameListEditor::~COPUI_NameListEditor()
{
    // The rows go with the dialog; their values must not call back.
    if (UI_ScrollFinite *area = myList ? myList->getScrollArea() : nullptr)
        for (int i = 0; i < area->getNumChildren(); ++i)
            if (UI_Value *value = area->getChild(i)->getValue())
                value->removeInterest(this);
}

MSG_Message *
COPUI_NameListEditor::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

void
COPUI_NameListEditor::getNaturalSize(int &width, int &height)
{
    SI_DialogWindow::getNaturalSize(width, height);
    width = std::max(width, 250);
    height = std::max(height, 200);
}

void
COPUI_NameListEditor::build()
{
    // This calls the subclass's override, which does not exist yet while the base constructor
    // runs. That is why filling the dialog is a separate step.
    getNames(myNames);
    myEditedNames = myNames;
    myList = new SI_ScrollFinite(nullptr, true, true);
    for (const UT_CharString &name : myNames)
    {
        copui_NLEName *row = new copui_NLEName(name.buffer() ? name.buffer() : "");
        // Interest is added after the row has its text, so setting up the rows does not set off
        // renameCheck.
        row->getValue()->addInterest(this,
                                     static_cast<UI_EventMethod>(&COPUI_NameListEditor::renameCheck));
        myList->addChild(row);
    }
    myList->setLayoutNatural(true, true);
    if (SI_Looks *looks = SI_Looks::get())
        myList->setLook(looks->getLook(3));
    if (UI_ScrollFinite *area = myList->getScrollArea())
    {
        area->setLayoutNatural(false, false);
        area->setNatural(false, false);
    }
    addChild(myList);
    buildButtonRow();
    int width, height;
    // The size is taken once the list and the buttons are in place, so that both count.
    getNaturalSize(width, height);
    setSize(width, height);
    layout();
}

void
COPUI_NameListEditor::renameCheck(UI_Event *event)
{
    if (event->getReason() != UI_VALUE_CHANGED || !myList)
        return;
    UI_ScrollFinite *area = myList->getScrollArea();
    int index = -1;
    UI_Value *value = event->getValue();
    // The event tells only which value changed, so the row is found by comparing pointers. Its
    // position is also the index into the name lists.
    for (int i = 0; area && i < area->getNumChildren(); ++i)
        if (area->getChild(i)->getValue() == value)
            index = i;
    if (index < 0 || index >= int(myEditedNames.size()))
        return;
    UT_CharString &name = myEditedNames[index];
    name = value->getString() ? value->getString() : "";
    bool renamed = false;
    // Each increment starts the scan again from the first row, since the new name may equal one
    // that was already passed. The loop ends after a full scan without a clash.
    for (bool clash = true; clash;)
    {
        clash = false;
        for (int j = 0; j < int(myEditedNames.size()); ++j)
            if (j != index && sameName(myEditedNames[j], name))
            {
                UTincrementName(name);
                renamed = clash = true;
                break;
            }
    }
    // The row is written back only when the name had to change. Should this notice lead here
    // again, the name is already distinct and nothing more happens.
    if (renamed)
    {
        value->setString(name.buffer());
        value->changed(this, 1);
    }
}

MSG_Message *
COPUI_NameListEditor::onDelete(UI_Action *)
{
    UI_ScrollFinite *area = myList ? myList->getScrollArea() : nullptr;
    if (!area)
        return nullptr;
    // The index advances only past rows that stay. After a removal the next row moves into the
    // same index: with rows 1 and 2 of four selected, both are removed at index 1.
    for (int i = 0; i < area->getNumChildren();)
    {
        auto *row = dynamic_cast<copui_NLEName *>(area->getChild(i));
        if (!row || !row->isRowSelected() || i >= int(myNames.size()))
        {
            ++i;
            continue;
        }
        // The order matters: the value must stop reporting to this dialog and the row must leave
        // its parent before it is deleted.
        row->getValue()->removeInterest(this);
        area->removeChild(row);
        delete row;
        // The given name is recorded, not the edited one, because the file still has the given
        // name even if the row was renamed first.
        myDeletedNames.push_back(myNames[i]);
        myNames.erase(myNames.begin() + i);
        myEditedNames.erase(myEditedNames.begin() + i);
    }
    myList->layout();
    refresh(UI_REFRESH_POSTED);
    return nullptr;
}

MSG_Message *
COPUI_NameListEditor::onConfirmYes(UI_Action *action)
{
    // An action not aimed at this dialog is posted again with the dialog as its target, and the
    // work is done when that one arrives. Changes handled in between are therefore still included.
    if (!action->hasTarget(getAddress()))
    {
        getInterface().postMessage(new UI_Action(getAddress(), UI_Action::CONFIRM_YES),
                                   getAddress());
        return nullptr;
    }
    NameList oldNames;
    NameList newNames;
    // Given names "a", "b", "c" edited to "a", "x", "c" yield the single pair "b" and "x". A name
    // changed and then changed back yields none.
    for (size_t i = 0; i < myNames.size(); ++i)
        if (!sameName(myNames[i], myEditedNames[i]))
        {
            oldNames.push_back(myNames[i]);
            newNames.push_back(myEditedNames[i]);
        }
    setOpen(false);
    applyChanges(myDeletedNames, oldNames, newNames);
    return nullptr;
}

MSG_Message *
COPUI_NameListEditor::onConfirmNo(UI_Action *)
{
    setOpen(false);
    return nullptr;
}
