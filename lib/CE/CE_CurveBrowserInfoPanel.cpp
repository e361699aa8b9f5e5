/*
 * Shows a menu for each curve name to be loaded and reports what was picked in it. The names and
 * the file's curves both come from the metadata modifier, which must have read the file before
 * showFile builds the rows. The rows map holds the menus, while the widgets that show them sit in
 * the scrolled contents. A change of path discards all rows and their choices.
 */
#include "CE_CurveBrowserInfoPanel.h"

#include "CE_CurveBrowserMM.h"
#include "CE_CurveBrowserMenu.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_OptionMenuButton.h"
#include "SI_ScrollFinite.h"
#include "SI_Separator.h"
#include "UI_LayoutVertical.h"
#include "UI_ScrollFinite.h"

CE_CurveBrowserInfoPanel::CE_CurveBrowserInfoPanel()
    : SI_FB_InfoPanel(false, SI_Looks::LIST_AREA, new UI_LayoutVertical(4, 0, 0, 0, false))
{
}

CE_CurveBrowserInfoPanel::~CE_CurveBrowserInfoPanel()
{
    // The menus are held by plain pointers, so they are deleted here, before the base class
    // destructor runs.
    clearRows();
}

void
CE_CurveBrowserInfoPanel::buildContents()
{
    myContents = new UI_ScrollFinite(new UI_LayoutVertical(2, 4, 2, 0, false), nullptr, 0, 0);
    myContents->setStretchHorizontal(true);
    myContents->setStretchVertical(true);
    myContents->setLayoutNatural(true, true);
    myScroll = new SI_ScrollFinite(myContents, true, true);
    myScroll->setStretchHorizontal(true);
    myScroll->setStretchVertical(true);
    addChild(myScroll);
}

void
CE_CurveBrowserInfoPanel::clearRows()
{
    // The option buttons go with the contents, before the menus they show.
    if (myContents)
        myContents->removeAllChildren();
    for (auto &row : myRows)
        delete row.second;
    myRows.clear();
}

void
CE_CurveBrowserInfoPanel::showFile(const char *, const char *fullPath, PI_Metadata *,
                                   PI_FileMgr *)
{
    const std::string path = fullPath ? fullPath : "";
    if (path == myPath)
        return;
    clearRows();
    if (myModifier && myContents)
    {
        // The path is remembered only when rows can be built, so a call made before the modifier
        // or the contents exist does not block a later one for the same path.
        myPath = path;
        const std::vector<std::string> &selected = myModifier->getSelectedNames();
        for (size_t i = 0; i < selected.size(); ++i)
        {
            // One row per name: the menu is the row's choice.
            if (myRows.count(selected[i]))
                continue;
            auto *menu = new CE_CurveBrowserMenu(myModifier->getFileNames());
            auto *label = new SI_Label(selected[i].c_str(), SI_Looks::LABEL);
            auto *button = new SI_OptionMenuButton(menu, SI_Looks::OPTION_MENU_BUTTON);
            myRows[selected[i]] = menu;
            myContents->addChild(label);
            myContents->addChild(button);
            if (i + 1 < selected.size())
                myContents->addChild(new SI_Separator(false));
        }
    }
    if (myContents)
    {
        // Done even when no rows were added, so that the emptied contents are laid out too.
        myContents->setLayoutValidUp(false);
        myContents->layout();
    }
}

CE_CurveBrowserMenu *
CE_CurveBrowserInfoPanel::getMenu(const char *selected) const
{
    if (!selected)
        return nullptr;
    // A lookup with find adds no row for an unknown name, which the index operator would do with a
    // null menu.
    auto it = myRows.find(selected);
    return it == myRows.end() ? nullptr : it->second;
}

const char *
CE_CurveBrowserInfoPanel::getChoice(const char *selected)
{
    CE_CurveBrowserMenu *menu = getMenu(selected);
    return menu ? menu->getChosenLabel() : nullptr;
}
