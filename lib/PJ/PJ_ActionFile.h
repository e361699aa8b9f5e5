#ifndef PJ_ActionFile_h
#define PJ_ActionFile_h

#include "PJ_Action.h"

// A project request that names a file: "save", "save_selection" and
// "merge_custom". Its text is the token, the project name and the file name
// in braces.
class PJ_ActionFile : public PJ_Action
{
public:
    explicit PJ_ActionFile(int code);
    PJ_ActionFile(const MSG_Address &sender, int code, const char *project, const char *file);
    ~PJ_ActionFile() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the token, the project name and the file name.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_CharString &getFileName() const { return myFileName; }
    void setFileName(const char *name) { myFileName = name ? name : ""; }

private:
    UT_CharString myFileName;
};

#endif
