/*
 * Builds the bare option menu of the eye dropper's pick modes and splits a mode index into its
 * kind and statistic.
 */
#include "NP_ParmEyeDropperMenu.h"

#include "NP_parmMenuChoices.h"
#include "PRM_Base.h"
#include "SI_Container.h"
#include "SI_Looks.h"
#include "SI_OptionMenuButton.h"
#include "UI_LayoutHorizontal.h"

NP_ParmEyeDropperMenu::~NP_ParmEyeDropperMenu() = default;

void
NP_ParmEyeDropperMenu::pickSettings(int index, int &kind, int &statistic)
{
    // "Scrub/Avg", "Scrub/Min", "Scrub/Max", "Box/Avg", "Box/Min", "Box/Max".
    if (index < 0 || index > 5)
    {
        // Both numbers lie outside what the table gives (kinds 0 and 1, statistics 0 to 2), so a
        // bad index cannot be taken for a mode.
        kind = 2;
        statistic = 4;
        return;
    }
    // Three statistics follow each other per kind: index 4 gives kind 0 and 4 % 3 = 1, which is
    // "Box/Min".
    kind = index < 3 ? 1 : 0;
    statistic = index % 3;
}

UI_Feel *
NP_ParmEyeDropperMenu::createFeels(int, NP_Base *, bool, bool)
{
    if (!ensureChoices())
        return nullptr;
    delete getTopFeel();
    setTopFeel(nullptr);
    getChoices()->setContext(getNode(), getParm());
    auto *box = new SI_Container(true, SI_Looks::NONE, new UI_LayoutHorizontal(0, 0, 0, 0, false));
    SI_OptionMenuButton *button = makeButton(SI_Looks::INSET_MENU_BUTTON);
    setButton(button);
    showChoice();
    setHelp(button);
    box->addChild(button);
    setTopFeel(box);
    if (getParm())
        box->setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return box;
}
