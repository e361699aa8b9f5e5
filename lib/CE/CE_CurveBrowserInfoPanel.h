#ifndef CE_CurveBrowserInfoPanel_h
#define CE_CurveBrowserInfoPanel_h

#include "SI_FB_InfoPanel.h"

#include <map>
#include <string>

class CE_CurveBrowserMM;
class CE_CurveBrowserMenu;
class SI_ScrollFinite;
class UI_ScrollFinite;

// The curve file chooser's info panel when loading: one row per curve
// being loaded, its name and a menu of the curves found in the file under
// the pointer, so that the user says which file curve goes into which
// curve. Pointing at the same file again keeps the rows and the choices.
class CE_CurveBrowserInfoPanel : public SI_FB_InfoPanel
{
public:
    CE_CurveBrowserInfoPanel();
    ~CE_CurveBrowserInfoPanel() override;

    // Not owned; the rows come from its names.
    void setMetadataModifier(CE_CurveBrowserMM *modifier) { myModifier = modifier; }

    void buildContents() override;
    void showFile(const char *name, const char *fullPath, PI_Metadata *metadata,
                  PI_FileMgr *fileManager) override;

    // The label chosen in the row of the curve ("None" or a file curve's
    // name), or null when there is no such row.
    const char *getChoice(const char *selected);
    CE_CurveBrowserMenu *getMenu(const char *selected) const;
    int getNumRows() const { return int(myRows.size()); }
    UI_ScrollFinite *getContents() const { return myContents; }

private:
    void clearRows();

    CE_CurveBrowserMM *myModifier = nullptr;
    SI_ScrollFinite *myScroll = nullptr;
    UI_ScrollFinite *myContents = nullptr;
    std::map<std::string, CE_CurveBrowserMenu *> myRows;
    std::string myPath;
};

#endif
