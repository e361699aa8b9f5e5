#ifndef CE_CurveBrowserExtList_h
#define CE_CurveBrowserExtList_h

#include "SI_FB_ExtensionList.h"
#include "UT_CharString.h"

#include <vector>

class PI_PluginCurveIO;

// The file types the curve file chooser offers: one entry per curve
// plug-in that can do the job (import for loading, export for saving), in
// the plug-in manager's order, labelled "<label> Files(*.a, *.b )"; when
// loading, "All Curve Files" and "All Files" come first. Extensions match
// without regard to case.
class CE_CurveBrowserExtList : public SI_FB_ExtensionList
{
public:
    enum Mode
    {
        LOAD = 0,
        SAVE = 1
    };

    explicit CE_CurveBrowserExtList(int mode);
    ~CE_CurveBrowserExtList() override;

    int getNumExtensions() override;
    const char *getLabel(int entry) override;
    const char *getExtensionPatterns(int entry) override;
    const char *getFormatName(int entry) override;
    bool accepts(int entry, const char *fileName, const char *extension) override;

    int getMode() const { return myMode; }

private:
    struct Entry
    {
        UT_CharString label;
        UT_CharString patterns;
        PI_PluginCurveIO *plugin;
    };
    // The plug-in entry of a list entry, or null (the two load-mode
    // entries, or past the end).
    const Entry *entryAt(int entry) const;

    std::vector<Entry> myEntries;
    int myMode;
};

#endif
