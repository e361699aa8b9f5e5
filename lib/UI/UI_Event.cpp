/*
 * Builds the toolkit's notifications and names their parts: type keywords come from the sub-type
 * table, reason names from an array indexed by the reason, and the constructors set the type
 * against that table.
 */
#include "UI_Event.h"

#include "MSG_MessageFactory.h"
#include "UI_Object.h"
#include "UT_CharString.h"

namespace {

// The disable event has no keyword.
const MSG_SubTypeTable::Entry theTypes[] = {
    {"open", UI_Event::OPEN, nullptr},
    {"close", UI_Event::CLOSE, nullptr},
    {"enable", UI_Event::ENABLE, nullptr},
    {"deleted", UI_Event::DELETED, nullptr},
    {"value_change", UI_Event::VALUE_CHANGE, nullptr},
    {"end_keyboard_lock", UI_Event::END_KEYBOARD_LOCK, nullptr},
};

// Indexed by UI_Reason, so the order has to follow that enum.
const char *const theReasons[] = {"UI_NO_REASON",          "UI_VALUE_CHANGED",
                                  "UI_VALUE_ACTIVE",       "UI_VALUE_START",
                                  "UI_VALUE_RANGE_CHANGED", "UI_VALUE_NEW"};

} // namespace

const MSG_SubTypeTable UI_Event::theTable("ui_event", "UI Event", -1, theTypes);

UI_Event::UI_Event(const MSG_Address &sender) : MSG_Family(sender)
{
    setSubType(theTable, VALUE_CHANGE);
}

UI_Event::UI_Event(const MSG_Address &sender, UI_Object *source, UI_Object *target,
                   UI_EventMethod callback, UI_Value *value, int type, int reason)
    : MSG_Family(sender), myCallback(callback), mySource(source), myTarget(target),
      myValue(value), myReason(reason)
{
    setSubType(theTable, type);
}

// A null source is allowed and gives a default-constructed sender address.
UI_Event::UI_Event(UI_Object *source, UI_Object *target, UI_EventMethod callback,
                   UI_Value *value, int type, int reason)
    : UI_Event(source ? source->getAddress() : MSG_Address(), source, target, callback, value,
               type, reason)
{
}

UI_Event::~UI_Event() = default;

// Appends, so whatever out already holds stays in front.
void
UI_Event::saveToString(UT_CharString &out) const
{
    out.append(getReasonName(myReason));
}

const char *
UI_Event::getTypeKeyword(int type)
{
    return theTable.getName(type);
}

// Reasons are plain integers, so the range is checked first: 4 gives "UI_VALUE_RANGE_CHANGED",
// while -1 and 6 give an empty string.
const char *
UI_Event::getReasonName(int reason)
{
    if (reason < 0 || reason >= int(sizeof(theReasons) / sizeof(theReasons[0])))
        return "";
    return theReasons[reason];
}

bool
UI_Event::registerType()
{
    return MSG_MessageFactory::addType(theTable.getTypeName(), nullptr);
}
