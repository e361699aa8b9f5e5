#include "SI_State.h"

#include "IM_Region.h"
#include "OS_Stream.h"
#include "SI_DynMenuList.h"
#include "SI_Notify.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_ValueHolders.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "UT_StrStream.h"
#include "UT_String.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {

// Two float settings count as equal when they differ by less than this,
// the single-precision number nearest to 0.00001.
constexpr float theBand = 0.00001f;

// Both operands are floats before the subtraction, so that the band
// decides the same whatever precision the caller computed in.
bool
withinBand(float value, float def)
{
    const float difference = value - def;
    return difference > -theBand && difference < theBand;
}

// One line being built: the indentation and the name, the values, then
// ";" and the line end, written to the stream in one piece.
class Line
{
public:
    Line(int level, const char *name, bool list) : myLevel(level)
    {
        indent();
        myText.append(name ? name : "");
        myText.append(list ? ":" : ": ");
    }
    void indent() { myText.append(myLevel > 0 ? myLevel * 2 : 0, ' '); }
    // A blank and the indentation again before every value but the first.
    void next()
    {
        myText.append(' ');
        indent();
    }
    void number(int value) { myText.append(UTintToText(value)); }
    void number(float value)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), "%g", double(value));
        myText.append(buffer);
    }
    // The values with the indentation repeated between them.
    template <class T, size_t N>
    void numbers(const T (&values)[N])
    {
        for (size_t i = 0; i < N; ++i)
        {
            if (i)
                next();
            number(values[i]);
        }
    }
    void frame(float value)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), "%.*f", 8, double(value));
        myText.append(buffer);
    }
    UT_CharString &text() { return myText; }
    bool write(OS_Stream &os)
    {
        myText.append(";\n");
        os << myText;
        return os.getError() == nullptr;
    }

private:
    UT_CharString myText;
    int myLevel;
};

// The line of the values, one per blank and indentation; false on a
// stream error.
template <class T, size_t N>
bool
writeNumbers(int level, OS_Stream &os, const char *name, const T (&values)[N])
{
    Line line(level, name, false);
    line.numbers(values);
    return line.write(os);
}

// The line of a text between double quotes. The file format's own
// quoting leaves a plain name bare and puts everything else in quotes with
// its escapes, so that the reader gives back the same text; the line always
// has the quotes.
bool
writeText(int level, OS_Stream &os, const char *name, const char *text)
{
    Line line(level, name, false);
    UT_CharString quoted;
    UTquoteString(quoted, text);
    const bool bare = !quoted.isEmpty() && quoted[0] != '"';
    if (bare)
        line.text().append('"');
    line.text().append(quoted);
    if (bare)
        line.text().append('"');
    return line.write(os);
}

// Whether the value gives a number for an int (a float rounded half up
// within the int range) or a float member (finite), as applyValue takes it.
bool
givesNumber(const UT_Value &value, bool forInt)
{
    switch (value.getType())
    {
    case UT_Value::INT:
        return true;
    case UT_Value::FLOAT:
    {
        double x = double(value.getFloat());
        if (!std::isfinite(x))
            return false;
        if (!forInt)
            return true;
        double rounded = std::floor(x + 0.5);
        return rounded >= double(INT_MIN) && rounded <= double(INT_MAX);
    }
    case UT_Value::STRING:
    {
        if (forInt)
        {
            int number;
            return UTparseInt(value.getString(), &number);
        }
        float number;
        return UTparseFloat(value.getString(), &number) && std::isfinite(number);
    }
    default:
        return false;
    }
}

// Whether the action carries exactly count arguments, each giving a number
// for the member kind: a multi-value setting changes all or nothing.
bool
fitsAll(const UI_ActionSetValue &action, int count, bool forInt)
{
    const std::vector<UT_Value> &values = action.getValues();
    if (int(values.size()) != count)
        return false;
    for (const UT_Value &value : values)
        if (!givesNumber(value, forInt))
            return false;
    return true;
}

// A null name is a setting whose row already took the action's name.
bool
namesSetting(const char *actionName, const char *name)
{
    return !name || (actionName && std::strcmp(actionName, name) == 0);
}

// Whether the action names the setting. When it does, its arguments are
// applied to the members in order; with exact, only when there is one per
// member and each gives a number, so that a multi-value setting changes
// all or nothing. changed is set when any member changed.
template <class T, size_t N>
bool
readNumbers(const UI_ActionSetValue &action, const char *name, T *const (&members)[N],
            bool exact, bool &changed)
{
    if (!namesSetting(action.getName(), name))
        return false;
    if (exact && !fitsAll(action, int(N), std::is_same<T, int>::value))
        return true;
    bool any = false;
    for (size_t i = 0; i < N; ++i)
        any = action.applyValue(*members[i], int(i)) || any;
    if (any)
        changed = true;
    return true;
}

bool
isEmptyText(const char *text)
{
    return !text || !*text;
}

} // namespace

SI_State::SI_State() = default;

SI_State::~SI_State()
{
    SI_State::sendNotify(getAddress(), SI_Notify::STATE_DELETED);
}

void
SI_State::addListener(const MSG_Address &listener)
{
    getInterface().addListener(listener);
}

void
SI_State::removeListener(const MSG_Address &listener)
{
    getInterface().removeListener(listener);
}

void
SI_State::sendNotify(const MSG_Address &skip, int kind)
{
    SI_Notify notice(getAddress(), kind);
    getInterface().sendToListenersExcept(&notice, skip);
}

bool
SI_State::saveState(int, OS_Stream &)
{
    return true;
}

bool
SI_State::handleToggle(const UI_ActionToggleValue &action)
{
    UI_ValueHolders holders;
    addValueHolders(holders);
    return holders.toggle(action);
}

bool
SI_State::handleSetValue(const UI_ActionSetValue &action)
{
    UI_ValueHolders holders;
    addValueHolders(holders);
    return holders.set(action);
}

void
SI_State::addValueHolders(UI_ValueHolders &)
{
}

// --- Writers ---------------------------------------------------------------

bool
SI_State::saveBool(int level, OS_Stream &os, const char *name, bool value, bool def)
{
    if (value == def)
        return true;
    Line line(level, name, false);
    line.text().append(UTboolToText(value));
    return line.write(os);
}

bool
SI_State::saveInt(int level, OS_Stream &os, const char *name, int value, int def)
{
    return value == def || writeNumbers(level, os, name, {value});
}

bool
SI_State::saveInt2(int level, OS_Stream &os, const char *name, int a, int b, int defA,
                   int defB)
{
    return (a == defA && b == defB) || writeNumbers(level, os, name, {a, b});
}

bool
SI_State::saveFloat(int level, OS_Stream &os, const char *name, float value, float def)
{
    return withinBand(value, def) || writeNumbers(level, os, name, {value});
}

bool
SI_State::saveFloat2(int level, OS_Stream &os, const char *name, float a, float b,
                     float defA, float defB)
{
    return (withinBand(a, defA) && withinBand(b, defB)) || writeNumbers(level, os, name, {a, b});
}

bool
SI_State::saveFloat4(int level, OS_Stream &os, const char *name, float a, float b, float c,
                     float d, float defA, float defB, float defC, float defD)
{
    return (withinBand(a, defA) && withinBand(b, defB) && withinBand(c, defC) &&
            withinBand(d, defD)) ||
           writeNumbers(level, os, name, {a, b, c, d});
}

bool
SI_State::saveString(int level, OS_Stream &os, const char *name, const char *value,
                     const char *def)
{
    return (value && def && std::strcmp(value, def) == 0) || writeText(level, os, name, value);
}

bool
SI_State::saveMenu(int level, OS_Stream &os, const char *name, SI_DynMenuList &menu, int def)
{
    const int chosen = menu.getInt();
    if (chosen == def)
        return true;
    const char *label =
        chosen >= 0 && chosen < menu.getNumItems() ? menu.getItemLabel(chosen) : nullptr;
    return writeText(level, os, name, label);
}

bool
SI_State::saveRect(int level, OS_Stream &os, const char *name, const IM_Region &value,
                   const IM_Region &def)
{
    return (value.getX() == def.getX() && value.getY() == def.getY() &&
            value.getWidth() == def.getWidth() && value.getHeight() == def.getHeight()) ||
           writeNumbers(level, os, name,
                        {value.getX(), value.getY(), value.getWidth(), value.getHeight()});
}

bool
SI_State::saveFrameRange(int level, OS_Stream &os, const char *name,
                         const UT_FrameRange &value, const UT_FrameRange &def)
{
    if (withinBand(value.getStart(), def.getStart()) &&
        withinBand(value.getLength(), def.getLength()))
        return true;
    Line line(level, name, false);
    line.frame(value.getStart());
    line.text().append(' ');
    line.frame(value.getLast());
    return line.write(os);
}

bool
SI_State::saveValues(int level, OS_Stream &os, const char *name,
                     const std::vector<UT_Value> &values, const std::vector<UT_Value> &defaults)
{
    if (values.size() == defaults.size())
    {
        bool same = true;
        for (size_t i = 0; same && i < values.size(); ++i)
            same = values[i] == defaults[i];
        if (same)
            return true;
    }
    Line line(level, name, true);
    UT_StrStream text;
    for (const UT_Value &value : values)
    {
        text.clear();
        if (!value.save(text, false))
            return false;
        line.text().append(' ');
        line.text().append(text.getCharString());
    }
    return line.write(os);
}

// --- Readers ---------------------------------------------------------------

bool
SI_State::toggleBool(const UI_ActionToggleValue &action, const char *name, bool &member,
                     bool &changed)
{
    if (!namesSetting(action.getName(), name))
        return false;
    if (action.applyToggle(member))
        changed = true;
    return true;
}

bool
SI_State::setInt(const UI_ActionSetValue &action, const char *name, int &member, bool &changed)
{
    int *const members[] = {&member};
    return readNumbers(action, name, members, false, changed);
}

bool
SI_State::setFloat(const UI_ActionSetValue &action, const char *name, float &member,
                   bool &changed)
{
    float *const members[] = {&member};
    return readNumbers(action, name, members, false, changed);
}

bool
SI_State::setInt2(const UI_ActionSetValue &action, const char *name, int &a, int &b,
                  bool &changed)
{
    int *const members[] = {&a, &b};
    return readNumbers(action, name, members, true, changed);
}

bool
SI_State::setFloat2(const UI_ActionSetValue &action, const char *name, float &a, float &b,
                    bool &changed)
{
    float *const members[] = {&a, &b};
    return readNumbers(action, name, members, true, changed);
}

bool
SI_State::setFloat4(const UI_ActionSetValue &action, const char *name, float &a, float &b,
                    float &c, float &d, bool &changed)
{
    float *const members[] = {&a, &b, &c, &d};
    return readNumbers(action, name, members, true, changed);
}

bool
SI_State::setString(const UI_ActionSetValue &action, const char *name, UT_CharString &member,
                    bool &changed)
{
    if (!namesSetting(action.getName(), name))
        return false;
    const char *text = action.getValueText(0);
    // An empty member equals a missing or empty argument.
    if ((isEmptyText(member.buffer()) && isEmptyText(text)) || member.compare(text) == 0)
        return true;
    member = text;
    changed = true;
    return true;
}

bool
SI_State::setMenu(const UI_ActionSetValue &action, const char *name, SI_DynMenuList &menu,
                  bool &changed)
{
    if (!namesSetting(action.getName(), name))
        return false;
    const char *text = action.getValueText(0);
    const int current = menu.getInt();
    const int count = menu.getNumItems();
    for (int i = 0; text && i < count; ++i)
    {
        const char *label = menu.getItemLabel(i);
        if (!label || std::strcmp(label, text) != 0)
            continue;
        if (i != current)
        {
            menu.setInt(i);
            changed = true;
        }
        break;
    }
    return true;
}

bool
SI_State::setRect(const UI_ActionSetValue &action, const char *name, IM_Region &member,
                  bool &changed)
{
    int x = member.getX(), y = member.getY(), w = member.getWidth(), h = member.getHeight();
    int *const fields[] = {&x, &y, &w, &h};
    bool moved = false;
    if (!readNumbers(action, name, fields, true, moved))
        return false;
    if (moved)
    {
        member.set(w, h, x, y);
        changed = true;
    }
    return true;
}

bool
SI_State::setFrameRange(const UI_ActionSetValue &action, const char *name,
                        UT_FrameRange &member, bool &changed)
{
    float first = member.getStart(), last = member.getLast();
    float *const frames[] = {&first, &last};
    bool moved = false;
    if (!readNumbers(action, name, frames, true, moved))
        return false;
    if (moved)
    {
        // Frames keep within their bounds as UT_Frame holds them.
        member.setStartEnd(UT_Frame(first), UT_Frame(last));
        changed = true;
    }
    return true;
}

bool
SI_State::setValues(const UI_ActionSetValue &action, const char *name,
                    std::vector<UT_Value> &member, bool &changed)
{
    if (!namesSetting(action.getName(), name))
        return false;
    const std::vector<UT_Value> &values = action.getValues();
    if (values.size() == member.size())
    {
        bool same = true;
        for (size_t i = 0; same && i < values.size(); ++i)
            same = values[i] == member[i];
        if (same)
            return true;
    }
    member = values;
    changed = true;
    return true;
}

UI_Action *
SI_State::actionForLine(const char *name, const std::vector<const char *> &words)
{
    if (words.size() == 1 && words[0] &&
        (std::strcmp(words[0], "true") == 0 || std::strcmp(words[0], "false") == 0))
    {
        auto *toggle = new UI_ActionToggleValue(UI_Action::TOGGLE_VALUE);
        toggle->setName(name);
        toggle->setToggle(words[0][0] == 't' ? UI_ActionToggleValue::ON
                                             : UI_ActionToggleValue::OFF);
        return toggle;
    }
    auto *set = new UI_ActionSetValue(UI_Action::SET_VALUE);
    set->setName(name);
    for (const char *word : words)
        set->addValue(UT_Value(word ? word : ""));
    return set;
}
