/*
 * Builds the text of an error once, at construction, so that later printing, comparing and saving
 * need neither the format nor the arguments. One constructor looks the format up in the tables of
 * UT_ErrorMgr, or treats "System" specially; the other always starts from the system's text for
 * the code. The saved form is four braced words, which fromStrings() reads back once they have
 * been split.
 */
#include "UT_Error.h"

#include "OS_Printf.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct SeverityText
{
    const char *text;
    int value;
};

// The words of the saved form: save() writes them and fromStrings() matches them exactly, case
// included, so changing one makes older saved text unreadable.
const SeverityText theNames[] = {
    {"none", UT_Error::NONE},       {"message", UT_Error::MESSAGE},
    {"warning", UT_Error::WARNING}, {"abort", UT_Error::ABORT},
    {"fatal", UT_Error::FATAL},
};

const SeverityText theLabels[] = {
    {"None", UT_Error::NONE},       {"Message", UT_Error::MESSAGE},
    {"Warning", UT_Error::WARNING}, {"Abort", UT_Error::ABORT},
    {"Fatal Error", UT_Error::FATAL},
};

// The array size is part of the parameter type, so both tables must keep exactly five entries. A
// value not in the table gives null.
const char *
findText(const SeverityText (&table)[5], int value)
{
    for (const SeverityText &t : table)
        if (t.value == value)
            return t.text;
    return nullptr;
}

// Appends the formatted text to out, however long it is.
void
appendFormatted(UT_CharString &out, const char *format, va_list args)
{
    if (!format)
        return;
    char small[512];
    va_list copy;
    va_copy(copy, args);
    // The first pass also measures: n is the full length without the terminating null, even when
    // the text was cut. A length of 511 fits in small; 512 needs the second pass with a buffer of
    // 513.
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return;
    if (size_t(n) < sizeof small)
    {
        out.append(small, n);
        if (n == 0)
            out.append("");
        return;
    }
    std::vector<char> big(size_t(n) + 1);
    // The first pass used up its copy, so the second needs a new one made from the untouched args.
    va_copy(copy, args);
    std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    out.append(big.data(), n);
}

// The system's text for an error number.
void
appendSystemText(UT_CharString &out, int code)
{
    char buf[256];
    // This is the strerror_r that returns the text, which need not be in buf; the result must be
    // used, not the buffer.
    const char *text = strerror_r(code, buf, sizeof buf);
    out.append(text && *text ? text : "Unknown Error");
}

} // namespace

UT_Error::UT_Error() = default;

UT_Error::UT_Error(const char *type, int code, Severity severity, va_list args)
    : myType(type), mySeverity(severity), myCode(code)
{
    // "System" is settled before the table lookup, so a table registered under that name is not
    // consulted here.
    if (type && std::strcmp(type, "System") == 0)
    {
        appendSystemText(myMessage, code);
        va_list copy;
        va_copy(copy, args);
        // Read without knowing that an argument is there: the caller must pass a C string or a
        // null pointer first. It is taken as plain text, so a % in it is not expanded.
        const char *detail = va_arg(copy, const char *);
        va_end(copy);
        if (detail && *detail)
        {
            myMessage.append(" (");
            myMessage.append(detail);
            myMessage.append(")");
        }
        return;
    }
    // An unregistered type or a code beyond its table still yields a placeholder text, which
    // becomes the message. Only a null entry inside a table reaches the fallback below.
    const char *format = UT_ErrorMgr::getErrorFormat(type, code);
    if (format)
    {
        appendFormatted(myMessage, format, args);
        return;
    }
    char num[32];
    std::snprintf(num, sizeof num, "%d", code);
    myMessage.append(type);
    myMessage.append(": unknown error: ");
    myMessage.append(num);
}

UT_Error::UT_Error(const char *type, int code, Severity severity, const char *format,
                   va_list args)
    : myType(type), mySeverity(severity), myCode(code)
{
    appendSystemText(myMessage, code);
    UT_CharString detail;
    appendFormatted(detail, format, args);
    // Tested after formatting, so a format such as "%s" given an empty string adds no empty
    // parentheses.
    if (!detail.isEmpty())
    {
        myMessage.append(" (");
        myMessage.append(detail);
        myMessage.append(")");
    }
}

UT_Error::UT_Error(const UT_Error &other) = default;
UT_Error &UT_Error::operator=(const UT_Error &other) = default;
UT_Error::~UT_Error() = default;

void
UT_Error::getMessage(UT_CharString &out) const
{
    out.append(myMessage);
}

void
UT_Error::print(int level) const
{
    OSprintfIndented(level, "%s\n", myMessage.buffer() ? myMessage.buffer() : "");
}

bool
UT_Error::operator==(const UT_Error &other) const
{
    return myCode == other.myCode && myType.compare(other.myType) == 0 &&
           myMessage.compare(other.myMessage) == 0;
}

void
UT_Error::save(UT_CharString &out) const
{
    const char *name = getSeverityName(mySeverity);
    if (!name)
        OS_NOT_REACHED_PLAIN("Don't have %d in type table\n", mySeverity);
    char num[32];
    // Written unsigned to match UTparseUInt() in fromStrings(): a code of -1 is saved as
    // 4294967295 and the cast there turns it back into -1.
    std::snprintf(num, sizeof num, "%u", unsigned(myCode));
    out.append("{");
    out.append(myType);
    out.append("} {");
    out.append(name);
    out.append("} {");
    out.append(num);
    out.append("} {");
    out.append(myMessage);
    out.append("}");
}

bool
UT_Error::fromStrings(const std::vector<char *> &words)
{
    if (words.size() != 4)
        return false;
    myType = words[0];
    // No severity is negative, so -1 surviving the loop means that the word matched no name.
    int severity = -1;
    for (const SeverityText &t : theNames)
        if (words[1] && std::strcmp(words[1], t.text) == 0)
        {
            severity = t.value;
            break;
        }
    if (severity < 0)
        return false;
    mySeverity = severity;
    unsigned code;
    if (!UTparseUInt(words[2], &code, false))
        return false;
    myCode = int(code);
    myMessage = words[3];
    return true;
}

const char *
UT_Error::getSeverityName(int severity)
{
    return findText(theNames, severity);
}

const char *
UT_Error::getSeverityLabel(int severity)
{
    return findText(theLabels, severity);
}
