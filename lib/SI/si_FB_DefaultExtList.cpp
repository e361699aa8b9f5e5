/*
 * Provides the fallback extension list: a single "All Files" entry that has no patterns or format
 * name and accepts every file.
 */
#include "si_FB_DefaultExtList.h"

si_FB_DefaultExtList::~si_FB_DefaultExtList() = default;

int
si_FB_DefaultExtList::getNumExtensions()
{
    return 1;
}

const char *
si_FB_DefaultExtList::getLabel(int)
{
    return "All Files";
}

const char *
si_FB_DefaultExtList::getExtensionPatterns(int)
{
    return nullptr;
}

const char *
si_FB_DefaultExtList::getFormatName(int)
{
    return nullptr;
}

bool
si_FB_DefaultExtList::accepts(int, const char *, const char *)
{
    return true;
}
