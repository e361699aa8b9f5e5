#ifndef UI_Event_h
#define UI_Event_h

#include "MSG_Family.h"
#include "MSG_SubTypeTable.h"

class UI_Event;
class UI_Object;
class UI_Value;

// Why a value changed, carried by value-change events.
enum UI_Reason
{
    UI_NO_REASON = 0,
    UI_VALUE_CHANGED = 1,
    UI_VALUE_ACTIVE = 2,
    UI_VALUE_START = 3,
    UI_VALUE_RANGE_CHANGED = 4,
    UI_VALUE_NEW = 5
};

// A member function of a toolkit object that handles an event. Members of
// derived classes are converted to it with static_cast.
typedef void (UI_Object::*UI_EventMethod)(UI_Event *event);

// The toolkit's notification ("ui_event"): open, close, enable or disable
// the receiving feel, the deletion of the source object, a change of a
// value, the end of a keyboard lock. An event may carry the member of the
// receiver that is to handle it; a receiver calls it with the event.
//
// The text form is the reason's name ("ui_event UI_VALUE_CHANGED"); the
// type name is known to the message factory without a creator, so no
// event is ever made from text.
class UI_Event : public MSG_Family<UI_Event>
{
public:
    // The table of the event types: their keywords, and what handler tables
    // find events by (getTable).
    static const MSG_SubTypeTable theTable;

    enum Type
    {
        OPEN = 0,               // "open"
        CLOSE = 1,              // "close"
        ENABLE = 2,             // "enable"
        DISABLE = 3,            // (no keyword)
        DELETED = 4,            // "deleted"
        VALUE_CHANGE = 5,       // "value_change"
        END_KEYBOARD_LOCK = 6   // "end_keyboard_lock"
    };

    // A value change with nothing else set.
    explicit UI_Event(const MSG_Address &sender);
    UI_Event(const MSG_Address &sender, UI_Object *source, UI_Object *target,
             UI_EventMethod callback, UI_Value *value, int type, int reason);
    // The sender is the source's address (none without a source).
    UI_Event(UI_Object *source, UI_Object *target, UI_EventMethod callback, UI_Value *value,
             int type, int reason);
    ~UI_Event() override;

    // The reason's name alone.
    void saveToString(UT_CharString &out) const override;

    UI_EventMethod getCallback() const { return myCallback; }
    void setCallback(UI_EventMethod callback) { myCallback = callback; }
    UI_Object *getSource() const { return mySource; }
    void setSource(UI_Object *source) { mySource = source; }
    UI_Object *getTarget() const { return myTarget; }
    void setTarget(UI_Object *target) { myTarget = target; }
    UI_Value *getValue() const { return myValue; }
    void setValue(UI_Value *value) { myValue = value; }
    int getType() const { return getSubType(); }
    void setType(int type) { setSubType(type); }
    int getReason() const { return myReason; }
    void setReason(int reason) { myReason = reason; }

    // The keyword of a type and the name of a reason; "" for one without.
    static const char *getTypeKeyword(int type);
    static const char *getReasonName(int reason);

    // Makes "ui_event" known to the message factory, without a creator;
    // removing it does nothing once the factory has stopped.
    static bool registerType();

private:
    UI_EventMethod myCallback = nullptr;
    UI_Object *mySource = nullptr;
    UI_Object *myTarget = nullptr;
    UI_Value *myValue = nullptr;
    int myReason = UI_NO_REASON;
};

#endif
