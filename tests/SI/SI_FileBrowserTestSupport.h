#ifndef SI_FileBrowserTestSupport_h
#define SI_FileBrowserTestSupport_h

// What the file browser and save/load runner tests share: the dialog
// fixture with the plug-in manager's built-in file manager, the
// file-browser preferences, the timer on the test clock and a temporary
// directory; and an extension list of fixed entries.

#include "SI_DialogTestSupport.h"
#include "SI_FB_ExtensionList.h"
#include "OS_Time.h"

#include <string>
#include <vector>

class UI_Value;
struct CPI_FileManagerInfo;

// A file manager "standin" ("Stand-in") with the built-in one's rules that
// reports a file named "remote.vonk" in any directory, which the local disk
// does not hold.
const CPI_FileManagerInfo &SIstandInFileManager();

class SI_FileBrowserFixture : public SI_DialogFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string &dir() const { return myDir; }
    std::string path(const std::string &name) const { return myDir + "/" + name; }
    void touch(const std::string &relative) const;
    void makeDir(const std::string &relative) const;
    // Sets the text and announces it as a user's edit does, then delivers.
    void type(UI_Value &value, const char *text);
    // Moves the test clock on and delivers the timers that came due.
    void advance(float seconds);

    OS_Time myClock;

private:
    std::string myDir;
};

// Entries of a label and patterns each; a file passes an entry with
// patterns when its extension is one of them, every file passes one
// without.
class SI_TestExtList : public SI_FB_ExtensionList
{
public:
    struct Entry
    {
        const char *label;
        const char *patterns;
    };
    explicit SI_TestExtList(std::vector<Entry> entries) : myEntries(std::move(entries)) {}
    int getNumExtensions() override { return int(myEntries.size()); }
    const char *getLabel(int entry) override;
    const char *getExtensionPatterns(int entry) override;
    const char *getFormatName(int) override { return nullptr; }
    bool accepts(int entry, const char *fileName, const char *extension) override;

private:
    std::vector<Entry> myEntries;
};

#endif
