#ifndef PREF_Manager_h
#define PREF_Manager_h

#include "MSG_NamedInterface.h"
#include "PREF_Base.h"

#include <vector>

class PREF_Notify;
template <class Owner>
class MSG_Handlers;

class MSG_Message;
class OS_Stream;
class PREF_Group;
class PREF_Template;
class PREF_Value;
class UT_CharString;

// The owner of the roots of the preference tree, reached through get, and
// the entry point through which modules find and create groups and values
// by full path ("User Interface/Timeline/Frame Horizontal Size": the first
// component names a root), and write a group in the preference file form.
// Its message interface is named "prefmgr"; names below it address groups.
class PREF_Manager
{
public:
    // Installs createItem as the creation function of the tree, registers
    // "pref_action" and "pref_notify" and makes the manager.
    static bool start();
    static void stop();
    static PREF_Manager *get();

    // The creation function: a value for type codes 0 to 7, a group for 8,
    // nothing otherwise.
    static PREF_Base *createItem(const PREF_Template &tmpl, PREF_Group *parent);

    ~PREF_Manager();

    PREF_Manager(const PREF_Manager &) = delete;
    PREF_Manager &operator=(const PREF_Manager &) = delete;

    // The root group of the declaration's name when there is one (added
    // false), else a new root item (added true), or null when none could be
    // made. The manager listens to every root group it adds.
    PREF_Base *addRootGroup(const PREF_Template &tmpl, bool *added = nullptr);
    // Removes and deletes the root group of that name; false when the name
    // names no root group.
    bool removeRootGroup(const char *name);

    PREF_Group *findGroup(const char *path) const;
    PREF_Value *findValue(const char *path) const;
    PREF_Group *createGroup(const char *path);
    PREF_Value *createValue(const char *path);

    // Writes the group at the path in the preference file form; false when
    // there is no such group or the stream failed.
    bool saveGroup(const char *path, bool onlyUserSet, bool relative, int indent,
                   OS_Stream &stream) const;
    // Writes a whole preference file: the file header with the title (none
    // when title is null), then the group as saveGroup writes it. The text
    // goes into a new file beside the target, which replaces the target
    // only when everything was written; on failure the target is untouched.
    bool saveGroupToFile(const char *file, const char *path, bool onlyUserSet,
                         bool relative, const char *title) const;

    void revertAll();

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }

    // The interface's owner operations. Messages change nothing but an
    // "itemremoved" of a root, which the manager forgets; there is never a
    // reply. Sub-names resolve to groups; no sub-name to the manager.
    MSG_Message *handleMessage(MSG_Message *msg);
    bool getName(UT_CharString &out) const;
    bool findChild(const MSG_WordList &path, MSG_Address &out);

private:
    PREF_Manager();

    MSG_NamedInterface<PREF_Manager> myInterface;
    std::vector<PREF_Base *> myRoots;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<PREF_Manager> theHandlers;
    // A root group that announces its removal leaves the list.
    void onItemRemoved(const PREF_Notify &note);
};

#endif
