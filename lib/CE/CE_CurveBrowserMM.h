#ifndef CE_CurveBrowserMM_h
#define CE_CurveBrowserMM_h

#include "SI_FB_MetadataModifier.h"

#include <string>
#include <vector>

// The curve file chooser's look into the file under the pointer: it keeps
// the names of the curves being saved or loaded ("node.parameter"), and
// reads the names of the curves in each file the browser points at
// through the curve plug-in that takes the file's extension.
class CE_CurveBrowserMM : public SI_FB_MetadataModifier
{
public:
    explicit CE_CurveBrowserMM(const std::vector<std::string> &selected);
    ~CE_CurveBrowserMM() override;

    void modifyMetadata(const char *fullPath, PI_Metadata *metadata,
                        PI_FileMgr *fileManager) override;

    const std::vector<std::string> &getSelectedNames() const { return mySelected; }
    // The curves of the file last looked at; empty when no plug-in could
    // open it.
    const std::vector<std::string> &getFileNames() const { return myFileNames; }

private:
    std::vector<std::string> mySelected;
    std::vector<std::string> myFileNames;
};

#endif
