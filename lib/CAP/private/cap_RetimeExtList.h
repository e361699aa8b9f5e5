#ifndef cap_RetimeExtList_h
#define cap_RetimeExtList_h

#include "SI_FB_ExtensionList.h"

// The retiming dialog's file types: "Vonk Retiming Settings (*.retime)"
// (any case of the extension) and "All Files".
class cap_RetimeExtList : public SI_FB_ExtensionList
{
public:
    int getNumExtensions() override;
    const char *getLabel(int entry) override;
    const char *getExtensionPatterns(int entry) override;
    const char *getFormatName(int entry) override;
    bool accepts(int entry, const char *fileName, const char *extension) override;
};

#endif
