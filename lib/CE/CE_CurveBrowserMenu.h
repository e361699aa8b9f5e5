#ifndef CE_CurveBrowserMenu_h
#define CE_CurveBrowserMenu_h

#include "SI_DynMenuList.h"

#include <string>
#include <vector>

// The menu of one row of the curve file chooser's info panel: "None", a
// separator, then the curves found in the file (an empty name shows its
// index). The value texts are "" for the first two items and the file
// curve's index otherwise.
class CE_CurveBrowserMenu : public SI_DynMenuList
{
public:
    // The names are the metadata modifier's; they outlive the menu.
    explicit CE_CurveBrowserMenu(const std::vector<std::string> &fileNames);
    ~CE_CurveBrowserMenu() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;
    const char *getItemValue(int index);

private:
    std::vector<std::string> myLabels;
    std::vector<std::string> myValues;
};

#endif
