/*
 * Adds a file name and a save-self flag to a targeted window request, with a text form of its own:
 * keyword, braced file name, optional flag word. saveToString and loadFromString must keep that
 * order, since words are read by position.
 */
#include "UI_WindowActionTargetFileName.h"

#include "MSG_WordReader.h"
#include "MSG_WordWriter.h"

#include <strings.h>

UI_WindowActionTargetFileName::UI_WindowActionTargetFileName(int type)
    : UI_WindowActionTarget(type)
{
}

UI_WindowActionTargetFileName::UI_WindowActionTargetFileName(const MSG_Address &sender,
                                                             int type)
    : UI_WindowActionTarget(sender, type)
{
}

UI_WindowActionTargetFileName::UI_WindowActionTargetFileName(
    const UI_WindowActionTargetFileName &other) = default;

UI_WindowActionTargetFileName::~UI_WindowActionTargetFileName() = default;

void
UI_WindowActionTargetFileName::saveToString(UT_CharString &out) const
{
    // Calls the grandparent's version on purpose: the direct base would write the target as the
    // second word, where loadFromString expects the file name.
    UI_WindowAction::saveToString(out);
    MSG_WordWriter(out).braced(getFileName());
    if (mySaveSelf)
        out.append(" save_self");
}

bool
UI_WindowActionTargetFileName::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in(words, getTypeName(), getTypeKeyword());
    if (!in.needAtLeast(2))
        return false;
    setFileName(in.word(1));
    // Cleared first, so an object loaded a second time does not keep the flag of the earlier text.
    mySaveSelf = false;
    if (const char *flag = in.word(2))
    {
        if (strcasecmp(flag, "save_self") == 0)
            mySaveSelf = true;
        else
            // Reported, yet the request stands, without the flag.
            in.reportBadArgument("save self", flag, "save_self");
    }
    return true;
}

UI_WindowAction *
UI_WindowActionTargetFileName::clone() const
{
    return new UI_WindowActionTargetFileName(*this);
}
