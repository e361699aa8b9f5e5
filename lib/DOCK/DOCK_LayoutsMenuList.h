#ifndef DOCK_LayoutsMenuList_h
#define DOCK_LayoutsMenuList_h

#include "SI_DynMenuList.h"
#include "UT_CharString.h"

#include <vector>

class DOCK_Dock;

// The model of a dock's layouts menu: the layouts saved for the dock's
// kind ("<tag>/*.layout" in the layout search path, one per file name, the
// kind's "Default.layout" left out), then a separator, "User Default" when
// the kind has a default file, "Factory Default", a separator, "Save As
// User Default" and "Save As...". The lists are scanned on first use and
// kept until dropLists; the dock carries out the choice.
class DOCK_LayoutsMenuList : public SI_DynMenuList
{
public:
    explicit DOCK_LayoutsMenuList(DOCK_Dock *dock);
    ~DOCK_LayoutsMenuList() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;

    // The file of the saved layout at that item; null past the saved ones.
    const char *getLayoutPath(int index);
    // The kind's "Default.layout"; null when there is none.
    const char *getUserDefaultPath();
    int getNumLayouts();
    // The next query scans again.
    void dropLists();

private:
    void scan();

    DOCK_Dock *myDock;
    bool myScanned = false;
    std::vector<UT_CharString> myLayoutPaths;
    std::vector<UT_CharString> myLayoutNames;
    UT_CharString myUserDefaultPath;
};

#endif
