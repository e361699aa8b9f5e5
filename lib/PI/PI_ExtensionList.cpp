/*
 * Splits the text once, at construction, into a list that get() and matches() then read; a null
 * text gives an empty list.
 */
#include "PI_ExtensionList.h"

#include <cctype>
#include <cstring>
#include <strings.h>

PI_ExtensionList::PI_ExtensionList(const char *text)
    : myText(text)
{
    if (!text)
        return;
    const char *p = text;
    while (true)
    {
        while (*p && isspace((unsigned char)*p))
            ++p;
        const char *end = strchr(p, ';');
        int length = end ? int(end - p) : int(strlen(p));
        // In "vkc; ;vonkcurve" the space is skipped, the second part has length 0 and two
        // extensions remain. White space before a ";" stays in its part.
        if (length > 0)
            myExtensions.emplace_back(p, length);
        if (!end)
            break;
        p = end + 1;
    }
}

const char *
PI_ExtensionList::get(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return myExtensions[size_t(index)].buffer();
}

bool
PI_ExtensionList::matches(const char *ext) const
{
    if (!ext)
        return false;
    for (const UT_CharString &e : myExtensions)
        if (strcasecmp(e.buffer(), ext) == 0)
            return true;
    return false;
}
