/*
 * Turns the parser's preference statements into calls on the reader's virtual setters, and keeps a
 * stack of open block names that gives each unreadable statement its path.
 */
#include "FRD_PrefReader.h"

#include "FRD_Scanner.h"
#include "FRD_Value.h"
#include "UT_CharString.h"

#include <cfloat>
#include <cstring>

FRD_PrefReader::~FRD_PrefReader() = default;

void
FRD_PrefReader::setWholeNumber(const char *name, const FRD_Value &value)
{
    int n = 0;
    if (value.toInt(n))
    {
        setInt(name, n);
        return;
    }
    const char *text = value.getCText() ? value.getCText() : "";
    // Steps over one sign at most, so "-3000000000" is tested as "3000000000", while a lone "-"
    // leaves nothing and reads as 0.
    const char *digits = text + (*text == '-' || *text == '+');
    if (!*digits || std::strspn(digits, "0123456789") != std::strlen(digits))
    {
        // Another form (a hexadecimal text, say) reads as 0, as before.
        setInt(name, 0);
        return;
    }
    float x = 0.0f;
    if (!value.toFloat(x))
        x = *text == '-' ? -FLT_MAX : FLT_MAX;
    setFloat(name, x);
}

void
FRD_PrefReader::openBlock(const char *name)
{
    myBlocks.push_back(name ? name : "");
    beginGroup(name);
}

void
FRD_PrefReader::closeBlock()
{
    endGroup();
    // An unmatched close still calls endGroup, but must not pop an empty vector.
    if (!myBlocks.empty())
        myBlocks.pop_back();
}

void
FRD_PrefReader::keepStatementText(size_t begin, size_t end)
{
    FRD_KeptEntries::Entry entry;
    // A copy, so blocks closed later don't alter the path.
    entry.path = myBlocks;
    UT_CharString text;
    if (FRD_Scanner *scanner = getScanner())
        scanner->getText(begin, end, text);
    entry.text = text.buffer() ? text.buffer() : "";
    myKept.add(std::move(entry));
}

void
FRD_PrefReader::lostText(int line)
{
    myKept.addLost(line);
}
