#include "NP_ParmFontMenu.h"

#include "NP_fontMenuChoices.h"
#include "PRM_Parm.h"
#include "SI_FontManager.h"
#include "UT_CharString.h"

#include <cstring>

NP_ParmFontMenu::~NP_ParmFontMenu() = default;

NP_parmMenuChoices *
NP_ParmFontMenu::createChoices()
{
    return new NP_fontMenuChoices(getNode(), getParm());
}

void
NP_ParmFontMenu::choiceSelected()
{
    auto *fonts = dynamic_cast<NP_fontMenuChoices *>(getChoices());
    if (!fonts)
        return;
    const int i = fonts->getInt();
    // An index outside the fonts (none chosen) sends nothing rather than
    // an empty path that would clear the parameter.
    const char *path = fonts->getFontPath(i);
    if (i < 0 || !path)
        return;
    sendValue(UT_Value(path));
}

void
NP_ParmFontMenu::showChoice()
{
    auto *fonts = dynamic_cast<NP_fontMenuChoices *>(getChoices());
    auto *parm = dynamic_cast<PRM_Parm *>(getParm());
    if (!fonts || !parm)
        return;
    UT_CharString stored;
    parm->getString(stored);
    const char *path = stored.buffer() ? stored.buffer() : "";
    auto find = [&]() {
        const int count = fonts->getNumItems();
        for (int i = 0; i < count; ++i)
            if (const char *p = fonts->getFontPath(i))
                if (std::strcmp(p, path) == 0)
                    return i;
        return -1;
    };
    int index = find();
    if (index < 0 && *path && myOffered != path)
    {
        myOffered = path;
        // An unknown file is offered to the manager; it is selected only
        // when the manager took it. The stored text stays as it is.
        if (SI_FontManager *manager = SI_FontManager::get())
        {
            manager->addFontFile(path);
            const int count = fonts->getNumItems();
            const char *last = count > 0 ? fonts->getFontPath(count - 1) : nullptr;
            if (last && std::strcmp(last, path) == 0)
                index = count - 1;
        }
    }
    selectIndex(index, false);
}
