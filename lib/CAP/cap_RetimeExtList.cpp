#include "cap_RetimeExtList.h"

#include <strings.h>

int
cap_RetimeExtList::getNumExtensions()
{
    return 2;
}

const char *
cap_RetimeExtList::getLabel(int entry)
{
    switch (entry)
    {
    case 0: return "Vonk Retiming Settings (*.retime)";
    case 1: return "All Files";
    default: return nullptr;
    }
}

const char *
cap_RetimeExtList::getExtensionPatterns(int entry)
{
    return entry == 0 ? "*.retime" : nullptr;
}

const char *
cap_RetimeExtList::getFormatName(int)
{
    return nullptr;
}

bool
cap_RetimeExtList::accepts(int entry, const char *, const char *extension)
{
    switch (entry)
    {
    case 0: return extension && strcasecmp(extension, "retime") == 0;
    case 1: return true;
    default: return false;
    }
}
