#ifndef COPUI_VonkExtensionList_h
#define COPUI_VonkExtensionList_h

#include "SI_FB_ExtensionList.h"

// The file-type menu of the file browser when a project file is chosen:
// "Vonk Files (*.vonk, *.cvonk)", the default, lists the two project
// extensions in any case; "All Files" lists everything.
class COPUI_VonkExtensionList : public SI_FB_ExtensionList
{
public:
    COPUI_VonkExtensionList() = default;
    ~COPUI_VonkExtensionList() override;

    int getNumExtensions() override;
    const char *getLabel(int entry) override;
    const char *getExtensionPatterns(int entry) override;
    // Neither entry stands for one image format.
    const char *getFormatName(int entry) override;
    bool accepts(int entry, const char *fileName, const char *extension) override;
    // The entry the menu starts on.
    int getDefaultExtension() const { return 0; }
};

#endif
