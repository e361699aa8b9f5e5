#ifndef COPUI_CustomGroups_h
#define COPUI_CustomGroups_h

#include "UT_CharString.h"

#include <vector>

class CMD_Command;

// The catalogue of custom groups: every ".custom" file of the custom group
// search path, by name, each with a registered command (context "Custom
// Groups", item "Worksheet") that merges the file into the current project.
// The files themselves are never read here.
class COPUI_CustomGroups
{
public:
    static bool start();
    static void stop();
    // Null before start and after stop.
    static COPUI_CustomGroups *get();

    virtual ~COPUI_CustomGroups();

    // Brings the entries up to date with the files on disk: entries whose
    // file is gone lose their command, new files get one.
    void scan();
    // By name, case-insensitively.
    void sort();

    int getNumEntries() const { return int(myEntries.size()); }
    // Null at or beyond the end.
    const char *getEntryName(int index) const;
    const char *getEntryPath(int index) const;
    CMD_Command *getEntryCommand(int index) const;

    static const char *getContext() { return "Custom Groups"; }

private:
    struct Entry
    {
        UT_CharString name;
        UT_CharString path;
        CMD_Command *command;
    };

    COPUI_CustomGroups() = default;
    static void unregister(const Entry &entry);

    std::vector<Entry> myEntries;
};

#endif
