#ifndef NP_ImageInFilePath_h
#define NP_ImageInFilePath_h

#include "NP_FilePath.h"

class NP_ParmMenu;
class SI_IB_MetadataModifier;

// The file group of an image input: the file row and the format menu
// ("user_format"). Choosing a file also copies the format found on disk
// ("disk_format") and the file's frame range into the node, in one undo
// step ("imagein file"); a forced format is shown by the browser's
// information panel.
class NP_ImageInFilePath : public NP_FilePath
{
public:
    NP_ImageInFilePath(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_ImageInFilePath() override;

    SI_FileBrowser *createBrowser(UI_Feel *parent) override;
    void commitFile() override;
    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    NP_Base *findWidget(const PRM_Id &parm) override;
    void update(const OP_Notify *note) override;
    void setParm(OP_Node *node, PRM_Base *parm) override;
    const char *getClassName() const override { return "NP_ImageInFilePath"; }

    NP_ParmMenu *getFormatMenu() const { return myFormatMenu; }
    SI_IB_MetadataModifier *getModifier() const { return myModifier; }

protected:
    // The information of the browser's current file; none without a
    // browser or information.
    virtual PI_Metadata *fileMetadata();

private:
    void formatChanged(UI_Event *event);

    NP_ParmMenu *myFormatMenu = nullptr;
    SI_IB_MetadataModifier *myModifier;
};

#endif
