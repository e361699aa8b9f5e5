/*
 * Turns a hot-key row's text into five bound values and back. The edit method parses the text and
 * sets the toggles, the key name and the assigned flag; when the user changes one of them,
 * keyChanged or assignedChanged composes a text from the values and writes it to the row through
 * setValueText. Both handlers first ask isUserChange, because edit announces its own changes too
 * and those must not be written back as input.
 */
#include "PREFUI_EditHotKey.h"

#include "PREFUI_HotKeyButton.h"
#include "PREFUI_Text.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"

PREFUI_EditHotKey::PREFUI_EditHotKey()
    : myControl(0), myShift(0), myAlt(0), myKeyName(""), myAssigned(0),
      myModifierRow(new SI_Container(true, SI_Looks::NONE,
                                     new UI_LayoutHorizontal(UI_Layout::LEFT, 0, 2, 0, false))),
      myShiftToggle(new SI_Button("(Shift)", UI_Button::TOGGLE, SI_Looks::TOGGLE, 0, 0, 0, 4, 2)),
      myPrompt(new SI_Label("", SI_Looks::LABEL, 0, 200)),
      myKeyButton(new PREFUI_HotKeyButton(&myKeyName, &myShift, &myControl, &myAlt, myPrompt))
{
    auto *assigned =
        new SI_Button("Hot Key Assigned", UI_Button::TOGGLE, SI_Looks::TOGGLE, 0, 0, 0, 4, 2);
    assigned->setValue(&myAssigned);
    auto *control = new SI_Button("Control", UI_Button::TOGGLE, SI_Looks::TOGGLE, 0, 0, 0, 4, 2);
    control->setValue(&myControl);
    auto *alt = new SI_Button("Alt", UI_Button::TOGGLE, SI_Looks::TOGGLE, 0, 60, 20, 4, 2);
    alt->setValue(&myAlt);
    // The Shift toggle only follows the Shift key during a grab.
    myShiftToggle->setValue(&myShift);
    myShiftToggle->setEnabled(false);

    myModifierRow->addChild(new UI_Feel(SI_Looks::get()->getLook(SI_Looks::PANEL), 15, 1));
    myModifierRow->addChild(control);
    myModifierRow->addChild(alt);
    myModifierRow->addChild(myShiftToggle);
    myModifierRow->addChild(myKeyButton);

    addChild(new SI_Label("Edit Hot Key:", SI_Looks::LABEL));
    addChild(assigned);
    addChild(myModifierRow);
    addChild(myPrompt);

    // One handler serves the first four values, since a keystroke is composed from all of them
    // together. The assigned flag needs its own, which also switches the row.
    auto method = static_cast<UI_EventMethod>(&PREFUI_EditHotKey::keyChanged);
    myControl.addInterest(this, method);
    myShift.addInterest(this, method);
    myAlt.addInterest(this, method);
    myKeyName.addInterest(this, method);
    myAssigned.addInterest(this, static_cast<UI_EventMethod>(&PREFUI_EditHotKey::assignedChanged));
}

PREFUI_EditHotKey::~PREFUI_EditHotKey()
{
    for (UI_Value *v : {&myControl, &myShift, &myAlt, &myKeyName, &myAssigned})
        v->removeInterest(this);
    // The children hold the values: they go before the values do.
    removeAllChildren();
}

void
PREFUI_EditHotKey::compose(UT_CharString &out) const
{
    PREFUI_Text::composeHotKey(myControl.getInt() != 0, myShift.getInt() != 0,
                               myAlt.getInt() != 0, myKeyName.getString(), out);
}

void
PREFUI_EditHotKey::enableRow(bool on)
{
    myModifierRow->setEnabled(on);
    // "(Shift)" stays disabled: it cannot be clicked.
    myShiftToggle->setEnabled(false);
    myModifierRow->refresh(UI_REFRESH_NOW);
}

void
PREFUI_EditHotKey::edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text)
{
    PREFUI_EditBase::edit(list, value, row, text);
    myText = text ? text : "";
    bool ctrl = false, shift = false, alt = false;
    UT_CharString key;
    // A null value or a text that does not parse counts as unassigned. The flags are then masked
    // below, so nothing a failed parse left in them reaches the toggles.
    bool assigned = value && PREFUI_Text::parseHotKey(text, ctrl, shift, alt, key);
    myControl.setInt(assigned && ctrl);
    myShift.setInt(assigned && shift);
    myAlt.setInt(assigned && alt);
    myKeyName.setString(assigned && key.buffer() ? key.buffer() : "");
    myAssigned.setInt(assigned ? 1 : 0);
    enableRow(assigned);
    // The changes are announced after all five are set, so a listener told of the first one
    // already reads the complete keystroke.
    for (UI_Value *v : {&myControl, &myShift, &myAlt, &myKeyName, &myAssigned})
        v->changed(this, UI_VALUE_CHANGED);
    myKeyButton->showKeyName();
}

void
PREFUI_EditHotKey::keyChanged(UI_Event *event)
{
    if (!isUserChange(event) || !hasRowValue() || !getList())
        return;
    compose(myText);
    setValueText(myText.buffer() ? myText.buffer() : "");
}

void
PREFUI_EditHotKey::assignedChanged(UI_Event *event)
{
    if (!isUserChange(event))
        return;
    bool on = myAssigned.getInt() != 0;
    if (hasRowValue() && getList())
    {
        // Switching off writes the empty text but leaves the toggles and the key name alone. If
        // edit does not run in between, switching on again composes the same keystroke: with
        // Control on and the key x, the text goes from C-x to empty and back to C-x.
        if (on)
            compose(myText);
        else
            myText = "";
        setValueText(myText.buffer() ? myText.buffer() : "");
    }
    enableRow(on);
}
