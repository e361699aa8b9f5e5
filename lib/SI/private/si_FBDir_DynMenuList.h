#ifndef si_FBDir_DynMenuList_h
#define si_FBDir_DynMenuList_h

#include "SI_DynMenuList.h"
#include "UT_CharString.h"

#include <vector>

class PI_FileMgr;

// The menu of the file browser's directory field: the ancestors of the
// current directory, nearest first; a separator; "$JOB" and "$HOME" when
// those variables are defined (left unexpanded when chosen); then the
// recent directories of the browser kind, a gap among them shown as a
// separator. The ancestors change only with rebuild; the variables and the
// recent directories are looked up whenever the menu asks for its items.
class si_FBDir_DynMenuList : public SI_DynMenuList
{
public:
    explicit si_FBDir_DynMenuList(int browserKind);
    ~si_FBDir_DynMenuList() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;

    // The ancestors of the directory as the file manager splits it; a part
    // that is a variable ("$HOME") is expanded to go on above it.
    void rebuild(const char *directory, PI_FileMgr &fileManager);
    // Whether the current project's globals or the environment define the
    // variable (the name without "$").
    static bool hasVariable(const char *name);

    int getNumAncestors() const { return int(myAncestors.size()); }

private:
    // The recent places shown: through the last non-empty one, so that a
    // gap shows as a separator and every recent directory stays listed.
    int getNumRecentPlaces() const;

    std::vector<UT_CharString> myAncestors;
    int myBrowserKind;
};

#endif
