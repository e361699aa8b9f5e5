/*
 * Shows a static parameter list as an option menu above a stack of pages, one page per list entry.
 * initialize() flattens the list into a single row of child widgets, and createFeels() deals them
 * back onto the pages by walking the list in the same order. The menu button and the switcher
 * share one choices object, which has to outlive both.
 */
#include "NP_SwitcherMenu.h"

#include "NP_parmListChoices.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_List.h"
#include "SI_Container.h"
#include "SI_OptionMenuButton.h"
#include "UI_LayoutOverlap.h"
#include "UI_LayoutVertical.h"
#include "UI_Switcher.h"

NP_SwitcherMenu::~NP_SwitcherMenu()
{
    // The menu and the switcher are bound to the choices: feels go first.
    deleteChildren();
    delete getTopFeel();
    setTopFeel(nullptr);
    delete myChoices;
}

void
NP_SwitcherMenu::initialize()
{
    deleteChildren();
    auto *list = dynamic_cast<PRM_List *>(getParm());
    // Lists are flattened one level: entries A, (B, C), D give children A, B, C, D. A null from
    // create() is pushed too, so each parameter keeps the slot createFeels() counts on.
    for (unsigned i = 0; list && i < list->getNumParms(); ++i)
    {
        PRM_Base *entry = list->getParm(i);
        if (auto *sub = dynamic_cast<PRM_List *>(entry))
            for (unsigned j = 0; j < sub->getNumParms(); ++j)
                childList().push_back(NP_Base::create(getNode(), sub->getParm(j), getState()));
        else
            childList().push_back(NP_Base::create(getNode(), entry, getState()));
    }
}

UI_Feel *
NP_SwitcherMenu::createFeels(int column, NP_Base *owner, bool, bool)
{
    auto *list = dynamic_cast<PRM_List *>(getParm());
    if (!list || list->getBaseType() != PRM_TYPE_STATIC_LIST)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s\n",
                      OSreportPath(__FILE__), __LINE__,
                      "Something is pretending to be a static list!");
        return nullptr;
    }
    // The old feels are bound to the old choices: the children's rows in
    // them go with the children, which are made again.
    if (getTopFeel())
    {
        deleteChildren();
        delete getTopFeel();
        setTopFeel(nullptr);
        initialize();
    }
    // Safe to replace only now, after the feels that used the old choices are gone.
    delete myChoices;
    myChoices = new NP_parmListChoices(list);
    auto *box = new SI_Container(true, 0, new UI_LayoutVertical(2, 0, 0, 0, false));
    mySwitcher = new UI_Switcher(new UI_LayoutOverlap(2, 0, 0), nullptr, 0, 0);
    // Runs on across the pages: with A, (B, C), D, page 0 takes child 0, page 1 takes children 1
    // and 2, page 2 takes child 3. An empty sub-list still gets an empty page, so page numbers
    // match entry numbers.
    size_t child = 0;
    for (unsigned i = 0; i < list->getNumParms(); ++i)
    {
        auto *page = new SI_Container(true, 0, new UI_LayoutVertical(2, 0, 0, 0, false));
        auto *sub = dynamic_cast<PRM_List *>(list->getParm(i));
        const unsigned count = sub ? sub->getNumParms() : 1;
        for (unsigned j = 0; j < count && child < getChildren().size(); ++j, ++child)
            if (NP_Base *widget = getChildren()[child])
                if (UI_Feel *feel = widget->createFeels(column, owner, false, false))
                    page->addChild(feel);
        mySwitcher->addChild(page);
    }
    mySwitcher->setValue(myChoices);
    box->addChild(new SI_OptionMenuButton(myChoices, 10));
    box->addChild(mySwitcher);
    setTopFeel(box);
    if (getParm())
        box->setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return box;
}
