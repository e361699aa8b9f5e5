/*
 * Fills the inherited menu entries from the font manager whenever the count is asked, with the
 * file paths in a second list that shares their indices. Until getNumItems() has run there are no
 * entries or paths to look up.
 */
#include "NP_fontMenuChoices.h"

#include "SI_FontManager.h"
#include "UT_CharString.h"
#include "UT_String.h"

NP_fontMenuChoices::NP_fontMenuChoices(OP_Node *node, PRM_Base *parm)
    : NP_parmMenuChoices(node, nullptr, parm)
{
}

NP_fontMenuChoices::~NP_fontMenuChoices() = default;

int
NP_fontMenuChoices::getNumItems()
{
    // Cleared before the manager is checked, so no old fonts remain without one.
    myEntries.clear();
    myPaths.clear();
    SI_FontManager *fonts = SI_FontManager::get();
    if (!fonts)
        return 0;
    for (const SI_FontManager::Font &font : fonts->getFonts())
    {
        UT_CharString token(font.myFaceName.c_str());
        UTmakeIdentifier(token);
        Entry entry;
        entry.token = token.buffer() ? token.buffer() : "";
        entry.label = font.myFaceName;
        myEntries.push_back(entry);
        myPaths.push_back(font.myPath);
    }
    return int(myEntries.size());
}

const char *
NP_fontMenuChoices::getFontPath(int index)
{
    if (index < 0 || index >= int(myPaths.size()))
        return nullptr;
    // The pointer lasts until the next getNumItems(), which clears the strings.
    return myPaths[size_t(index)].c_str();
}
