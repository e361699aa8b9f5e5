/*
 * Adds the project name to the text form of an action and reads it back. Saving lets the base
 * class write first, then appends the name.
 */
#include "COPUI_ActionProject.h"

#include "MSG_WordReader.h"
#include "MSG_WordWriter.h"

COPUI_ActionProject::COPUI_ActionProject(int type) : COPUI_Action(type)
{
}

COPUI_ActionProject::COPUI_ActionProject(const MSG_Address &target, int type,
                                         const char *project)
    : COPUI_Action(target, type), myProject(project)
{
}

COPUI_ActionProject::~COPUI_ActionProject() = default;

void
COPUI_ActionProject::saveToString(UT_CharString &out) const
{
    COPUI_Action::saveToString(out);
    // A name whose buffer is null is written as an empty string.
    MSG_WordWriter(out).braced(myProject.buffer() ? myProject.buffer() : "");
}

bool
COPUI_ActionProject::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in(words, getTypeName(), getTypeKeyword());
    // The count is checked before word 1 is read; on failure the old name stays.
    if (!in.needAtLeast(2))
        return false;
    myProject = in.word(1);
    return true;
}
