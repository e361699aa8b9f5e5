/*
 * Keeps a vector value and a list of owned single-number values equal to each other. The vector
 * listens to each element, and changed() picks the direction: pull() gathers when an element is
 * the source, otherwise the vector is pushed out to the elements. Value events reach changed()
 * through onValueChange(), which first copies from a foreign value.
 */
#include "UI_Vector.h"

#include "UI_Event.h"

#include <algorithm>

UI_Vector::UI_Vector() : UI_Value(UT_Value::FLOATVEC)
{
}

// The base's value type and myIntElements come from the same flag and must agree, since later code
// picks int or float access by the flag alone.
UI_Vector::UI_Vector(bool intElements)
    : UI_Value(intElements ? UT_Value::INTVEC : UT_Value::FLOATVEC), myIntElements(intElements)
{
}

UI_Vector::UI_Vector(int count, bool intElements) : UI_Vector(intElements)
{
    makeElements(count);
}

UI_Vector::UI_Vector(const std::vector<float> &values) : UI_Value(values)
{
    makeElements(int(values.size()));
    for (size_t i = 0; i < values.size(); i++)
        myElements[i]->setFloat(values[i]);
    // makeElements() has overwritten the base's vector with zeros, so it is gathered again: {1, 2}
    // becomes {0, 0} and then {1, 2} once more.
    pull();
}

UI_Vector::UI_Vector(const std::vector<int> &values) : UI_Value(values), myIntElements(true)
{
    makeElements(int(values.size()));
    for (size_t i = 0; i < values.size(); i++)
        myElements[i]->setInt(values[i]);
    pull();
}

UI_Vector::~UI_Vector()
{
    deleteElements();
}

// Appends to the list but sizes the vector to count alone, so the list must be empty on entry;
// resize() clears it first.
void
UI_Vector::makeElements(int count)
{
    for (int i = 0; i < count; i++)
    {
        UI_Value *element = myIntElements ? new UI_Value(0) : new UI_Value(0.0f);
        element->addListener(this);
        myElements.push_back(element);
    }
    // A negative count makes no elements, and the clamp keeps it from turning into a huge size_t:
    // -1 gives an empty vector.
    if (myIntElements)
        value().setIntVector(std::vector<int>(size_t(std::max(count, 0)), 0));
    else
        value().setFloatVector(std::vector<float>(size_t(std::max(count, 0)), 0.0f));
}

void
UI_Vector::deleteElements()
{
    for (UI_Value *element : myElements)
    {
        element->removeListener(this);
        delete element;
    }
    myElements.clear();
}

// Pointers obtained earlier from getElement() are dead after this, even when the count stays the
// same.
void
UI_Vector::resize(int count)
{
    deleteElements();
    makeElements(count);
}

bool
UI_Vector::isElement(const UI_Value *value) const
{
    return value && std::find(myElements.begin(), myElements.end(), value) != myElements.end();
}

const MSG_Handlers<UI_Vector> UI_Vector::theHandlers = {
    MSG_Handlers<UI_Vector>::on<&UI_Vector::onValueChange>(UI_Event::getTable(),
                                                           UI_Event::VALUE_CHANGE),
};

MSG_Message *
UI_Vector::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Value::handleMessage(msg); });
}

void
UI_Vector::onValueChange(UI_Event *event)
{
    // An event that carries a callback is given to that callback alone; nothing is copied or
    // announced here.
    if (UI_EventMethod callback = event->getCallback())
    {
        (this->*callback)(event);
        return;
    }
    UI_Value *other = event->getValue();
    if (!other)
        return;
    // An element needs no copy because changed() gathers it, and the vector itself has nothing to
    // copy.
    if (other != this && !isElement(other))
        setValue(*other);
    changed(other, event->getReason());
}

void
UI_Vector::setValue(const UT_Value &value)
{
    UI_Value::setValue(value);
}

void
UI_Vector::pull()
{
    if (myIntElements)
    {
        std::vector<int> values;
        for (UI_Value *element : myElements)
            values.push_back(element->getInt());
        setIntVector(values);
    }
    else
    {
        std::vector<float> values;
        for (UI_Value *element : myElements)
            values.push_back(element->getFloat());
        setFloatVector(values);
    }
}

void
UI_Vector::setValue(const UI_Value &other)
{
    if (isElement(&other))
    {
        pull();
        changed(this, UI_VALUE_CHANGED);
        return;
    }
    const auto *vector = dynamic_cast<const UI_Vector *>(&other);
    // With three elements here, a vector of four gives its first three and a vector of two is
    // refused whole.
    if (!vector || vector == this || vector->getSize() < getSize())
        return;
    for (int i = 0; i < getSize(); i++)
    {
        UI_Value *element = myElements[size_t(i)];
        if (myIntElements)
            element->setInt(vector->myElements[size_t(i)]->getInt());
        else
            element->setFloat(vector->myElements[size_t(i)]->getFloat());
        element->changed(this, UI_VALUE_CHANGED);
    }
    // The vector value follows its elements, so that the notice that comes
    // after a copy does not push the old value back into them.
    pull();
}

void
UI_Vector::changed(UI_Object *source, int reason)
{
    // A null source, or one that is no UI_Value, ends up as null here and takes the pushing
    // branch.
    auto *element = dynamic_cast<UI_Value *>(source);
    if (element && isElement(element))
        pull();
    else
    {
        for (int i = 0; i < getSize(); i++)
        {
            UI_Value *e = myElements[size_t(i)];
            if (myIntElements)
                e->setInt(getIntElement(i));
            else
                e->setFloat(getFloatElement(i));
            e->changed(this, reason);
        }
    }
    // The vector's own announcement comes last, so its observers find vector and elements already
    // equal.
    UI_Value::changed(source, reason);
}
