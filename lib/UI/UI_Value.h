#ifndef UI_Value_h
#define UI_Value_h

#include "UI_Event.h"
#include "UI_Object.h"
#include "UT_Value.h"

#include <vector>

// The observable data behind a feel: one typed value with two kinds of
// observers. Listeners are message addresses that get a queued
// "value_change" event; interest entries are a receiver and one of its
// members, which the receiver's message handling calls with the event.
//
// No setter notifies: the caller announces with changed when it wants, so
// that several changes go out as one notice. A notice never goes back to
// the object named as its source.
class UI_Value : public UI_Object
{
public:
    UI_Value();
    explicit UI_Value(UT_Value::Type type);
    explicit UI_Value(const char *text);
    explicit UI_Value(int value);
    explicit UI_Value(float value);
    explicit UI_Value(const std::vector<float> &values);
    explicit UI_Value(const std::vector<int> &values);
    // The held value only: no format, listeners or interests.
    UI_Value(const UI_Value &other);
    explicit UI_Value(const UT_Value &value);
    // Tells every interest receiver at once (last entry first), then the
    // listeners.
    ~UI_Value() override;

    // A value_change event naming another value mirrors that value and
    // announces the change; any other value_change is taken silently.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Drops every interest entry of the deleted object, then its address.
    void interestDeleted(UI_Object *deleted) override;

    // Takes a copy (and its type); constrains unless the copy is a string.
    virtual void setValue(const UT_Value &value);
    virtual void setInt(int value);
    // An integer value stores the value rounded half up.
    virtual void setFloat(float value);
    // Parses the text as the current type; false (nothing changed) when it
    // does not parse.
    virtual bool setString(const char *text);
    // Entries 0 .. count - 1 become the value; the vector grows as needed.
    virtual void fillInt(int value, unsigned count);
    virtual void setIntVector(const std::vector<int> &values);
    virtual void setIntElement(int value, int index);
    virtual void fillFloat(float value, unsigned count);
    virtual void setFloatVector(const std::vector<float> &values);
    virtual void setFloatElement(float value, int index);

    virtual int getInt() const;
    virtual float getFloat() const;
    // Number texts live in one shared buffer that the next conversion
    // overwrites; vectors give entry 0; null for undefined and empty
    // vectors.
    virtual const char *getString() const;
    // 0 beyond the end and for a value that is not a vector.
    virtual int getIntElement(int index) const;
    virtual void getIntVector(std::vector<int> &out) const;
    virtual float getFloatElement(int index) const;
    virtual void getFloatVector(std::vector<float> &out) const;

    // The value as text in buffer (at most length - 1 characters, always
    // terminated); a null format uses the default format.
    virtual void formatString(char *buffer, int length, const char *format) const;

    // Ranges and steps belong to derived values; the base reports a call.
    virtual void setSteps(float small, float large);
    virtual void setRange(float low, float high);
    virtual void getRange(float &low, float &high) const;
    virtual void constrainValue();
    virtual bool step(int direction);

    // Queues a value_change notice with the reason to every listener and
    // interest receiver except the source.
    virtual void changed(UI_Object *source, int reason);
    // Takes the other value's held value.
    virtual void setValue(const UI_Value &other);

    int getVectorSize() const { return myValue.getVectorSize(); }
    UT_Value::Type getType() const { return myValue.getType(); }
    const UT_Value &getValue() const { return myValue; }
    bool operator==(const UI_Value &other) const { return myValue == other.myValue; }
    bool operator!=(const UI_Value &other) const { return !(myValue == other.myValue); }
    UI_Value &operator=(const UI_Value &other);

    // Not copied, not owned: the caller keeps the text alive.
    void setFormat(const char *format) { myFormat = format; }
    const char *getFormat() const { return myFormat; }

    void addListener(UI_Object *listener);
    void removeListener(UI_Object *listener);
    // Ignored when either is null; the same entry may be added twice.
    void addInterest(UI_Object *receiver, UI_EventMethod callback);
    // Removes every entry of the receiver.
    void removeInterest(UI_Object *receiver);

protected:
    // Prints that a derived class must define the member.
    void reportUndefined(const char *member, int line) const;
    // The held value to change in place; the caller constrains.
    UT_Value &value() { return myValue; }

private:
    void onValueChange(UI_Event *event);
    static const MSG_Handlers<UI_Value> theHandlers;

    struct Interest
    {
        // Kept by address: a receiver that is gone is passed over.
        MSG_Address receiver;
        UI_EventMethod callback;
    };

    UT_Value myValue;
    const char *myFormat = nullptr;
    std::vector<Interest> myInterests;
};

#endif
