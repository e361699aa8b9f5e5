/*
 * Keeps a preference as one text and converts it on each typed read or write, so there is no
 * second copy of the value to hold in step. Most setters first parse the current text and return
 * false when it already means the new value; otherwise they format the new text and hand it to
 * change, which stores, marks and reports it. Getters pass the text to the static parsers, which
 * work on any text. For saving, the text is compared with the declaration's default, and a value
 * equal to it is not written.
 */
#include "PREF_Value.h"

#include "OS_Stream.h"
#include "PREF_Group.h"
#include "UT_Color.h"
#include "UT_String.h"
#include "UT_Value.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

// The tolerance is absolute, not relative: setFloat takes 0.5 and 0.500001 as the same value.
static const float theFloatTolerance = 0.00001f;

// The name of a colour space as the colour's own text form gives it.
static void
prefSpaceName(int space, UT_CharString &out)
{
    // A throwaway colour is turned into text and cut at the first blank, so the names known here
    // cannot drift from the ones UT_Color writes.
    UT_CharString text;
    UT_Color(space).toString(text);
    int blank = text.findChar(' ');
    out = blank > 0 ? text.substring(0, blank) : text;
}

// The space code of a name (exact comparison), or -1.
static int
prefFindSpace(const char *word)
{
    // Takes each number from HSL to CLU as a space code; a space whose code lies outside these two
    // would not be found by name.
    for (int space = UT_Color::HSL; space <= UT_Color::CLU; ++space)
    {
        UT_CharString name;
        prefSpaceName(space, name);
        if (name.compare(word) == 0)
            return space;
    }
    return -1;
}

// Reads the numbers after a space name into the colour: one number for all
// three components, two for the first two (the third 0), three or more for
// the three. The components change only when every number needed reads.
static bool
prefReadComponents(const std::vector<char *> &words, UT_Color &color)
{
    // The first word is the space name. The list must hold at least that word, or the unsigned
    // subtraction wraps; both callers check for an empty list first.
    size_t count = words.size() - 1;
    if (count == 0)
        return false;
    float v[3] = {0.0f, 0.0f, 0.0f};
    // Numbers after the third are neither read nor checked. "RGB 0.5" gives 0.5 0.5 0.5, and "RGB
    // 0.2 0.4" gives 0.2 0.4 0.
    size_t needed = count >= 3 ? 3 : count;
    for (size_t i = 0; i < needed; ++i)
        if (!UTparseFloat(words[i + 1], &v[i]))
            return false;
    if (count == 1)
        v[1] = v[2] = v[0];
    color.setValue(v[0], v[1], v[2]);
    return true;
}

// True when the scanner of the file form reads the text back as one number
// token with the same characters: an optional sign, then digits with an
// optional point and fraction, or a point and digits, then an optional
// exponent; or "0x" and hexadecimal digits.
static bool
prefIsNumberToken(const char *text)
{
    const char *p = text;
    // The hexadecimal form takes no sign: "-0x1F" goes on to the decimal branch, stops at the "x"
    // and is refused.
    if ((p[0] == '0') && (p[1] == 'x' || p[1] == 'X'))
    {
        // The casts to unsigned char matter here and below, since the character tests are
        // undefined for negative char values.
        p += 2;
        if (!std::isxdigit((unsigned char)*p))
            return false;
        while (std::isxdigit((unsigned char)*p))
            ++p;
        return *p == '\0';
    }
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    while (std::isdigit((unsigned char)*p))
    {
        ++p;
        digits = true;
    }
    if (*p == '.')
    {
        ++p;
        while (std::isdigit((unsigned char)*p))
        {
            ++p;
            digits = true;
        }
    }
    // One digit on either side of the point is enough, so "5." and ".5" pass, while "-", "." and
    // the empty text fail.
    if (!digits)
        return false;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        // An exponent mark needs digits after it: "1e-5" passes, "1e" does not.
        if (!std::isdigit((unsigned char)*p))
            return false;
        while (std::isdigit((unsigned char)*p))
            ++p;
    }
    return *p == '\0';
}

// The text starts as "" because a default of none of the four handled kinds leaves it as it is.
PREF_Value::PREF_Value(const PREF_Template &tmpl, PREF_Group *parent)
    : PREF_Base(tmpl, parent), myValueText(""), myUserSet(false)
{
    revertToDefaults();
}

PREF_Value::~PREF_Value() = default;

void
PREF_Value::revertToDefaults()
{
    UT_Value def = myTemplate.getDefault();
    switch (def.getType())
    {
    case UT_Value::FLOAT:
        myValueText = UTfloatToText(def.getFloat());
        break;
    case UT_Value::INT:
        myValueText = UTintToText(def.getInt());
        break;
    case UT_Value::STRING:
        myValueText = def.getString() ? def.getString() : "";
        break;
    case UT_Value::BOOL:
        myValueText = def.getBool() ? "on" : "off";
        break;
    default:
        break;
    }
    myUserSet = false;
}

int
PREF_Value::getSaveCount(bool onlyUserSet) const
{
    // A value still carrying no user mark is ruled out before its text is looked at; a marked one
    // must still differ from the default.
    if (onlyUserSet && !myUserSet)
        return 0;
    UT_Value def = myTemplate.getDefault();
    bool same;
    switch (def.getType())
    {
    case UT_Value::FLOAT:
        // The default goes through the same formatter that setFloat uses, so equal numbers give
        // equal texts; the integer case works the same way.
        same = myValueText.compare(UTfloatToText(def.getFloat())) == 0;
        break;
    case UT_Value::INT:
        same = myValueText.compare(UTintToText(def.getInt())) == 0;
        break;
    case UT_Value::STRING:
        if (!def.getString() || !*def.getString())
            same = myValueText.isEmpty();
        else
            same = myValueText.compare(def.getString()) == 0;
        break;
    case UT_Value::BOOL:
    {
        bool b;
        // Toggles are compared by meaning, since setString can store a spelling other than "on" or
        // "off". A text that does not read as a toggle counts as different and is saved.
        same = UTparseBool(myValueText.buffer(), &b) && b == def.getBool();
        break;
    }
    default:
        // Without a default of these kinds there is nothing to differ from, so the value is not
        // written.
        same = true;
        break;
    }
    return same ? 0 : 1;
}

bool
PREF_Value::save(int indent, OS_Stream &stream, const PREF_Group *base,
                 bool onlyUserSet) const
{
    // Having nothing to write counts as success; false is left for stream errors.
    if (getSaveCount(onlyUserSet) == 0)
        return true;

    UT_CharString path;
    getRelativePath(path, base);
    stream.indent(indent);
    writeQuotedPath(stream, path);
    stream << ": ";

    // Numbers and toggles are written as they are, as long as the text is a
    // single token that reads back the same; every other text goes through
    // the file form's quoting, so that it cannot end the entry early.
    const char *text = myValueText.buffer();
    // The declared type decides here, not the look of the text: "12" is written bare for an
    // integer item but quoted for a text item.
    int type = myTemplate.getType();
    bool plain = type == PREF_Template::FLOAT || type == PREF_Template::INT ||
                 type == PREF_Template::TOGGLE || type == PREF_Template::OTHER;
    if (!text || !*text)
        stream << "\"\"";
    else if (plain && ((UTisIdentifier(text)) || prefIsNumberToken(text)))
        stream << text;
    else
    {
        UT_CharString quoted;
        stream << UTquoteString(quoted, text);
    }
    stream << ";\n";
    return stream.getError() == nullptr;
}

void
PREF_Value::change(const char *text)
{
    // The mark and the text are both in place before childChanged runs, so whoever reacts to the
    // report and reads the value gets the new one.
    myUserSet = true;
    myValueText = text ? text : "";
    childChanged(this);
}

bool
PREF_Value::setFloat(float value)
{
    // A current text that does not read as a number is always replaced. When the number is already
    // there, nothing is stored, so the user mark stays as it was.
    float current;
    if (UTparseFloat(myValueText.buffer(), &current, true) &&
        std::fabs(current - value) < theFloatTolerance)
        return false;
    change(UTfloatToText(value));
    return true;
}

bool
PREF_Value::setInt(int value)
{
    int current;
    if (UTparseInt(myValueText.buffer(), &current, true) && current == value)
        return false;
    change(UTintToText(value));
    return true;
}

bool
PREF_Value::setBool(bool value)
{
    bool current;
    // An equal toggle keeps its present spelling; only a real change rewrites it as "on" or "off".
    if (UTparseBool(myValueText.buffer(), &current) && current == value)
        return false;
    change(value ? "on" : "off");
    return true;
}

bool
PREF_Value::setString(const char *value)
{
    if (!value)
        value = "";
    if (myValueText.compare(value) == 0)
        return false;
    // The new text may be this value's own text.
    UT_CharString copy(value);
    change(copy.buffer());
    return true;
}

bool
PREF_Value::setString(const UT_CharString &value)
{
    return setString(value.buffer());
}

bool
PREF_Value::setPathWithManager(const char *path, const char *manager)
{
    // The manager goes first in the stored text: manager "m" and path "/a/b" give "m|/a/b".
    // Neither may contain "|", because parsePathWithManager accepts exactly two parts.
    UT_CharString oldPath, oldManager;
    if (parsePathWithManager(myValueText.buffer(), oldPath, oldManager) &&
        oldPath.compare(path) == 0 && oldManager.compare(manager) == 0)
        return false;
    UT_CharString text(manager ? manager : "");
    text.append('|');
    text.append(path);
    change(text.buffer());
    return true;
}

bool
PREF_Value::setPathWithManager(const UT_CharString &path, const UT_CharString &manager)
{
    return setPathWithManager(path.buffer(), manager.buffer());
}

bool
PREF_Value::setStringList(const std::vector<const char *> &list)
{
    UT_CharString text("");
    for (const char *item : list)
    {
        if (!text.isEmpty())
            text.append('|');
        text.append(item);
    }
    change(text.buffer());
    return true;
}

bool
PREF_Value::setFloatList(const std::vector<float> &list)
{
    std::vector<float> current;
    // The numbers are compared exactly, without setFloat's tolerance. A text in another colour
    // space is compared through its RGB conversion.
    if (parseFloatList(myValueText.buffer(), current) && current == list)
        return false;
    UT_CharString text;
    formatFloatList(list, text);
    change(text.buffer());
    return true;
}

bool
PREF_Value::setColor(const UT_Color &color)
{
    // The colour needs a start value because parseColor reads the components of its output
    // argument.
    UT_Color current(UT_Color::RGB, 0.0f, 0.0f, 0.0f);
    if (parseColor(myValueText.buffer(), current) && current == color)
        return false;
    UT_CharString text;
    color.toString(text);
    change(text.buffer());
    return true;
}

bool
PREF_Value::setSize(int width, int height)
{
    int w, h;
    // The test needs no start values for w and h, since parseSize sets both even when it fails.
    if (parseSize(myValueText.buffer(), w, h) && w == width && h == height)
        return false;
    UT_CharString text(UTintToText(width));
    text.append('x');
    text.append(UTintToText(height));
    change(text.buffer());
    return true;
}

bool
PREF_Value::getFloat(float &out) const
{
    return UTparseFloat(myValueText.buffer(), &out, true);
}

bool
PREF_Value::getInt(int &out) const
{
    return UTparseInt(myValueText.buffer(), &out, true);
}

bool
PREF_Value::getBool(bool &out) const
{
    return UTparseBool(myValueText.buffer(), &out);
}

bool
PREF_Value::getString(UT_CharString &out) const
{
    // Hands out the stored text whatever the declared type, so this getter cannot fail.
    out = myValueText;
    return true;
}

bool
PREF_Value::getPathWithManager(UT_CharString &path, UT_CharString &manager) const
{
    return parsePathWithManager(myValueText.buffer(), path, manager);
}

bool
PREF_Value::getStringList(std::vector<UT_CharString> &list) const
{
    return parseStringList(myValueText.buffer(), list);
}

bool
PREF_Value::getFloatList(std::vector<float> &list) const
{
    return parseFloatList(myValueText.buffer(), list);
}

bool
PREF_Value::getColor(UT_Color &out) const
{
    return parseColor(myValueText.buffer(), out);
}

bool
PREF_Value::getSize(int &width, int &height) const
{
    return parseSize(myValueText.buffer(), width, height);
}

bool
PREF_Value::parsePathWithManager(const char *text, UT_CharString &path,
                                 UT_CharString &manager)
{
    // Both results are emptied before anything is read, so a failed parse leaves no old path
    // behind. For the same reason the text must not be the buffer of either result.
    path = UT_CharString();
    manager = UT_CharString();
    if (!text || !*text)
        return false;
    // The splitter works on a writable buffer and yields pointers into it, so the copy has to
    // outlive the parts.
    UT_CharString copy(text);
    std::vector<char *> parts;
    UTsplitString(copy.buffer(), parts, false, "|");
    // Both "abc" and "a|b|c" are refused.
    if (parts.size() != 2)
        return false;
    manager = parts[0];
    path = parts[1];
    return true;
}

bool
PREF_Value::parseStringList(const char *text, std::vector<UT_CharString> &list)
{
    list.clear();
    // An empty text is a valid list with no items, hence true, unlike in the other parsers here.
    if (!text || !*text)
        return true;
    UT_CharString copy(text);
    std::vector<char *> parts;
    UTsplitString(copy.buffer(), parts, false, "|");
    for (const char *part : parts)
        list.emplace_back(part);
    return true;
}

bool
PREF_Value::parseFloatList(const char *text, std::vector<float> &list)
{
    list.clear();
    if (!text || !*text)
        return false;
    UT_CharString copy(text);
    std::vector<char *> words;
    UTsplitWords(copy.buffer(), words);
    if (words.empty())
        return false;
    // The leading space name is required, so a bare "1 2 3" is refused.
    int space = prefFindSpace(words[0]);
    if (space < 0)
        return false;
    if (space == UT_Color::RGB)
    {
        // Any count of numbers is accepted: "RGB" alone gives an empty list and true. When a word
        // does not read, the list keeps the numbers before it, so callers must go by the result.
        for (size_t i = 1; i < words.size(); ++i)
        {
            float v;
            if (!UTparseFloat(words[i], &v))
                return false;
            list.push_back(v);
        }
        return true;
    }
    // Another space's name alone gives no colour to convert.
    if (words.size() == 1)
        return false;
    // The numbers are read in the named space first and converted afterwards; the list gets three
    // entries even when reading fails, and only the result tells the cases apart.
    UT_Color color(space, 0.0f, 0.0f, 0.0f);
    bool ok = prefReadComponents(words, color);
    color.setType(UT_Color::RGB);
    list.push_back(color[0]);
    list.push_back(color[1]);
    list.push_back(color[2]);
    return ok;
}

bool
PREF_Value::parseColor(const char *text, UT_Color &out)
{
    if (!text || !*text)
        return false;
    // The colour's own full form is tried first; the code below serves the shorter forms with one
    // or two numbers.
    if (out.fromString(text))
        return true;
    UT_CharString copy(text);
    std::vector<char *> words;
    UTsplitWords(copy.buffer(), words);
    if (words.empty())
        return false;
    int space = prefFindSpace(words[0]);
    if (space < 0)
        return false;
    // The components are carried over under the new space before the numbers are read. If reading
    // then fails, the result is false but out has already moved to the named space.
    float c1, c2, c3;
    out.getValue(c1, c2, c3);
    out = UT_Color(space, c1, c2, c3);
    // A space name alone carries no colour.
    return prefReadComponents(words, out);
}

bool
PREF_Value::parseSize(const char *text, int &width, int &height)
{
    width = height = 0;
    if (!text || !*text)
        return false;
    UT_CharString copy(text);
    std::vector<char *> parts;
    // Either letter separates, so "0x10" reads as width 0 and height 10, not as a hexadecimal
    // number.
    UTsplitString(copy.buffer(), parts, false, "xX");
    // Reading into locals keeps a half-good text such as "640xabc" from leaving a width of 640
    // behind.
    int w, h;
    if (parts.size() != 2 || !UTparseInt(parts[0], &w) || !UTparseInt(parts[1], &h))
        return false;
    width = w;
    height = h;
    return true;
}

void
PREF_Value::formatFloatList(const std::vector<float> &list, UT_CharString &out)
{
    // Starting with the space name is what lets parseFloatList read the text back. The list 1, 0.5
    // becomes "RGB 1 0.5", and an empty list becomes "RGB".
    prefSpaceName(UT_Color::RGB, out);
    for (float v : list)
    {
        out.append(' ');
        out.append(UTfloatToText(v));
    }
}
