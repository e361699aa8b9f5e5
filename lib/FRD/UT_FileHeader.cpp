#include "UT_FileHeader.h"

#include "OS_Date.h"
#include "OS_File.h"
#include "UT_CharString.h"

// Appends text to a comment line; a line break in it would end the comment
// and turn the rest into statements, so line breaks become blanks.
static void
appendToComment(UT_CharString &out, const char *text)
{
    if (!text)
        return;
    for (; *text; ++text)
        out.append(*text == '\n' || *text == '\r' ? ' ' : *text);
}

void
UTmakeFileHeader(const char *title, UT_CharString &out)
{
    out.clear();
    out.append("// ");
    appendToComment(out, title);
    out.append(" 2.2 01-May-2002");
    out.append("(Linux 2.4.5-pre3) by Tarnwick\n");

    UT_CharString time;
    OSgetTimeString(time, true, true);
    UT_CharString user;
    OSgetUserDescription(user);
    out.append("// Saved ");
    out.append(time);
    out.append(" by ");
    appendToComment(out, user.buffer());
    out.append("\n\n");

    out.append("version 2.2 \"01-May-2002\";\n\n");
}
