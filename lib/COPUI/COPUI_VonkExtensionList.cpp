/*
 * Describes a two-entry file filter in which entry 0 means project files and any other number
 * means all files.
 */
#include "COPUI_VonkExtensionList.h"

#include <strings.h>

COPUI_VonkExtensionList::~COPUI_VonkExtensionList() = default;

int
COPUI_VonkExtensionList::getNumExtensions()
{
    return 2;
}

const char *
COPUI_VonkExtensionList::getLabel(int entry)
{
    return entry == 0 ? "Vonk Files (*.vonk, *.cvonk)" : "All Files";
}

const char *
COPUI_VonkExtensionList::getExtensionPatterns(int entry)
{
    return entry == 0 ? "*.vonk, *.cvonk" : nullptr;
}

const char *
COPUI_VonkExtensionList::getFormatName(int)
{
    return nullptr;
}

bool
COPUI_VonkExtensionList::accepts(int entry, const char *, const char *extension)
{
    if (entry != 0)
        return true;
    // The extension is compared without a dot, and not against the pattern text, so a further
    // extension has to be added here, in the patterns and in the label.
    return extension && (strcasecmp(extension, "vonk") == 0 || strcasecmp(extension, "cvonk") == 0);
}
