/*
 * Builds a file type list from the curve plug-ins and answers the chooser's questions about it by
 * entry number. The constructor does all the plug-in scanning; later calls only read the stored
 * entries. When loading, two built-in entries shift the plug-in entries by two, and entryAt undoes
 * that shift for the other methods.
 */
#include "CE_CurveBrowserExtList.h"

#include "PI_PluginCurveIO.h"
#include "PI_PluginMgr.h"

CE_CurveBrowserExtList::CE_CurveBrowserExtList(int mode) : myMode(mode)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    const int n = mgr ? mgr->countCurveIO() : 0;
    for (int i = 0; i < n; ++i)
    {
        PI_PluginCurveIO *plugin = mgr->getCurveIO(i);
        if (!plugin)
            continue;
        const CPI_CurveIOInfo &info = plugin->getInfo();
        // Both the open and the transfer function must be present for the chosen direction; a
        // plug-in with just one of them is left out.
        const bool usable = myMode == LOAD ? info.openImport && info.importCurve
                                           : info.openExport && info.exportCurve;
        if (!usable)
            continue;
        Entry entry;
        entry.plugin = plugin;
        UT_CharString patterns;
        for (int e = 0; e < plugin->countExtensions(); ++e)
        {
            if (e > 0)
                patterns.append(", ");
            patterns.append("*.");
            patterns.append(plugin->getExtension(e));
        }
        entry.patterns = patterns;
        // The label falls back to the plug-in's name, then to empty text. With label "Abc" and
        // extensions "a" and "b" the entry reads "Abc Files(*.a, *.b )".
        entry.label = info.label ? info.label : (info.name ? info.name : "");
        entry.label.append(" Files(");
        entry.label.append(patterns);
        entry.label.append(" )");
        myEntries.push_back(entry);
    }
}

CE_CurveBrowserExtList::~CE_CurveBrowserExtList() = default;

const CE_CurveBrowserExtList::Entry *
CE_CurveBrowserExtList::entryAt(int entry) const
{
    // In load mode entry 2 is the first plug-in, index 0; entries 0 and 1 become negative and give
    // null.
    const int index = myMode == LOAD ? entry - 2 : entry;
    if (index < 0 || index >= int(myEntries.size()))
        return nullptr;
    return &myEntries[size_t(index)];
}

int
CE_CurveBrowserExtList::getNumExtensions()
{
    return int(myEntries.size()) + (myMode == LOAD ? 2 : 0);
}

const char *
CE_CurveBrowserExtList::getLabel(int entry)
{
    if (myMode == LOAD && entry == 0)
        return "All Curve Files";
    if (myMode == LOAD && entry == 1)
        return "All Files";
    const Entry *e = entryAt(entry);
    return e ? e->label.buffer() : nullptr;
}

const char *
CE_CurveBrowserExtList::getExtensionPatterns(int entry)
{
    const Entry *e = entryAt(entry);
    return e ? e->patterns.buffer() : nullptr;
}

const char *
CE_CurveBrowserExtList::getFormatName(int entry)
{
    const Entry *e = entryAt(entry);
    return e && e->plugin ? e->plugin->getInfo().name : nullptr;
}

bool
CE_CurveBrowserExtList::accepts(int entry, const char *, const char *extension)
{
    // Tested before the extension, so that "All Files" also takes names that have none.
    if (myMode == LOAD && entry == 1)
        return true;
    if (!extension)
        return false;
    if (myMode == LOAD && entry == 0)
    {
        for (const Entry &e : myEntries)
            if (e.plugin->matchesExtension(extension))
                return true;
        return false;
    }
    const Entry *e = entryAt(entry);
    return e && e->plugin->matchesExtension(extension);
}
