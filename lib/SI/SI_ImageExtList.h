#ifndef SI_ImageExtList_h
#define SI_ImageExtList_h

#include "SI_FB_ExtensionList.h"
#include "UT_CharString.h"

#include <vector>

class PI_PluginImageReader;

// The file browser's extension menu for images: "All Image Files", "All
// Files", then one entry per image reader plug-in loaded when the list is
// made, in the plug-in manager's order, labelled by the plug-in's label
// and its patterns ("TIFF Files (*.tif, *.tiff )"). Extensions match
// without regard to case; under "All Image Files" a name without an
// extension passes only when it is a frame number alone.
class SI_ImageExtList : public SI_FB_ExtensionList
{
public:
    SI_ImageExtList();
    ~SI_ImageExtList() override;

    int getNumExtensions() override;
    const char *getLabel(int entry) override;
    const char *getExtensionPatterns(int entry) override;
    const char *getFormatName(int entry) override;
    bool accepts(int entry, const char *fileName, const char *extension) override;

private:
    struct Format
    {
        UT_CharString label;
        PI_PluginImageReader *reader;
    };
    static bool hasExtension(const PI_PluginImageReader *reader, const char *extension);

    std::vector<Format> myFormats;
    std::vector<UT_CharString> myPatterns;
};

#endif
