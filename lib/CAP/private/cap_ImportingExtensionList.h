#ifndef cap_ImportingExtensionList_h
#define cap_ImportingExtensionList_h

#include "SI_FB_ExtensionList.h"

#include <string>
#include <vector>

// The file-type menu of the browser that imports a project from another
// format: "All Project Files" (every extension an importer reads), "All
// Files", then one entry per file-importer plug-in that names extensions,
// as "<label> Files (*.a, *.b )". Taken from the plug-ins once, when the
// list is made.
class cap_ImportingExtensionList : public SI_FB_ExtensionList
{
public:
    cap_ImportingExtensionList();
    ~cap_ImportingExtensionList() override;

    // The importers' entries and the two fixed ones before them.
    int getNumExtensions() override;
    // Null beyond the last entry.
    const char *getLabel(int entry) override;
    // Null for the two fixed entries.
    const char *getExtensionPatterns(int entry) override;
    // The importer plug-in's name; null for the two fixed entries.
    const char *getFormatName(int entry) override;
    // Extensions compare without regard to case.
    bool accepts(int entry, const char *fileName, const char *extension) override;

private:
    struct Entry
    {
        std::string label;
        std::string patterns;
        std::string importer;
        std::vector<std::string> extensions;
    };
    const Entry *entryOf(int entry) const;
    static bool holds(const Entry &entry, const char *extension);

    std::vector<Entry> myEntries;
};

#endif
