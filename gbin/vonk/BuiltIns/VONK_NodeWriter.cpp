/*
 * Collects argument problems and parameter lines in memory, then writes the finished node with a
 * single call. A failed check only sets a flag, so a command can go on and report several problems
 * at once. The flag is read when the node is written, so all checks must come before write or
 * writeWithImage: after a failure neither one takes a node name or touches the file.
 */
#include "VONK_NodeWriter.h"

#include "OS_Printf.h"
#include "PI_HostFunctions.h"
#include "UT_String.h"
#include "VONK.h"

#include <cstring>
#include <vector>

namespace
{
// A decimal number and nothing else: no blanks, no words such as "inf",
// nothing that could end the statement it is written into.
bool
isPlainNumber(const char *text)
{
    if (!text || !*text)
        return false;
    for (const char *c = text; *c; ++c)
        if (!strchr("0123456789+-.eE", *c))
            return false;
    // The character test alone would let "+-" or "e" through, so the parse has the last word.
    double value;
    return UTparseDouble(text, &value);
}
} // namespace

// The pointers are kept, not copied, so the strings and the argument array must outlive the
// writer. A null array counts as zero arguments, which keeps has() and arg() from reading through
// it.
VONK_NodeWriter::VONK_NodeWriter(const char *command, const char *title, PI_OpenFile *file,
                                 const char *previous, unsigned count,
                                 const char *const *arguments)
    : myCommand(command),
      myTitle(title),
      myFile(file),
      myPrevious(previous),
      myCount(arguments ? count : 0),
      myArguments(arguments)
{
}

const char *
VONK_NodeWriter::arg(unsigned i) const
{
    // An index past the end and a null entry both give "", so only has() tells a missing argument
    // from an empty one.
    const char *text = i < myCount ? myArguments[i] : nullptr;
    return text ? text : "";
}

void
VONK_NodeWriter::error(const char *message)
{
    fpiError(message);
    myFailed = true;
}

void
VONK_NodeWriter::checkTooMany(unsigned max)
{
    if (myCount > max)
    {
        std::string message = std::string("Too many arguments for ") + myCommand + " command.";
        error(message.c_str());
    }
}

void
VONK_NodeWriter::checkNumber(unsigned i, const char *what)
{
    if (has(i) && !isPlainNumber(arg(i)))
    {
        std::string message = std::string(myTitle) + " command has invalid " + what + ".";
        error(message.c_str());
    }
}

bool
VONK_NodeWriter::sizeForFraction(const char *size, UT_CharString &value)
{
    char *text = nullptr;
    bool fraction = fpiCheckSizeForFraction(size, &text) != 0;
    // A missing text becomes "", which isPlainNumber refuses, so checkSize reports such a size as
    // invalid.
    value = text ? text : "";
    fpiFree(text);
    return fraction;
}

void
VONK_NodeWriter::checkSize(unsigned i, const char *what)
{
    if (!has(i))
        return;
    UT_CharString value;
    sizeForFraction(arg(i), value);
    if (!isPlainNumber(value.buffer()))
    {
        std::string message = std::string(myTitle) + " command has invalid " + what + ".";
        error(message.c_str());
    }
}

// Only as many characters as the argument has are compared: "ro" against "red", "rotate" gives 1.
// Where several words share a beginning the first one wins, so the order of the list matters. An
// argument longer than a word does not match it.
int
VONK_NodeWriter::matchWord(const char *argument, const char *const *words, int count)
{
    if (!argument)
        return -1;
    size_t n = strlen(argument);
    for (int i = 0; i < count; ++i)
        if (strncmp(words[i], argument, n) == 0)
            return i;
    return -1;
}

void
VONK_NodeWriter::findSecondImage(unsigned first, const char *missing, const char *unable)
{
    if (!has(first))
        error(missing);
    std::vector<const char *> names;
    for (unsigned i = first; i < myCount; ++i)
        names.push_back(arg(i));
    // mySecondImage is set only when exactly one sequence results; the other outcomes mark the
    // command failed, so writeWithImage stops before it would use an unset id.
    std::vector<UT_CharString> ids;
    if (!VONK::findSequences(names, ids))
        error(unable);
    else if (ids.empty())
        error("No image set defined for b input image info.");
    else if (ids.size() > 1)
        error("More than one image set defined for b input image info.");
    else
        mySecondImage = ids[0];
}

void
VONK_NodeWriter::addLine(const char *piece, const char *value)
{
    myLines += piece;
    myLines += value;
    myLines += ";\n";
}

void
VONK_NodeWriter::addFixedQuoted(const char *piece, const char *value, const char *ending)
{
    myLines += piece;
    myLines += '"';
    myLines += value;
    myLines += ending;
    myLines += "\";\n";
}

void
VONK_NodeWriter::addQuoted(const char *piece, const char *value)
{
    UT_CharString quoted;
    addLine(piece, UTquoteString(quoted, value));
}

// A fraction of 0.5 is written as 0.5 after the piece. A count of 50 with the divisor "720"
// becomes the expression "50/720" between the two constant keys. The size is not quoted here, so
// it has to go through checkSize as well.
void
VONK_NodeWriter::addSize(const char *piece, const char *size, const char *divisor)
{
    UT_CharString value;
    bool fraction = sizeForFraction(size, value);
    const char *text = value.buffer() ? value.buffer() : "";
    if (fraction)
    {
        addLine(piece, text);
        return;
    }
    myLines += piece;
    myLines += "constant 0@-10000 expression( \"";
    myLines += text;
    myLines += '/';
    myLines += divisor;
    myLines += "\" ) 0@10000 constant;\n";
}

bool
VONK_NodeWriter::writeText(const std::string &text, const char *writeMessage)
{
    int64_t length = int64_t(text.size());
    if (fpiWrite(myFile, text.data(), length) == length)
        return true;
    fpiError(writeMessage);
    return false;
}

int
VONK_NodeWriter::write(const char *head, bool hasInput, const char *writeMessage, char **newNode,
                       bool handOut)
{
    if (myFailed)
        return 0;
    char *nodeName = fpiGetUniqueNodeName();
    OS_ASSERT_NOTNULL(nodeName, "Unable to get unique node name");

    UT_CharString quoted;
    std::string text = nodeName;
    text += head;
    if (hasInput)
    {
        // The previous name may come from a plug-in: it is quoted like
        // every other text, which leaves the names "nodeN" as they are.
        if (myPrevious)
            text += UTquoteString(quoted, myPrevious);
        text += " )\n";
    }
    text += "{\n";
    text += myLines;
    text += "}\n\n";
    if (!writeText(text, writeMessage))
    {
        fpiFree(nodeName);
        return 0;
    }
    // With handOut false the node is in the file but its name is released here, so the next
    // command still takes the earlier node as its input.
    if (handOut && newNode)
        *newNode = nodeName;
    else
        fpiFree(nodeName);
    return 1;
}

int
VONK_NodeWriter::writeWithImage(const char *head, const char *writeMessage, char **newNode)
{
    if (myFailed)
        return 0;
    // The image node is named and written ahead of the node that refers to it: with node4 and
    // node5 as new names and node3 as previous, node4 is the imagein and node5 takes ( node3,
    // node4 ).
    char *bImgNodeName = fpiGetUniqueNodeName();
    OS_ASSERT_NOTNULL(bImgNodeName, "Unable to get unique node name");
    char *nodeName = fpiGetUniqueNodeName();
    OS_ASSERT_NOTNULL(nodeName, "Unable to get unique node name");

    UT_CharString quoted;
    std::string text = bImgNodeName;
    text += " = imagein()\n{\n  full.file_info.file_id: ";
    text += UTquoteString(quoted, mySecondImage.buffer());
    text += ";\n}\n\n";
    text += nodeName;
    text += head;
    if (myPrevious)
        text += UTquoteString(quoted, myPrevious);
    text += ", ";
    text += bImgNodeName;
    text += " )\n{\n";
    text += myLines;
    text += "}\n\n";
    fpiFree(bImgNodeName);
    if (!writeText(text, writeMessage))
    {
        fpiFree(nodeName);
        return 0;
    }
    if (newNode)
        *newNode = nodeName;
    else
        fpiFree(nodeName);
    return 1;
}
