/*
 * Looks a font up by name, first among the loaded fonts, then among the names that fell back, and
 * makes a new one only when both fail. Each font is in the vector once and aliases merely point to
 * it, so the destructor deletes through the vector alone.
 */
#include "RE_FontList.h"

#include "RE_Font.h"

#include <cstring>

RE_FontList::~RE_FontList()
{
    for (RE_Font *font : myFonts)
        delete font;
    myFonts.clear();
    myAliases.clear();
}

RE_Font *
RE_FontList::getFont(int index) const
{
    if (index < 0 || index >= int(myFonts.size()))
        return nullptr;
    return myFonts[size_t(index)];
}

RE_Font *
RE_FontList::findLoaded(const char *name) const
{
    for (RE_Font *font : myFonts)
    {
        const char *have = font->getName();
        if (have && *have && std::strcmp(have, name) == 0)
            return font;
    }
    auto it = myAliases.find(name);
    return it == myAliases.end() ? nullptr : it->second;
}

RE_Font *
RE_FontList::findFont(const char *name)
{
    // Comes before the lookup, because neither strcmp nor the std::string key of the alias map can
    // take null.
    if (!name)
        name = RE_Font::theDefaultName;
    if (RE_Font *font = findLoaded(name))
        return font;

    RE_Font *font = new RE_Font(name);
    if (std::strcmp(font->getName(), name) != 0)
    {
        // The name fell back: remember it as an alias of the fallback font,
        // keeping one font of the fallback name.
        if (RE_Font *fallback = findLoaded(font->getName()))
        {
            delete font;
            font = fallback;
        }
        else
            myFonts.push_back(font);
        myAliases[name] = font;
        return font;
    }
    myFonts.push_back(font);
    return font;
}
