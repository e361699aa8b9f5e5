#ifndef si_FB_DefaultExtList_h
#define si_FB_DefaultExtList_h

#include "SI_FB_ExtensionList.h"

// The browser's list when its caller gives none: the one entry "All Files",
// without patterns or format, that lists every file.
class si_FB_DefaultExtList : public SI_FB_ExtensionList
{
public:
    si_FB_DefaultExtList() = default;
    ~si_FB_DefaultExtList() override;

    int getNumExtensions() override;
    const char *getLabel(int entry) override;
    const char *getExtensionPatterns(int entry) override;
    const char *getFormatName(int entry) override;
    bool accepts(int entry, const char *fileName, const char *extension) override;
};

#endif
