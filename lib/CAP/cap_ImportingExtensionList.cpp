#include "cap_ImportingExtensionList.h"

#include "COPUI_VonkExtensionList.h"
#include "PI_PluginFileImporter.h"
#include "PI_PluginMgr.h"

#include <strings.h>

cap_ImportingExtensionList::cap_ImportingExtensionList()
{
    PI_PluginMgr *plugins = PI_PluginMgr::get();
    const int count = plugins ? plugins->countFileImporters() : 0;
    for (int i = 0; i < count; ++i)
    {
        const PI_PluginFileImporter *importer = plugins->getFileImporter(i);
        const char *text = importer ? importer->getExtensionText() : nullptr;
        if (!text || !*text)
            continue;
        Entry entry;
        for (int k = 0; k < importer->countExtensions(); ++k)
        {
            const char *extension = importer->getExtension(k);
            if (!extension || !*extension)
                continue;
            if (!entry.patterns.empty())
                entry.patterns += ", ";
            entry.patterns += std::string("*.") + extension;
            entry.extensions.emplace_back(extension);
        }
        if (entry.extensions.empty())
            continue;
        entry.label = std::string(importer->getLabel() ? importer->getLabel() : "") + " Files (" +
                      entry.patterns + " )";
        entry.importer = importer->getName() ? importer->getName() : "";
        myEntries.push_back(std::move(entry));
    }
}

cap_ImportingExtensionList::~cap_ImportingExtensionList() = default;

const cap_ImportingExtensionList::Entry *
cap_ImportingExtensionList::entryOf(int entry) const
{
    return entry >= 2 && size_t(entry - 2) < myEntries.size() ? &myEntries[size_t(entry - 2)]
                                                              : nullptr;
}

bool
cap_ImportingExtensionList::holds(const Entry &entry, const char *extension)
{
    if (!extension)
        return false;
    for (const std::string &e : entry.extensions)
        if (strcasecmp(e.c_str(), extension) == 0)
            return true;
    return false;
}

int
cap_ImportingExtensionList::getNumExtensions()
{
    return int(myEntries.size()) + 2;
}

const char *
cap_ImportingExtensionList::getLabel(int entry)
{
    if (entry == 0)
        return "All Project Files";
    if (entry == 1)
        return "All Files";
    const Entry *e = entryOf(entry);
    return e ? e->label.c_str() : nullptr;
}

const char *
cap_ImportingExtensionList::getExtensionPatterns(int entry)
{
    const Entry *e = entryOf(entry);
    return e ? e->patterns.c_str() : nullptr;
}

const char *
cap_ImportingExtensionList::getFormatName(int entry)
{
    const Entry *e = entryOf(entry);
    return e ? e->importer.c_str() : nullptr;
}

bool
cap_ImportingExtensionList::accepts(int entry, const char *name, const char *extension)
{
    if (entry == 1)
        return true;
    if (entry == 0)
    {
        // The project files of the program itself, then those an importer
        // reads.
        if (COPUI_VonkExtensionList().accepts(0, name, extension))
            return true;
        for (const Entry &e : myEntries)
            if (holds(e, extension))
                return true;
        return false;
    }
    const Entry *e = entryOf(entry);
    return e && holds(*e, extension);
}
