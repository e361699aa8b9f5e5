/*
 * Edits a parameter through an option menu bound to a list of choices that outlives rebuilds of
 * the feels. A pick goes from the list through choiceEvent and choiceSelected to sendValue, which
 * posts an action or, when the write rule refuses, shows the stored choice again. In the other
 * direction, createFeels and update call showChoice, which turns the stored value into an index
 * and selects it. That selection is announced with the widget as source, and choiceEvent drops
 * such events, so showing a value is not taken for a pick.
 */
#include "NP_ParmMenu.h"

#include "NP_AlignedContainer.h"
#include "NP_State.h"
#include "NP_WriteRule.h"
#include "NP_parmMenuChoices.h"
#include "OP_Action.h"
#include "OP_ActionParmSet.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_Parm.h"
#include "SI_OptionMenuButton.h"
#include "SI_ScrollingMenuStrip.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

#include <cstring>

NP_ParmMenu::NP_ParmMenu(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_Base(node, parm, state)
{
}

NP_ParmMenu::~NP_ParmMenu()
{
    // The button is bound to the list: the feels go first.
    delete getTopFeel();
    // Cleared because the base destructor still runs after this one and must not find the deleted
    // feel.
    setTopFeel(nullptr);
    if (myChoices)
    {
        myChoices->removeInterest(this);
        delete myChoices;
    }
}

NP_parmMenuChoices *
NP_ParmMenu::createChoices()
{
    // Without a declaration the list is still made, with null choices.
    return new NP_parmMenuChoices(getNode(), getDecl() ? getDecl()->getChoices() : nullptr,
                                  getParm());
}

bool
NP_ParmMenu::ensureChoices()
{
    if (!myChoices)
    {
        myChoices = createChoices();
        if (!myChoices)
            return false;
        myChoices->addInterest(this, static_cast<UI_EventMethod>(&NP_ParmMenu::choiceEvent));
    }
    // Runs on every call, not just the first: the list is kept between rebuilds and would
    // otherwise hold the time of an earlier frame.
    myChoices->setTime(currentTime());
    return true;
}

SI_OptionMenuButton *
NP_ParmMenu::makeButton(int lookKind)
{
    myScrolling = myChoices->getNumItems() > theMaxPlainEntries;
    if (!myScrolling)
        return new SI_OptionMenuButton(myChoices, lookKind);
    auto *button = new SI_OptionMenuButton(new SI_ScrollingMenuStrip(myChoices, -1), lookKind);
    // This button was built over the strip rather than the list, so the list is bound as its value
    // here; the plain button takes it in its constructor.
    button->setValue(myChoices);
    return button;
}

UI_Feel *
NP_ParmMenu::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    // Tested before the old feels are deleted, so a failure here leaves the widget as it was.
    if (!ensureChoices())
        return nullptr;
    delete getTopFeel();
    setTopFeel(nullptr);
    // The old button belonged to the feels just deleted; if buildRow gives no row, getButton
    // returns null instead of a stale pointer.
    myButton = nullptr;
    // Channel lists are built from the node's inputs before the count.
    myChoices->setContext(getNode(), getParm());
    UT_CharString label;
    getParmLabel(label);
    UI_Feel *top = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    buildRow(top, row, aligned, label.buffer(), column, owner, flat, noAligned);
    if (!row)
        return nullptr;
    myButton = makeButton(10);
    showChoice();
    setHelp(myButton);
    row->addChild(myButton);
    addKeyColumn(row, aligned);
    setTopFeel(top);
    if (getParm())
        top->setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return top;
}

void
NP_ParmMenu::choiceEvent(UI_Event *event)
{
    if (!event || event->getSource() == this)
        return;
    if (event->getReason() != UI_VALUE_CHANGED)
        return;
    choiceSelected();
}

void
NP_ParmMenu::sendValue(const UT_Value &value)
{
    auto *parm = dynamic_cast<PRM_Parm *>(getParm());
    if (!parm)
        return;
    // One time serves both the rule and the action, so the key decision and the write concern the
    // same frame.
    const UT_Frame now = currentTime();
    int subType = 0;
    if (!NP_WriteRule::subType(getState(), *parm, now, subType))
    {
        // Refused: the stored choice is shown again.
        update(nullptr);
        return;
    }
    post(new OP_ActionParmSet(getAddress(), subType, getParmId(), now, value, true));
}

void
NP_ParmMenu::choiceSelected()
{
    if (!myChoices || !getDecl())
        return;
    const int i = myChoices->getInt();
    switch (getDecl()->getBaseType())
    {
    case PRM_TYPE_INT:
        sendValue(UT_Value(i));
        break;
    case PRM_TYPE_STRING:
    {
        const int count = int(myChoices->getEntries().size());
        // With three entries only 0 to 2 pass; a selection of -1, meaning no entry, has no token
        // to send.
        if (i < 0 || i >= count)
            return;
        sendValue(UT_Value(myChoices->getToken(i)));
        break;
    }
    default:
        break;
    }
}

int
NP_ParmMenu::storedIndex()
{
    auto *parm = dynamic_cast<PRM_Parm *>(getParm());
    if (!parm)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s\n",
                      OSreportPath(__FILE__), __LINE__, "Unable to get at parameter");
        return -1;
    }
    UT_Value value;
    if (!parm->evaluate(value, currentTime()))
        return -1;
    if (getDecl() && getDecl()->getBaseType() == PRM_TYPE_STRING)
    {
        const char *text = value.getType() == UT_Value::STRING ? value.getString() : nullptr;
        if (!text || !myChoices)
            return -1;
        myChoices->getNumItems();
        const auto &entries = myChoices->getEntries();
        // The first match wins, so of two entries with the same token the earlier one is shown.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].token == text)
                return int(i);
        return -1;
    }
    if (value.getType() == UT_Value::INT)
        return value.getInt();
    // The fraction is cut off, not rounded: 2.9 selects entry 2.
    if (value.getType() == UT_Value::FLOAT)
        return int(value.getFloat());
    return -1;
}

void
NP_ParmMenu::showChoice()
{
    if (!myChoices)
        return;
    // A menu shows one of its own entries: a stored index past them (a
    // default channel a menu of fewer channels does not offer) shows the
    // last one.
    int index = storedIndex();
    const int count = myChoices->getNumItems();
    // With four entries a stored 6 shows entry 3. An index of -1 passes through unchanged, as does
    // any index while the list is empty.
    if (count > 0 && index >= count)
        index = count - 1;
    selectIndex(index, false);
}

void
NP_ParmMenu::selectIndex(int index, bool force)
{
    if (!myChoices)
        return;
    // An unchanged index is not announced again unless forced.
    if (!force && myChoices->getInt() == index)
        return;
    myChoices->setInt(index);
    myChoices->changed(this, UI_VALUE_CHANGED);
}

void
NP_ParmMenu::setParm(OP_Node *node, PRM_Base *parm)
{
    if (myChoices)
        myChoices->setContext(node, parm);
    NP_Base::setParm(node, parm);
}

void
NP_ParmMenu::update(const OP_Notify *note)
{
    // The time goes in before showChoice, which counts and searches the entries.
    if (myChoices)
        myChoices->setTime(currentTime());
    showChoice();
    NP_Base::update(note);
}
