#ifndef NP_ImageInFilePath_h
#define NP_ImageInFilePath_h

#include "NP_FilePath.h"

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
    // The forced format follows the menu ("automatic" forces none), and the
    // file is committed again in one undo step ("format change").
    void formatChanged() override;
    const char *getClassName() const override { return "NP_ImageInFilePath"; }

    SI_IB_MetadataModifier *getModifier() const { return myModifier; }

protected:
    // The information of the browser's current file; none without a
    // browser or information.
    virtual PI_Metadata *fileMetadata();

private:
    SI_IB_MetadataModifier *myModifier;
};

#endif
