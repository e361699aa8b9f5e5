#ifndef UT_PopupHelpMgr_h
#define UT_PopupHelpMgr_h

#include "UT_PopupHelpEntry.h"

#include <cstring>
#include <set>
#include <vector>

// The program's one table of pop-up help, by key. Editors register static
// tables, which are indexed by pointer and must outlive the manager;
// plug-ins add single entries, whose texts are copied. The first entry
// registered under a key is the one that is found.
class UT_PopupHelpMgr
{
public:
    static bool start();
    static void stop();
    static UT_PopupHelpMgr *get();

    UT_PopupHelpMgr() = default;
    virtual ~UT_PopupHelpMgr();
    UT_PopupHelpMgr(const UT_PopupHelpMgr &) = delete;
    UT_PopupHelpMgr &operator=(const UT_PopupHelpMgr &) = delete;

    // A new entry holding copies of the texts; indexed unless the key is
    // already known. Null for a null key.
    const UT_PopupHelpEntry *addHelp(const char *key, const char *document,
                                     const char *text);
    // Indexes every entry up to the one with a null key, in table order.
    void addHelpTable(const UT_PopupHelpEntry *table);

    const UT_PopupHelpEntry *find(const char *key) const;
    const char *getPopupText(const char *key) const;
    const char *getHelpDocument(const char *key) const;

private:
    struct KeyLess
    {
        bool operator()(const UT_PopupHelpEntry *a, const UT_PopupHelpEntry *b) const
        { return std::strcmp(a->key, b->key) < 0; }
    };

    std::set<const UT_PopupHelpEntry *, KeyLess> myIndex;
    std::vector<UT_PopupHelpEntry *> myEntries;
    std::vector<char *> myTexts;
};

#endif
