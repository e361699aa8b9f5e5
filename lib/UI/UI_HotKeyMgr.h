#ifndef UI_HotKeyMgr_h
#define UI_HotKeyMgr_h

#include "PREF_Singleton.h"
#include "UI_HotKey.h"
#include "UT_CharString.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CMD_Command;
class PREF_Group;
class RE_Event;
class UI_Feel;

// Binds key strokes to registered commands from the preference group
// "User Interface/Hot Keys": the "Global" bindings hold in every window,
// those below "Context Sensitive" only in feels that report the context.
// Key presses a feel did not use come here; menus ask for the stroke of a
// command to print beside it.
//
// Stored strokes are modifier letters (S Shift, C Ctrl, A Alt), "-" and a
// key name of the X layer: "SC-g", "-F5", "--".
class UI_HotKeyMgr : public PREF_Singleton<UI_HotKeyMgr>
{
public:
    typedef std::map<UI_HotKey, CMD_Command *> Table;

    static bool start();

    ~UI_HotKeyMgr() override;

    // Rebuilds both tables; while disabled only empties them.
    void prefChanged() override;
    void setEnabled(bool enabled) { myEnabled = enabled; }
    bool isEnabled() const { return myEnabled; }

    // Runs the command bound to a key press (global bindings first, then
    // the feel's contexts innermost first); the command manager's answer,
    // false when nothing is bound.
    bool handleKey(const RE_Event &event, UI_Feel *feel);
    // The command a key press would run for the feel, as handleKey finds
    // it; null when nothing is bound.
    const CMD_Command *findCommand(const RE_Event &event, UI_Feel *feel) const;
    // The readable stroke of the command ("Shift-Ctrl-g"); null when none.
    // The text lasts until the next call of this or formatKeyStroke.
    const char *getHotKeyText(UI_Feel *feel, const CMD_Command *command);
    // A stored stroke made readable; null for none.
    const char *formatKeyStroke(const char *text);
    // False (out unchanged) for text that names no key.
    static bool parseKeyStroke(UI_HotKey &out, const UT_CharString &text);

    const Table &getGlobalTable() const { return myGlobal; }
    // The bindings of a context; null when the context has no table.
    const Table *getContextTable(const char *context) const;

private:
    explicit UI_HotKeyMgr(const PREF_Template &groupTemplate);

    void addCommandTemplate(PREF_Group *group, const CMD_Command *command);
    void readBindings(PREF_Group *group, PREF_Group *root, Table &table);
    // A stroke bound a second time in one table: one warning naming the
    // key, both commands and the files; the later binding stays.
    void warnTwice(const UI_HotKey &key, const CMD_Command *earlier, const CMD_Command *later,
                   const std::string &earlierFile, const std::string &laterFile);
    const char *strokeText(const UI_HotKey &key);
    // The tables of the feel's hot-key contexts that have one, innermost
    // first: the order in which a stroke is looked up.
    std::vector<const Table *> contextTables(UI_Feel *feel) const;

    Table myGlobal;
    std::map<std::string, Table> myContexts;
    UT_CharString myText;
    bool myEnabled = false;
    // While the tables are read: the "Context Sensitive" group, against
    // which nested groups are told apart from contexts of their own.
    PREF_Group *myContextRoot = nullptr;
    // While a table is read: the file each stroke's binding came from.
    std::map<UI_HotKey, std::string> mySources;
    // The warnings given, each once however often the tables are read.
    std::set<std::string> myWarned;
};

#endif
