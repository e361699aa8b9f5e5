#include "FRD_Value.h"

#include "UT_String.h"

#include <cmath>

FRD_Value::FRD_Value(const char *text)
{
    if (text)
        myText = text;
}

FRD_Value::FRD_Value(const char *text, int length)
{
    if (text)
        myText.assign(text, length);
}

FRD_Value &
FRD_Value::operator=(const FRD_Value &other)
{
    if (this != &other)
    {
        // Copy first: other may be one of this value's own children.
        FRD_Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool
FRD_Value::operator==(const FRD_Value &other) const
{
    if (myText.compare(other.myText) != 0)
        return false;
    if (myChildren.size() != other.myChildren.size())
        return false;
    for (size_t i = 0; i < myChildren.size(); ++i)
    {
        if (!(myChildren[i] == other.myChildren[i]))
            return false;
    }
    return true;
}

bool
FRD_Value::matches(const char *text) const
{
    return myChildren.empty() && myText.compare(text) == 0;
}

bool
FRD_Value::toInt(int &value) const
{
    return UTparseInt(myText.buffer(), &value, false);
}

bool
FRD_Value::toUnsigned(unsigned long &value) const
{
    return UTparseULong(myText.buffer(), &value, false);
}

bool
FRD_Value::toFloat(float &value) const
{
    // A number in a project text is finite: "nan", "inf" or a value beyond
    // the float range would turn into a frame, size or position that no
    // later step can use or write back.
    float x;
    if (!UTparseFloat(myText.buffer(), &x, false) || !std::isfinite(x))
        return false;
    value = x;
    return true;
}

const char *
FRD_Value::getCText() const
{
    const char *text = myText.buffer();
    return text ? text : "";
}
