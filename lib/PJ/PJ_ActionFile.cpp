/*
 * Writes and reads the project requests that carry a file name, sharing the token and project name
 * steps of PJ_Action.
 */
#include "PJ_ActionFile.h"

PJ_ActionFile::PJ_ActionFile(int code) : PJ_Action(code)
{
}

PJ_ActionFile::PJ_ActionFile(const MSG_Address &sender, int code, const char *project,
                             const char *file)
    : PJ_Action(sender, code, project), myFileName(file ? file : "")
{
}

PJ_ActionFile::~PJ_ActionFile() = default;

void
PJ_ActionFile::saveToString(UT_CharString &out) const
{
    if (!appendSubType(out))
        return;
    out.append(' ');
    out.append(getProjectName());
    // The braces keep a file name with blanks in one word, as the loader accepts exactly three
    // words.
    out.append(" {");
    out.append(myFileName);
    out.append('}');
}

bool
PJ_ActionFile::loadFromString(const MSG_WordList &words)
{
    bool ok = loadProjectName(words, 2);
    if (words.size() != 3)
    {
        addError(0, "pj_action", words.empty() ? "" : words[0], 3);
        return false;
    }
    setFileName(words[2]);
    return ok;
}
