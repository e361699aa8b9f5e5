#ifndef NP_ImageOutFilePath_h
#define NP_ImageOutFilePath_h

#include "NP_FilePath.h"

class NP_ParmMenu;

// The file group of an image output: the file row and the format menu
// ("format"). Choosing another format puts that format's extension on
// the file name, in place of a known extension or added to a name
// without one.
class NP_ImageOutFilePath : public NP_FilePath
{
public:
    using NP_FilePath::NP_FilePath;
    ~NP_ImageOutFilePath() override;

    SI_FileBrowser *createBrowser(UI_Feel *parent) override;
    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    NP_Base *findWidget(const PRM_Id &parm) override;
    void update(const OP_Notify *note) override;
    void setParm(OP_Node *node, PRM_Base *parm) override;
    const char *getClassName() const override { return "NP_ImageOutFilePath"; }

    NP_ParmMenu *getFormatMenu() const { return myFormatMenu; }

    // The file name for the format: the format's first extension in place
    // of a known one or added; false when nothing changes (no such format
    // or extension, no name, or a file manager that cannot rename).
    static bool nameForFormat(const char *fileName, const char *fileManager, const char *format,
                              std::string &out);

private:
    void formatChanged(UI_Event *event);

    NP_ParmMenu *myFormatMenu = nullptr;
};

#endif
