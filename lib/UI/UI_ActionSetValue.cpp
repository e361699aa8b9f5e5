#include "UI_ActionSetValue.h"

#include "MSG_WordReader.h"
#include "MSG_WordWriter.h"
#include "UT_String.h"

#include <cfloat>
#include <climits>
#include <cmath>

UI_ActionSetValue::UI_ActionSetValue(int type) : UI_Action(type)
{
}

UI_ActionSetValue::UI_ActionSetValue(const MSG_Address &sender, int type)
    : UI_Action(sender, type)
{
}

UI_ActionSetValue::~UI_ActionSetValue() = default;

void
UI_ActionSetValue::saveToString(UT_CharString &out) const
{
    UI_Action::saveToString(out);
    MSG_WordWriter(out).braced(getName());
    out.append(" {");
    for (const UT_Value &value : myValues)
    {
        out.append('{');
        value.toString(out, false);
        out.append('}');
    }
    out.append('}');
}

bool
UI_ActionSetValue::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in(words, getTypeName(), getTypeKeyword());
    if (!in.needAtLeast(3))
        return false;
    setName(in.word(1));
    myValues.clear();
    UT_CharString list(in.word(2));
    std::vector<char *> parts;
    UTsplitWords(list.buffer(), parts);
    for (const char *part : parts)
        myValues.emplace_back(part);
    return true;
}

const char *
UI_ActionSetValue::getValueText(int index) const
{
    if (index < 0 || index >= int(myValues.size()))
        return nullptr;
    return myValues[index].getString();
}

namespace {

// Whether a result fits the target's type: an int without wrapping, a
// float as a finite number.
bool
fits(double result, int)
{
    return result >= double(INT_MIN) && result <= double(INT_MAX);
}

bool
fits(double result, float)
{
    return std::fabs(result) <= double(FLT_MAX);
}

// Sets, adds or subtracts the number as the type asks; true when the
// target changed. In double both sums are exact (ints) or round as the
// float sum does.
template <class T>
bool
applyNumber(int type, T &target, T number)
{
    double result;
    switch (type)
    {
    case UI_Action::SET_VALUE:
        if (target == number)
            return false;
        target = number;
        return true;
    case UI_Action::INCREMENT_VALUE:
        result = double(target) + double(number);
        break;
    case UI_Action::DECREMENT_VALUE:
        result = double(target) - double(number);
        break;
    default:
        return false;
    }
    if (!fits(result, target))
        return false;
    target = T(result);
    return true;
}

} // namespace

bool
UI_ActionSetValue::applyValue(int &target, int index) const
{
    if (index < 0 || index >= int(myValues.size()))
        return false;
    const UT_Value &value = myValues[index];
    int number = 0;
    switch (value.getType())
    {
    case UT_Value::INT:
        number = value.getInt();
        break;
    case UT_Value::FLOAT:
    {
        // Rounded half up; a float that no int can hold gives no number.
        double rounded = std::floor(double(value.getFloat()) + 0.5);
        if (!fits(rounded, target))
            return false;
        number = int(rounded);
        break;
    }
    case UT_Value::STRING:
        if (!UTparseInt(value.getString(), &number))
            return false;
        break;
    default:
        return false;
    }
    return applyNumber(getType(), target, number);
}

bool
UI_ActionSetValue::applyValue(float &target, int index) const
{
    if (index < 0 || index >= int(myValues.size()))
        return false;
    const UT_Value &value = myValues[index];
    float number = 0.0f;
    switch (value.getType())
    {
    case UT_Value::INT:
        number = float(value.getInt());
        break;
    case UT_Value::FLOAT:
        number = value.getFloat();
        break;
    case UT_Value::STRING:
        if (!UTparseFloat(value.getString(), &number))
            return false;
        break;
    default:
        return false;
    }
    // Not a number, an infinity or a text beyond the float range would
    // leave the target without a usable value.
    if (!std::isfinite(number))
        return false;
    return applyNumber(getType(), target, number);
}
