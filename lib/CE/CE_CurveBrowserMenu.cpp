/*
 * Holds the menu's labels and values in two parallel lists, filled once by the constructor. File
 * curve i is item i + 2: for the names "a" and "", item 2 is "a" with value "0" and item 3 is "1"
 * with value "1".
 */
#include "CE_CurveBrowserMenu.h"

CE_CurveBrowserMenu::CE_CurveBrowserMenu(const std::vector<std::string> &fileNames)
{
    myLabels.emplace_back("None");
    myValues.emplace_back("");
    myLabels.emplace_back("");
    myValues.emplace_back("");
    for (size_t i = 0; i < fileNames.size(); ++i)
    {
        const std::string index = std::to_string(i);
        myLabels.push_back(fileNames[i].empty() ? index : fileNames[i]);
        myValues.push_back(index);
    }
}

CE_CurveBrowserMenu::~CE_CurveBrowserMenu() = default;

int
CE_CurveBrowserMenu::getNumItems()
{
    return int(myLabels.size());
}

const char *
CE_CurveBrowserMenu::getItemLabel(int index)
{
    // Item 1 is the separator.
    if (index < 0 || index >= int(myLabels.size()) || index == 1)
        return nullptr;
    return myLabels[size_t(index)].c_str();
}

const char *
CE_CurveBrowserMenu::getItemValue(int index)
{
    if (index < 0 || index >= int(myValues.size()))
        return nullptr;
    return myValues[size_t(index)].c_str();
}
