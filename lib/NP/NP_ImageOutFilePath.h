#ifndef NP_ImageOutFilePath_h
#define NP_ImageOutFilePath_h

#include "NP_FilePath.h"

#include <string>


// The file group of an image output: the file row and the format menu
// ("format"). Choosing another format puts that format's extension on
// the file name, in place of a known extension or added to a name
// without one.
class NP_ImageOutFilePath : public NP_FilePath
{
public:
    NP_ImageOutFilePath(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_ImageOutFilePath() override;

    SI_FileBrowser *createBrowser(UI_Feel *parent) override;
    // The file name takes the chosen format's extension ("setparm" of
    // "file_id"); the menu itself sends the format.
    void formatChanged() override;
    const char *getClassName() const override { return "NP_ImageOutFilePath"; }

    // The file name for the format: the format's first extension in place
    // of a known one or added; false when nothing changes (no such format
    // or extension, no name, or a file manager that cannot rename).
    static bool nameForFormat(const char *fileName, const char *fileManager, const char *format,
                              std::string &out);
};

#endif
