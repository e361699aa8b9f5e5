/*
 * Stores one typed value, converts numbers to and from the type it holds, and tells observers
 * about changes. An undefined value takes the type of the first number or vector stored in it. The
 * number and vector setters end in constrainValue, which does nothing here and lets a derived
 * class adjust the result. Nothing is announced until changed is called, which queues events for
 * the listeners and the interest entries. When such an event reaches another UI_Value,
 * onValueChange either calls the entry's member or copies the sending value and passes the change
 * on.
 */
#include "UI_Value.h"

#include "LO_ColorSwatchValue.h"
#include "LO_SliderInfinite.h"
#include "MSG_Queue.h"
#include "UI_Event.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <typeinfo>

namespace {

// The one buffer of number texts that getString hands out.
char theNumberText[64];

// Halves go towards plus infinity, unlike std::round: 2.5 gives 3, but -2.5 gives -2, because
// floor(-2.5 + 0.5) is -2.
int
roundHalfUp(float x)
{
    return int(std::floor(x + 0.5f));
}

// Appends text to the buffer's current contents, within length - 1
// characters.
void
appendText(char *buffer, int length, const char *text)
{
    size_t used = std::strlen(buffer);
    // A buffer with no room before its terminator is left as it is. With length 8 and 5 characters
    // used, room is 2, so a longer text is cut to 2 characters and the terminator lands on the
    // last byte.
    if (used + 1 >= size_t(length) || !text)
        return;
    size_t room = size_t(length) - 1 - used;
    size_t n = std::min(room, std::strlen(text));
    std::memcpy(buffer + used, text, n);
    buffer[used + n] = 0;
}

// The vector type of int and float entries and how entries are stored.
template <class T>
struct VectorOf;
template <>
struct VectorOf<int>
{
    static const UT_Value::Type theType = UT_Value::INTVEC;
    static void set(UT_Value &v, int x, int i) { v.setIntElement(x, i); }
    static void setAll(UT_Value &v, const std::vector<int> &list) { v.setIntVector(list); }
};
template <>
struct VectorOf<float>
{
    static const UT_Value::Type theType = UT_Value::FLOATVEC;
    static void set(UT_Value &v, float x, int i) { v.setFloatElement(x, i); }
    static void setAll(UT_Value &v, const std::vector<float> &list) { v.setFloatVector(list); }
};

// Whether the value is (or, undefined, can become) the vector type of T.
template <class T>
bool
holdsVectorOf(const UT_Value &v)
{
    return v.getType() == VectorOf<T>::theType || v.getType() == UT_Value::UNDEFINED;
}

// Entries 0 .. count - 1 become x; the last first, so the vector grows once.
template <class T>
bool
fillVector(UT_Value &v, T x, unsigned count)
{
    // Scalars, texts and the other vector type are refused, and false tells the caller to skip
    // constraining. A count of 0 stores nothing but still returns true.
    if (!holdsVectorOf<T>(v))
        return false;
    for (unsigned i = count; i-- > 0;)
        VectorOf<T>::set(v, x, int(i));
    return true;
}

// The list replaces the value, which takes the list's type.
template <class T>
void
replaceVector(UT_Value &v, const std::vector<T> &list)
{
    // On a mismatch, such as a float list for an integer vector, the whole value is rebuilt, so
    // unlike the element setters this does not refuse.
    if (holdsVectorOf<T>(v))
        VectorOf<T>::setAll(v, list);
    else
        v = UT_Value(int(list.size()), list.data());
}

template <class T>
bool
setVectorElement(UT_Value &v, T x, int index)
{
    if (index < 0 || !holdsVectorOf<T>(v))
        return false;
    VectorOf<T>::set(v, x, index);
    return true;
}

// The looks that show values cannot know this class (it is above them):
// they read values through these, given as soon as the class is loaded.
[[maybe_unused]] const bool theLooksRead = [] {
    LO_SliderInfinite::setValueReader([](const UI_Value *value) { return value->getFloat(); });
    LO_ColorSwatchValue::setValueReader(
        [](const UI_Value *value, std::vector<float> &out) { value->getFloatVector(out); });
    return true;
}();

} // namespace

UI_Value::UI_Value() = default;

UI_Value::UI_Value(UT_Value::Type type) : myValue(type)
{
}

UI_Value::UI_Value(const char *text) : myValue(text)
{
}

UI_Value::UI_Value(int value) : myValue(value)
{
}

UI_Value::UI_Value(float value) : myValue(value)
{
}

UI_Value::UI_Value(const std::vector<float> &values)
    : myValue(int(values.size()), values.data())
{
}

UI_Value::UI_Value(const std::vector<int> &values)
    : myValue(int(values.size()), values.data())
{
}

UI_Value::UI_Value(const UI_Value &other) : UI_Object(), myValue(other.myValue)
{
}

UI_Value::UI_Value(const UT_Value &value) : myValue(value)
{
}

UI_Value::~UI_Value()
{
    // Receivers are held by address, so one that is gone is found missing here instead of being
    // called through a stale pointer. The event lives on the stack and is sent, not posted,
    // because this value will no longer exist when a queued message is delivered.
    for (size_t i = myInterests.size(); i-- > 0;)
    {
        UI_Object *receiver = UI_Object::lookup(myInterests[i].receiver);
        if (!receiver)
            continue;
        UI_Event event(this, receiver, nullptr, this, UI_Event::DELETED, UI_NO_REASON);
        getInterface().sendMessage(&event, receiver->getAddress());
    }
    myInterests.clear();
}

const MSG_Handlers<UI_Value> UI_Value::theHandlers = {
    MSG_Handlers<UI_Value>::on<&UI_Value::onValueChange>(UI_Event::getTable(),
                                                         UI_Event::VALUE_CHANGE),
};

MSG_Message *
UI_Value::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Object::handleMessage(msg); });
}

void
UI_Value::onValueChange(UI_Event *event)
{
    // A notice for one of the value's interest members goes to that member.
    if (UI_EventMethod callback = event->getCallback())
    {
        (this->*callback)(event);
        return;
    }
    // Without a callback this is plain mirroring. Passing other on as the source keeps the notice
    // from going back: if A and B listen to each other and B changes, A copies B and tells its
    // observers except B, so the exchange ends.
    UI_Value *other = event->getValue();
    if (!other || other == this)
        return;
    setValue(*other);
    changed(other, event->getReason());
}

void
UI_Value::interestDeleted(UI_Object *deleted)
{
    removeInterest(deleted);
    UI_Object::interestDeleted(deleted);
}

void
UI_Value::setValue(const UT_Value &value)
{
    myValue = value;
    if (myValue.getType() != UT_Value::STRING)
        constrainValue();
}

void
UI_Value::setInt(int value)
{
    // The type is kept: 3 stored into a FLOAT becomes 3.0, and any nonzero number makes a BOOL
    // true. Only an undefined value changes type, becoming INT.
    switch (myValue.getType())
    {
    case UT_Value::FLOAT: myValue.setFloat(float(value)); break;
    case UT_Value::UNDEFINED:
    case UT_Value::INT: myValue.setInt(value); break;
    case UT_Value::BOOL: myValue.setBool(value != 0); break;
    default: return;   // strings and vectors take no single number
    }
    constrainValue();
}

void
UI_Value::setFloat(float value)
{
    switch (myValue.getType())
    {
    // The fraction is lost for good: 2.5 is stored as 3, and a later getFloat gives 3.0.
    case UT_Value::INT: myValue.setInt(roundHalfUp(value)); break;
    case UT_Value::UNDEFINED:
    case UT_Value::FLOAT: myValue.setFloat(value); break;
    case UT_Value::BOOL: myValue.setBool(value != 0.0f); break;
    default: return;
    }
    constrainValue();
}

bool
UI_Value::setString(const char *text)
{
    if (!text)
        return false;
    // Parsed into a copy so that text that does not parse changes nothing.
    UT_Value parsed(myValue);
    if (!parsed.fromString(text, false))
        return false;
    myValue = parsed;
    return true;
}

void
UI_Value::fillInt(int value, unsigned count)
{
    if (fillVector(myValue, value, count))
        constrainValue();
}

void
UI_Value::setIntVector(const std::vector<int> &values)
{
    replaceVector(myValue, values);
    constrainValue();
}

void
UI_Value::setIntElement(int value, int index)
{
    if (setVectorElement(myValue, value, index))
        constrainValue();
}

void
UI_Value::fillFloat(float value, unsigned count)
{
    if (fillVector(myValue, value, count))
        constrainValue();
}

void
UI_Value::setFloatVector(const std::vector<float> &values)
{
    replaceVector(myValue, values);
    constrainValue();
}

void
UI_Value::setFloatElement(float value, int index)
{
    if (setVectorElement(myValue, value, index))
        constrainValue();
}

int
UI_Value::getInt() const
{
    // Numbers held as text are not parsed: texts and vectors both read as 0.
    switch (myValue.getType())
    {
    case UT_Value::FLOAT: return roundHalfUp(myValue.getFloat());
    case UT_Value::INT: return myValue.getInt();
    case UT_Value::BOOL: return myValue.getBool() ? 1 : 0;
    default: return 0;
    }
}

float
UI_Value::getFloat() const
{
    switch (myValue.getType())
    {
    case UT_Value::FLOAT: return myValue.getFloat();
    case UT_Value::INT: return float(myValue.getInt());
    case UT_Value::BOOL: return myValue.getBool() ? 1.0f : 0.0f;
    default: return 0.0f;
    }
}

const char *
UI_Value::getString() const
{
    switch (myValue.getType())
    {
    case UT_Value::FLOAT:
        std::snprintf(theNumberText, sizeof(theNumberText), "%g", double(myValue.getFloat()));
        return theNumberText;
    case UT_Value::INT:
        std::snprintf(theNumberText, sizeof(theNumberText), "%d", myValue.getInt());
        return theNumberText;
    case UT_Value::STRING: return myValue.getString();
    case UT_Value::BOOL: return myValue.getBool() ? "true" : "false";
    case UT_Value::FLOATVEC:
        if (myValue.getVectorSize() == 0)
            return nullptr;
        std::snprintf(theNumberText, sizeof(theNumberText), "%g",
                      double(myValue.getFloatElement(0)));
        return theNumberText;
    case UT_Value::INTVEC:
        if (myValue.getVectorSize() == 0)
            return nullptr;
        std::snprintf(theNumberText, sizeof(theNumberText), "%d", myValue.getIntElement(0));
        return theNumberText;
    default: return nullptr;
    }
}

int
UI_Value::getIntElement(int index) const
{
    if (index < 0 || index >= myValue.getVectorSize())
        return 0;
    if (myValue.getType() == UT_Value::INTVEC)
        return myValue.getIntElement(index);
    // A FLOATVEC entry is converted here, so 1.5 reads as 2, whereas getIntVector gives an empty
    // list for the same value.
    return roundHalfUp(myValue.getFloatElement(index));
}

void
UI_Value::getIntVector(std::vector<int> &out) const
{
    out.clear();
    // Only the exact type is copied out, without conversion; out has been emptied either way, so
    // old entries do not survive a mismatch.
    if (myValue.getType() != UT_Value::INTVEC)
        return;
    for (int i = 0, n = myValue.getVectorSize(); i < n; i++)
        out.push_back(myValue.getIntElement(i));
}

float
UI_Value::getFloatElement(int index) const
{
    if (index < 0 || index >= myValue.getVectorSize())
        return 0.0f;
    if (myValue.getType() == UT_Value::INTVEC)
        return float(myValue.getIntElement(index));
    return myValue.getFloatElement(index);
}

void
UI_Value::getFloatVector(std::vector<float> &out) const
{
    out.clear();
    if (myValue.getType() != UT_Value::FLOATVEC)
        return;
    for (int i = 0, n = myValue.getVectorSize(); i < n; i++)
        out.push_back(myValue.getFloatElement(i));
}

void
UI_Value::formatString(char *buffer, int length, const char *format) const
{
    if (!buffer || length <= 0)
        return;
    // snprintf terminates by itself; this byte serves the vector branch, where appendText measures
    // the text already in the buffer and needs a terminator within length.
    buffer[length - 1] = 0;
    if (!format)
        format = myFormat;
    size_t size = size_t(length);
    char entry[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    // A format may hold one conversion, which must fit the held type: a floating one for FLOAT and
    // FLOATVEC, an integer one for INT and INTVEC, a string one for STRING and BOOL. A mismatch is
    // undefined behaviour, and the compiler cannot check it because the text is known only at run
    // time.
    switch (myValue.getType())
    {
    case UT_Value::FLOAT:
        if (format)
            std::snprintf(buffer, size, format, double(myValue.getFloat()));
        else
            std::snprintf(buffer, size, "%g", double(myValue.getFloat()));
        break;
    case UT_Value::INT:
        std::snprintf(buffer, size, format ? format : "%d", myValue.getInt());
        break;
    case UT_Value::STRING:
    {
        const char *text = myValue.getString();
        if (format)
            std::snprintf(buffer, size, format, text ? text : "");
        else if (text)
            std::snprintf(buffer, size, "%s", text);
        break;
    }
    case UT_Value::BOOL:
        std::snprintf(buffer, size, format ? format : "%s", getString());
        break;
    case UT_Value::FLOATVEC:
    case UT_Value::INTVEC:
    {
        bool ints = myValue.getType() == UT_Value::INTVEC;
        // Entries follow whatever text the buffer already holds. Starting from an empty one, the
        // integers 1 and 2 give "1 2 " with a trailing blank by default, but "1 2" with the format
        // %d, where a blank goes before each later entry instead. A single entry is cut at 255
        // characters.
        for (int i = 0, n = myValue.getVectorSize(); i < n; i++)
        {
            if (format)
            {
                if (i > 0)
                    appendText(buffer, length, " ");
                if (ints)
                    std::snprintf(entry, sizeof(entry), format, myValue.getIntElement(i));
                else
                    std::snprintf(entry, sizeof(entry), format,
                                  double(myValue.getFloatElement(i)));
            }
            else if (ints)
                std::snprintf(entry, sizeof(entry), "%d ", myValue.getIntElement(i));
            else
                std::snprintf(entry, sizeof(entry), "%g ", double(myValue.getFloatElement(i)));
            appendText(buffer, length, entry);
        }
        break;
    }
    default: buffer[0] = 0; break;
    }
#pragma GCC diagnostic pop
}

void
UI_Value::reportUndefined(const char *member, int line) const
{
    // typeid on *this names the derived class. Some compilers put the length of the name in front,
    // as in 8UI_Value, and the loop skips those digits.
    const char *name = typeid(*this).name();
    while (name && std::isdigit(static_cast<unsigned char>(*name)))
        name++;
    std::printf("Virtual member: %s::%s must be defined in file %s,line %d\n",
                name && *name ? name : "NULL CLASS", member, "lib/UI/UI_Value", line);
}

void
UI_Value::setSteps(float, float)
{
    reportUndefined("UI_Value::setSteps", __LINE__);
}

void
UI_Value::setRange(float, float)
{
    reportUndefined("UI_Value::setRange", __LINE__);
}

void
UI_Value::getRange(float &low, float &high) const
{
    // Unlike setSteps and setRange, this reports nothing: the base answers with the whole finite
    // float range, meaning no limit.
    low = -FLT_MAX;
    high = FLT_MAX;
}

// Empty rather than reported as undefined, because the setters here call it after storing a number
// or vector. An override can correct the held value in place through value().
void
UI_Value::constrainValue()
{
}

bool
UI_Value::step(int)
{
    reportUndefined("UI_Value::step", __LINE__);
    return false;
}

void
UI_Value::changed(UI_Object *source, int reason)
{
    const MSG_Address &sender = source ? source->getAddress() : getAddress();
    auto *event = new UI_Event(sender, source, nullptr, nullptr, this, UI_Event::VALUE_CHANGE,
                               reason);
    // A value that is its own source, or has none, tells all its listeners. Any other source is
    // left out, so the object that made the change is not told of it again.
    if (source && source != this)
        getInterface().postToListenersExcept(event, source->getAddress());
    else
        getInterface().postToListeners(event);

    // Copied: a receiver may not change the list, but the list must not be
    // read while a post could reach code that does.
    std::vector<Interest> interests = myInterests;
    for (const Interest &entry : interests)
    {
        // The address is looked up at each notice, so a receiver deleted since it registered is
        // skipped. A receiver registered twice gets two notices, each with its own entry's
        // callback.
        UI_Object *receiver = UI_Object::lookup(entry.receiver);
        if (!receiver || receiver == source)
            continue;
        auto *notice = new UI_Event(sender, source, receiver, entry.callback, this,
                                    UI_Event::VALUE_CHANGE, reason);
        getInterface().postMessage(notice, entry.receiver);
    }
}

void
UI_Value::setValue(const UI_Value &other)
{
    // Goes through the virtual overload, so a derived class's constraint also applies to assigned
    // and mirrored values.
    setValue(other.myValue);
}

UI_Value &
UI_Value::operator=(const UI_Value &other)
{
    if (&other != this)
        setValue(other);
    return *this;
}

void
UI_Value::addListener(UI_Object *listener)
{
    // Unlike interests, listeners are kept by the messaging interface under their address and have
    // no callback.
    if (listener)
        getInterface().addListener(listener->getAddress());
}

void
UI_Value::removeListener(UI_Object *listener)
{
    if (listener)
        getInterface().removeListener(listener->getAddress());
}

void
UI_Value::addInterest(UI_Object *receiver, UI_EventMethod callback)
{
    if (receiver && callback)
        myInterests.push_back({receiver->getAddress(), callback});
}

void
UI_Value::removeInterest(UI_Object *receiver)
{
    // Compacts in place: kept never passes the entry being read, so nothing is overwritten before
    // it has been looked at. A null receiver clears the whole list.
    size_t kept = 0;
    for (const Interest &entry : myInterests)
        if (!receiver || entry.receiver != receiver->getAddress())
            myInterests[kept++] = entry;
    myInterests.resize(kept);
}
