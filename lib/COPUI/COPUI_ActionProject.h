#ifndef COPUI_ActionProject_h
#define COPUI_ActionProject_h

#include "COPUI_Action.h"
#include "UT_CharString.h"

// "copui_action set_project {name}": makes the named project the current
// one of the environment that receives it.
class COPUI_ActionProject : public COPUI_Action
{
public:
    explicit COPUI_ActionProject(int type);
    COPUI_ActionProject(const MSG_Address &target, int type, const char *project);
    ~COPUI_ActionProject() override;

    // The keyword, a blank and the name in braces.
    void saveToString(UT_CharString &out) const override;
    // The second word is the name; error 0 without it.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_CharString &getProjectName() const { return myProject; }
    void setProjectName(const char *name) { myProject = name; }

private:
    UT_CharString myProject;
};

#endif
