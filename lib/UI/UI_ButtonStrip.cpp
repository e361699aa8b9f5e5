/*
 * Keeps the on/off values of the child buttons and the single integer of the strip in step, in
 * both directions. A button's change arrives in eButtonValue, which works out the new strip
 * integer; a change of the strip value arrives in valueChanged, which corrects the buttons that
 * differ. The methods that add, insert, remove or replace children keep myValues, the list of
 * values the strip owns, matched to them.
 */
#include "UI_ButtonStrip.h"

#include "OS_Printf.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include <algorithm>

namespace {

// The source path the strip's reports name.
const char *const theModulePath = "lib/UI/UI_ButtonStrip";

// Bit i of a 32-bit word; none from bit 32 on.
bool
bitOf(unsigned word, int i)
{
    // The range is tested before the shift, because shifting a 32-bit word by 32 or more is
    // undefined. For word 5, bits 0 and 2 are set and bit 1 is clear.
    return i >= 0 && i < 32 && (word >> i) & 1u;
}

} // namespace

UI_ButtonStrip::UI_ButtonStrip(int behavior, UI_Layout *layout, LO_Look *look)
    : UI_Container(layout, look, 0, 0), myBehavior(behavior)
{
}

UI_ButtonStrip::~UI_ButtonStrip()
{
    // Each value is detached from the strip and from any child holding it before it is deleted, so
    // that no child keeps a pointer to freed memory.
    for (UI_Value *value : myValues)
    {
        value->removeInterest(this);
        for (UI_Feel *child : getChildren())
            if (child->getValue() == value)
                child->setValue(nullptr);
        delete value;
    }
    myValues.clear();
}

UI_Value *
UI_ButtonStrip::makeValue()
{
    auto *value = new UI_Value();
    value->addInterest(this, static_cast<UI_EventMethod>(&UI_ButtonStrip::eButtonValue));
    myValues.push_back(value);
    return value;
}

void
UI_ButtonStrip::dropValue(UI_Value *value)
{
    // Values the strip does not own are left alone; only those listed in myValues may be deleted
    // here.
    auto it = std::find(myValues.begin(), myValues.end(), value);
    if (it == myValues.end())
        return;
    myValues.erase(it);
    value->removeInterest(this);
    delete value;
}

int
UI_ButtonStrip::stripInt() const
{
    // Without a strip value the integer reads as 0, which in the two index modes means that button
    // 0 is chosen.
    return getValue() ? getValue()->getInt() : 0;
}

bool
UI_ButtonStrip::stripState(int index) const
{
    // A strip integer of 5 turns on buttons 0 and 2 as a mask. As an index, 2 turns on button 2
    // alone, and -1 matches no button.
    if (myBehavior == MASK)
        return bitOf(unsigned(stripInt()), index);
    return stripInt() == index;
}

void
UI_ButtonStrip::setButtonState(UI_Feel *feel, bool on)
{
    UI_Value *value = feel->getValue();
    if (!value)
        return;
    value->setInt(on ? 1 : 0);
    value->changed(this, UI_VALUE_CHANGED);
}

void
UI_ButtonStrip::setBehavior(int behavior)
{
    if (behavior == myBehavior)
        return;
    // Private values are made or destroyed only when entering or leaving INDEPENDENT; a switch
    // between the other modes keeps them.
    if (myBehavior == INDEPENDENT)
    {
        for (UI_Feel *child : getChildren())
            child->setValue(makeValue());
    }
    else if (behavior == INDEPENDENT)
    {
        // Children let go of the owned values first, since the loop after this deletes them. A
        // child holding some other value keeps it.
        for (UI_Feel *child : getChildren())
            if (std::find(myValues.begin(), myValues.end(), child->getValue()) != myValues.end())
                child->setValue(nullptr);
        for (UI_Value *value : myValues)
        {
            value->removeInterest(this);
            delete value;
        }
        myValues.clear();
    }
    myBehavior = behavior;
}

void
UI_ButtonStrip::attachValue(UI_Feel *feel, int index)
{
    auto *value = new UI_Value();
    // In LAST_CHANGED the strip integer tells which button changed, not which is on, so no state
    // can be taken from it.
    if (myBehavior == MASK || myBehavior == ONE_OF || myBehavior == ONE_OR_NONE)
        value->setInt(stripState(index) ? 1 : 0);
    value->addInterest(this, static_cast<UI_EventMethod>(&UI_ButtonStrip::eButtonValue));
    myValues.push_back(value);
    feel->setValue(value);
}

bool
UI_ButtonStrip::addChild(UI_Feel *feel)
{
    if (!UI_Container::addChild(feel))
        return false;
    if (myBehavior != INDEPENDENT)
    {
        int index = -1;
        findChildIndex(feel, index);
        attachValue(feel, index);
    }
    return true;
}

bool
UI_ButtonStrip::insertChild(int index, UI_Feel *feel)
{
    if (!UI_Container::insertChild(index, feel))
        return false;
    if (myBehavior == INDEPENDENT)
        return true;
    // The position is looked up after the insertion, so the state is taken for the place the
    // container really gave the button.
    int at = index;
    findChildIndex(feel, at);
    attachValue(feel, at);
    // Put at the chosen index, the new button is the chosen one; the one
    // that moved on is turned off. The strip value stays.
    if ((myBehavior == ONE_OF || myBehavior == ONE_OR_NONE) && stripInt() == at)
        if (UI_Feel *moved = getChild(at + 1))
            setButtonState(moved, false);
    return true;
}

bool
UI_ButtonStrip::removeChild(UI_Feel *feel)
{
    UI_Value *value = feel ? feel->getValue() : nullptr;
    if (!UI_Container::removeChild(feel))
        return false;
    if (value && std::find(myValues.begin(), myValues.end(), value) != myValues.end())
    {
        feel->setValue(nullptr);
        dropValue(value);
    }
    return true;
}

bool
UI_ButtonStrip::replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry)
{
    UI_Value *value = oldFeel ? oldFeel->getValue() : nullptr;
    // Ownership is settled before the replacement. An owned value passes to the new button with
    // its state and the strip's interest intact; any other value stays with the old button.
    bool owned = value && std::find(myValues.begin(), myValues.end(), value) != myValues.end();
    if (!UI_Container::replaceChild(oldFeel, newFeel, keepGeometry))
        return false;
    if (owned)
    {
        oldFeel->setValue(nullptr);
        if (newFeel)
        {
            newFeel->setValue(value);
            newFeel->valueChanged(UI_VALUE_NEW);
        }
        else
            dropValue(value);
    }
    return true;
}

void
UI_ButtonStrip::eButtonValue(UI_Event *event)
{
    UI_Value *changed = event->getValue();
    int index = -1;
    const std::vector<UI_Feel *> &children = getChildren();
    for (int i = 0; i < int(children.size()); ++i)
        if (children[i]->getValue() == changed)
        {
            index = i;
            break;
        }
    // A null value would match the first child that has none, so the index alone is not enough.
    if (index < 0 || !changed)
        return;
    bool on = changed->getInt() != 0;
    int result = 0;
    switch (myBehavior)
    {
    case MASK:
    {
        unsigned mask = unsigned(stripInt());
        // With mask 5, turning button 1 on gives 7, and turning button 0 off gives 4. Buttons from
        // 32 on leave the mask as it is.
        if (index < 32)
            mask = on ? mask | (1u << index) : mask & ~(1u << index);
        result = int(mask);
        break;
    }
    case ONE_OF:
    case ONE_OR_NONE:
        if (myBehavior == ONE_OR_NONE && !on)
        {
            result = -1;
            break;
        }
        for (int i = 0; i < int(children.size()); ++i)
        {
            UI_Value *other = children[i]->getValue();
            // Only the other buttons that are on get switched off, so those already off announce
            // nothing.
            if (i != index && other && other->getInt() != 0)
                setButtonState(children[i], false);
        }
        result = index;
        break;
    case LAST_CHANGED: result = index; break;
    default:
        OSnotReached(theModulePath, __LINE__, "UI_ButtonStrip::eButtonValue: bad behavior");
    }
    if (UI_Value *value = getValue())
    {
        value->setInt(result);
        value->changed(this, UI_VALUE_CHANGED);
    }
}

void
UI_ButtonStrip::valueChanged(int reason)
{
    if (reason != UI_VALUE_CHANGED && reason != UI_VALUE_NEW)
        return;
    // LAST_CHANGED holds no on/off states, so a new strip value gives its buttons nothing to
    // follow.
    if (myBehavior != MASK && myBehavior != ONE_OF && myBehavior != ONE_OR_NONE)
        return;
    const std::vector<UI_Feel *> &children = getChildren();
    for (int i = 0; i < int(children.size()); ++i)
    {
        UI_Value *value = children[i]->getValue();
        bool want = stripState(i);
        // Both sides are compared as booleans, so a button value of 3 already counts as on and is
        // not rewritten.
        if (value && (value->getInt() != 0) != want)
            setButtonState(children[i], want);
    }
}

void
UI_ButtonStrip::setEnabled(bool on)
{
    UI_Feel::setEnabled(on);
    const std::vector<UI_Feel *> &children = getChildren();
    // With enable mask 4, button 2 is skipped and the others follow.
    for (int i = 0; i < int(children.size()); ++i)
        if (!bitOf(myEnableMask, i))
            children[i]->setEnabled(on);
}
