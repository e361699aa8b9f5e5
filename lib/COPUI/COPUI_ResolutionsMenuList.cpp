/*
 * Answers each question from the resolution table as it is at that moment and keeps no copy, so
 * without a table the menu is empty and the sizes are 0. Only the text of the last label is held,
 * in a member.
 */
#include "COPUI_ResolutionsMenuList.h"

#include "COP_Resolutions.h"

#include <string>

int
COPUI_ResolutionsMenuList::getNumItems()
{
    const COP_Resolutions *table = COP_Resolutions::get();
    return table ? table->getNumResolutions() : 0;
}

const char *
COPUI_ResolutionsMenuList::getItemLabel(int index)
{
    const COP_Resolutions *table = COP_Resolutions::get();
    if (!table || table->getResolutionWidth(index) == 0)
        return nullptr;
    const char *name = table->getResolutionName(index);
    std::string label = name ? name : "";
    // An entry named "Half" of 960 by 540 becomes "Half 960x540".
    label += " " + std::to_string(table->getResolutionWidth(index)) + "x" +
             std::to_string(table->getResolutionHeight(index));
    // The local string ends with this call, so the text is moved to the member that the returned
    // pointer refers to.
    myLabel = label.c_str();
    return myLabel.buffer();
}

int
COPUI_ResolutionsMenuList::getWidth(int index)
{
    const COP_Resolutions *table = COP_Resolutions::get();
    return table ? table->getResolutionWidth(index) : 0;
}

int
COPUI_ResolutionsMenuList::getHeight(int index)
{
    const COP_Resolutions *table = COP_Resolutions::get();
    return table ? table->getResolutionHeight(index) : 0;
}

float
COPUI_ResolutionsMenuList::getPixelAspect(int index)
{
    const COP_Resolutions *table = COP_Resolutions::get();
    return table ? table->getResolutionAspect(index) : 0.0f;
}
