/*
 * Keeps one manager behind a file-level pointer and answers key lookups from a sorted set of entry
 * pointers. Before start() and after stop(), get() returns null.
 */
#include "UT_PopupHelpMgr.h"

#include "UT_String.h"

namespace {
UT_PopupHelpMgr *theMgr = nullptr;
}

bool
UT_PopupHelpMgr::start()
{
    if (!theMgr)
        theMgr = new UT_PopupHelpMgr;
    return theMgr != nullptr;
}

void
UT_PopupHelpMgr::stop()
{
    delete theMgr;
    // Resetting the pointer lets a later start() build a new manager.
    theMgr = nullptr;
}

UT_PopupHelpMgr *
UT_PopupHelpMgr::get()
{
    return theMgr;
}

UT_PopupHelpMgr::~UT_PopupHelpMgr()
{
    // The index goes first because it points into the entries freed next; table rows are only
    // forgotten, not deleted.
    myIndex.clear();
    for (UT_PopupHelpEntry *entry : myEntries)
        delete entry;
    for (char *text : myTexts)
        delete[] text;
}

const UT_PopupHelpEntry *
UT_PopupHelpMgr::addHelp(const char *key, const char *document, const char *text)
{
    if (!key)
        return nullptr;
    UT_PopupHelpEntry *entry = new UT_PopupHelpEntry;
    entry->key = UTstrdup(key);
    entry->document = UTstrdup(document);
    entry->text = UTstrdup(text);
    myEntries.push_back(entry);
    for (const char *copy : {entry->key, entry->document, entry->text})
        if (copy)
            myTexts.push_back(const_cast<char *>(copy));
    // A duplicate key leaves the set unchanged, so the returned entry is owned here but find()
    // keeps giving the earlier one.
    myIndex.insert(entry);
    return entry;
}

void
UT_PopupHelpMgr::addHelpTable(const UT_PopupHelpEntry *table)
{
    for (; table && table->key; ++table)
        myIndex.insert(table);
}

const UT_PopupHelpEntry *
UT_PopupHelpMgr::find(const char *key) const
{
    if (!key)
        return nullptr;
    // KeyLess reads only the key, so the other fields can stay null.
    UT_PopupHelpEntry probe = {key, nullptr, nullptr};
    auto it = myIndex.find(&probe);
    return it == myIndex.end() ? nullptr : *it;
}

const char *
UT_PopupHelpMgr::getPopupText(const char *key) const
{
    const UT_PopupHelpEntry *entry = find(key);
    return entry ? entry->text : nullptr;
}

const char *
UT_PopupHelpMgr::getHelpDocument(const char *key) const
{
    const UT_PopupHelpEntry *entry = find(key);
    return entry ? entry->document : nullptr;
}
