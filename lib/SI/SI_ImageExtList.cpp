/*
 * Turns the loaded image reader plug-ins into entries of a file type menu and decides which files
 * an entry lets through. The constructor collects the readers once, so plug-ins loaded later do
 * not appear. Entries 0 and 1 are fixed, and entry n from 2 on stands for element n - 2 of both
 * vectors, which is why each lookup checks its range and subtracts 2.
 */
#include "SI_ImageExtList.h"

#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"

#include <cctype>
#include <string>
#include <strings.h>

SI_ImageExtList::SI_ImageExtList()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return;
    for (int i = 0; i < mgr->countImageReaders(); i++)
    {
        PI_PluginImageReader *reader = mgr->getImageReader(i);
        // A skipped reader leaves no gap, so an entry number is not the plug-in manager's own
        // index plus 2.
        if (!reader || !reader->getExtensionText())
            continue;
        std::string patterns;
        for (int e = 0; e < reader->countExtensions(); e++)
        {
            if (e)
                patterns += ", ";
            patterns += "*.";
            patterns += reader->getExtension(e) ? reader->getExtension(e) : "";
        }
        std::string label = std::string(reader->getLabel() ? reader->getLabel() : "") +
                            " Files (" + patterns + " )";
        // Both vectors grow together, which keeps one index valid for both. The reader pointer is
        // borrowed: the list never deletes it.
        myFormats.push_back({UT_CharString(label.c_str()), reader});
        myPatterns.emplace_back(patterns.c_str());
    }
}

SI_ImageExtList::~SI_ImageExtList() = default;

int
SI_ImageExtList::getNumExtensions()
{
    return int(myFormats.size()) + 2;
}

const char *
SI_ImageExtList::getLabel(int entry)
{
    if (entry == 0)
        return "All Image Files";
    if (entry == 1)
        return "All Files";
    if (entry < 2 || entry - 2 >= int(myFormats.size()))
        return nullptr;
    return myFormats[size_t(entry - 2)].label.buffer();
}

const char *
SI_ImageExtList::getExtensionPatterns(int entry)
{
    if (entry < 2 || entry - 2 >= int(myPatterns.size()))
        return nullptr;
    return myPatterns[size_t(entry - 2)].buffer();
}

const char *
SI_ImageExtList::getFormatName(int entry)
{
    if (entry < 2 || entry - 2 >= int(myFormats.size()))
        return nullptr;
    return myFormats[size_t(entry - 2)].reader->getName();
}

bool
SI_ImageExtList::hasExtension(const PI_PluginImageReader *reader, const char *extension)
{
    for (int e = 0; e < reader->countExtensions(); e++)
    {
        const char *known = reader->getExtension(e);
        if (known && strcasecmp(known, extension) == 0)
            return true;
    }
    return false;
}

bool
SI_ImageExtList::accepts(int entry, const char *fileName, const char *extension)
{
    if (entry == 1)
        return true;
    if (entry >= 2)
        return entry - 2 < int(myFormats.size()) && extension &&
               hasExtension(myFormats[size_t(entry - 2)].reader, extension);
    if (entry != 0)
        return false;
    // An extension that no reader knows is refused at once, without trying the digits rule below.
    if (extension)
    {
        for (const Format &f : myFormats)
            if (hasExtension(f.reader, extension))
                return true;
        return false;
    }
    if (!fileName || !*fileName)
        return false;
    // "0001" passes and "img1" does not. The cast matters because isdigit is undefined for
    // negative char values.
    for (const char *c = fileName; *c; c++)
        if (!isdigit(static_cast<unsigned char>(*c)))
            return false;
    return true;
}
