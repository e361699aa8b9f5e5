/*
 * Turns text such as /obj/geo:t.x into a list of path elements and a list of name elements, writes
 * each list back as text, and compares such references. Both operators use the same
 * element-by-element comparison, so operator< and operator== agree and the type can serve as a
 * sorted key.
 */
#include "XPR_NodeParm.h"

#include "UT_CharString.h"
#include "UT_String.h"

#include <cstring>

namespace {

const char *textOf(const UT_Value &v)
{
    return v.getType() == UT_Value::STRING ? v.getString() : nullptr;
}

// Three-way comparison of two elements by text; no text comes first.
int compareElements(const UT_Value &a, const UT_Value &b)
{
    const char *x = textOf(a);
    const char *y = textOf(b);
    if (!x || !y)
        return (x ? 1 : 0) - (y ? 1 : 0);
    return std::strcmp(x, y);
}

// A list that is the start of another comes first: /obj before /obj/geo.
int compareLists(const std::vector<UT_Value> &a, const std::vector<UT_Value> &b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
        if (int c = compareElements(a[i], b[i]))
            return c;
    return (a.size() < b.size()) ? -1 : (a.size() > b.size()) ? 1 : 0;
}

// Splits a copy of the text at the separator and appends the pieces (two
// separators in a row give an empty piece, one at the end none).
void appendPieces(const char *text, char separator, bool dropFirst,
                  std::vector<UT_Value> &out)
{
    UT_CharString copy(text);
    std::vector<char *> pieces;
    const char separators[2] = {separator, '\0'};
    UTsplitString(copy.buffer(), pieces, false, separators);
    for (size_t i = dropFirst ? 1 : 0; i < pieces.size(); ++i)
        out.emplace_back(pieces[i]);
}

} // namespace

XPR_NodeParm::XPR_NodeParm(const std::vector<UT_Value> &path,
                           const std::vector<UT_Value> &names)
    : myPath(path), myNames(names)
{
}

XPR_NodeParm::~XPR_NodeParm() = default;

// Pieces are added to what the lists already hold, so the object should start empty. The path
// needs its leading slash: /obj/geo splits into an empty piece, obj and geo, and the first piece
// is dropped whatever it holds. When one side is empty the result is false, though the other
// side's pieces stay.
bool
XPR_NodeParm::setFromText(const UT_CharString &text)
{
    int colon = text.findChar(':');
    if (colon < 0)
        return false;
    UT_CharString pathText = text.substring(0, colon);
    UT_CharString nameText = text.substring(colon + 1);
    if (!pathText.isEmpty())
        appendPieces(pathText.buffer(), '/', true, myPath);
    if (!nameText.isEmpty())
        appendPieces(nameText.buffer(), '.', false, myNames);
    return !myPath.empty() && !myNames.empty();
}

void
XPR_NodeParm::appendPathText(UT_CharString &out) const
{
    for (const UT_Value &v : myPath)
    {
        out.append('/');
        out.append(textOf(v));
    }
}

void
XPR_NodeParm::appendParmNameText(UT_CharString &out) const
{
    for (size_t i = 0; i < myNames.size(); ++i)
    {
        if (i > 0)
            out.append('.');
        out.append(textOf(myNames[i]));
    }
}

bool
XPR_NodeParm::operator<(const XPR_NodeParm &other) const
{
    // Names decide only when the paths are equal.
    if (int c = compareLists(myPath, other.myPath))
        return c < 0;
    return compareLists(myNames, other.myNames) < 0;
}

bool
XPR_NodeParm::operator==(const XPR_NodeParm &other) const
{
    return compareLists(myPath, other.myPath) == 0
        && compareLists(myNames, other.myNames) == 0;
}
