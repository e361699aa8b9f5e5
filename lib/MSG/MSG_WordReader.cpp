/*
 * Turns the words of a message into typed values and reports a bad count or an unreadable word in
 * one standard form. The typed readers mostly hand a small parser to the read template, which
 * fetches the word, runs the parser and reports a failure. Loaders can therefore just return false
 * when a read does.
 */
#include "MSG_WordReader.h"

#include "MSG_Address.h"
#include "MSG_Message.h"
#include "UT_Frame.h"
#include "UT_String.h"
#include "UT_Value.h"

// Keeps null out of the texts given to addError, whose messages print them with %s.
static const char *
orEmpty(const char *text)
{
    return text ? text : "";
}

// The list is held by reference and the names by pointer, so all of them must outlive the reader.
MSG_WordReader::MSG_WordReader(const MSG_WordList &words, const char *typeName,
                               const char *subTypeName)
    : myWords(words), myTypeName(orEmpty(typeName)), mySubTypeName(orEmpty(subTypeName))
{
}

// The two results keep a missing word apart from an empty one. In a list of two words, word(2) is
// null, while a null stored at index 1 comes back as "".
const char *
MSG_WordReader::word(size_t i) const
{
    if (i >= myWords.size())
        return nullptr;
    return orEmpty(myWords[i]);
}

bool
MSG_WordReader::needAtLeast(size_t n) const
{
    if (myWords.size() >= n)
        return true;
    // The error names the number required, not the number found: needAtLeast(3) on two words says
    // 3.
    reportCount(int(n));
    return false;
}

bool
MSG_WordReader::needExactly(size_t n) const
{
    if (myWords.size() == n)
        return true;
    reportCount(int(n));
    return false;
}

void
MSG_WordReader::reportCount(int n) const
{
    MSG_Message::addError(0, myTypeName, mySubTypeName, n);
}

void
MSG_WordReader::reportBadArgument(const char *argument, const char *word, const char *kind) const
{
    // A missing word arrives here as null and is shown as '', so reading index 2 of a two-word
    // list reports that '' cannot be parsed.
    MSG_Message::addError(3, myTypeName, mySubTypeName, orEmpty(argument), orEmpty(word),
                          orEmpty(kind));
}

void
MSG_WordReader::reportMissing(const char *kind, const char *option) const
{
    MSG_Message::addError(4, myTypeName, mySubTypeName, orEmpty(kind), orEmpty(option));
}

bool
MSG_WordReader::readUInt(size_t i, unsigned &out, const char *argument, const char *kind) const
{
    // The lambda holds out by reference, which is fine because read runs it before returning and
    // does not keep it. The other typed readers built on read work the same way.
    return read(i, argument, kind, [&](const char *w) { return UTparseUInt(w, &out); });
}

bool
MSG_WordReader::readInt(size_t i, int &out, const char *argument, const char *kind) const
{
    return read(i, argument, kind, [&](const char *w) { return UTparseInt(w, &out); });
}

bool
MSG_WordReader::readFloat(size_t i, float &out, const char *argument, const char *kind) const
{
    return read(i, argument, kind, [&](const char *w) { return UTparseFloat(w, &out); });
}

bool
MSG_WordReader::readBool(size_t i, bool &out, const char *argument, const char *kind) const
{
    return read(i, argument, kind, [&](const char *w) { return UTparseBool(w, &out); });
}

bool
MSG_WordReader::readFrame(size_t i, UT_Frame &out, const char *argument, const char *kind) const
{
    return read(i, argument, kind, [&](const char *w) { return out.fromString(w); });
}

bool
MSG_WordReader::readAddress(size_t i, MSG_Address &out, const char *argument,
                            const char *kind) const
{
    // This does not go through read, which skips the parser when the word is missing. Here
    // fromName is called even then, so out is reset instead of keeping an old address.
    const char *w = word(i);
    if (out.fromName(w))
        return true;
    reportBadArgument(argument, w, kind);
    return false;
}

bool
MSG_WordReader::readValue(size_t i, UT_Value &out, bool withType, const char *argument,
                          const char *kind) const
{
    // withType travels in the lambda, since read hands its parser nothing but the word.
    return read(i, argument, kind, [&](const char *w) { return out.fromString(w, withType); });
}
