/*
 * Forwards text, cursor and sizing calls from a container to the one text edit it was given at
 * construction. The pointer may be null: setters then do nothing, getters return 0, false or null,
 * and focus and modal state fall back to the container itself. An attached value passes through
 * the container to the edit and does not stay here. Subclasses decide where the edit sits among
 * the children, so this class only checks whether it has a parent.
 */
#include "SI_TextEdit.h"

#include "LO_Text.h"
#include "RE_Font.h"
#include "UI_Event.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"
#include "UT_CharString.h"

SI_TextEdit::SI_TextEdit(UI_TextEdit *textEdit, int lookKind, UI_Layout *layout)
    : SI_Container(true, lookKind, layout), myTextEdit(textEdit)
{
}

// Runs before the base class destructor. The parent pointer settles ownership: an edit placed in a
// container, directly or in a nested one, is not deleted here.
SI_TextEdit::~SI_TextEdit()
{
    // A text edit that never became a child is still the container's.
    if (myTextEdit && !myTextEdit->getParent())
        delete myTextEdit;
}

void
SI_TextEdit::valueChanged(int reason)
{
    // The second notice, sent when the value is dropped, fails this test and goes to the base
    // class, so the edit keeps the value it was just given.
    if (reason == UI_VALUE_NEW && getValue())
    {
        UI_Value *value = getValue();
        // Even with no edit to receive it, the value is let go below.
        if (myTextEdit)
            myTextEdit->setValue(value);
        // Forgetting the value tells the container once more, without one.
        setValue(nullptr);
        return;
    }
    SI_Container::valueChanged(reason);
}

void
SI_TextEdit::setModal(bool on)
{
    if (myTextEdit)
        myTextEdit->setModal(on);
    else
        SI_Container::setModal(on);
}

// With an edit present the container does not take the focus itself, so typing reaches the text.
void
SI_TextEdit::setFocus(bool on)
{
    if (myTextEdit)
        myTextEdit->setFocus(on);
    else
        SI_Container::setFocus(on);
}

void
SI_TextEdit::setInputType(int type)
{
    if (myTextEdit)
        myTextEdit->setInputType(type);
}

int
SI_TextEdit::getInputType() const
{
    return myTextEdit ? myTextEdit->getInputType() : 0;
}

void
SI_TextEdit::setShowInfinityAsDashes(bool on)
{
    if (myTextEdit)
        myTextEdit->setShowInfinityAsDashes(on);
}

bool
SI_TextEdit::getShowInfinityAsDashes() const
{
    return myTextEdit && myTextEdit->getShowInfinityAsDashes();
}

void
SI_TextEdit::setPassConfirmActions(bool on)
{
    if (myTextEdit)
        myTextEdit->setPassConfirmActions(on);
}

bool
SI_TextEdit::getPassConfirmActions() const
{
    return myTextEdit && myTextEdit->getPassConfirmActions();
}

void
SI_TextEdit::setMargin(int pixels)
{
    if (myTextEdit)
        myTextEdit->setMargin(pixels);
}

int
SI_TextEdit::getMargin() const
{
    return myTextEdit ? myTextEdit->getMargin() : 0;
}

void
SI_TextEdit::setVisibleColumns(int n)
{
    if (myTextEdit)
        myTextEdit->setVisibleColumns(n);
}

void
SI_TextEdit::cursorToStart()
{
    if (myTextEdit)
        myTextEdit->cursorToStart(true);
}

void
SI_TextEdit::cursorToEnd()
{
    if (myTextEdit)
        myTextEdit->cursorToEnd(true);
}

void
SI_TextEdit::moveRight(bool byWord)
{
    if (myTextEdit)
        myTextEdit->moveRight(byWord, true);
}

void
SI_TextEdit::moveLeft(bool byWord)
{
    if (myTextEdit)
        myTextEdit->moveLeft(byWord, true);
}

void
SI_TextEdit::loadFile(const char *path)
{
    if (myTextEdit)
        myTextEdit->loadFile(path);
}

void
SI_TextEdit::setText(const char *text)
{
    if (myTextEdit)
        myTextEdit->setText(text);
}

void
SI_TextEdit::appendText(const char *text)
{
    if (myTextEdit)
        myTextEdit->appendText(text);
}

void
SI_TextEdit::insertText(const char *text)
{
    if (myTextEdit)
        myTextEdit->insertText(text);
}

void
SI_TextEdit::appendLine(const char *text)
{
    if (myTextEdit)
        myTextEdit->appendLine(text);
}

const char *
SI_TextEdit::getLine(int n) const
{
    return myTextEdit ? myTextEdit->getLine(n) : nullptr;
}

// Without an edit the output is emptied, so a caller never reads text left in it from before.
void
SI_TextEdit::getText(UT_CharString &out) const
{
    if (myTextEdit)
        myTextEdit->getText(out);
    else
        out = "";
}

// Adds up the horizontal parts only: a text 80 wide with borders of 2 and 2 and a margin of 3
// gives 80 + 2 + 2 + 6 = 90. A null text or a missing font counts as width 0, which leaves just
// the borders and margins.
void
SI_TextEdit::setWidthForText(const char *text)
{
    if (!myTextEdit)
        return;
    // The cast also gives null when the edit has no look at all, so both cases leave the size
    // unchanged.
    auto *look = dynamic_cast<LO_Text *>(myTextEdit->getLook());
    if (!look)
        return;
    RE_Font *font = look->getFont();
    int width = font && text ? font->getStringWidth(text) : 0;
    int left = 0, bottom = 0, right = 0, top = 0;
    look->getBorders(left, bottom, right, top);
    int marginX = 0, marginY = 0;
    look->getMargins(marginX, marginY);
    myTextEdit->setSize(width + left + right + 2 * marginX, getRequestedHeight());
}

void
SI_TextEdit::setTextWidth(int width)
{
    if (myTextEdit)
        myTextEdit->setSize(width, getRequestedHeight());
}
