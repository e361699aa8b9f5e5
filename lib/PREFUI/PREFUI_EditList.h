#ifndef PREFUI_EditList_h
#define PREFUI_EditList_h

#include "MSG_OwnedInterface.h"
#include "UT_CharString.h"

#include <vector>

class MSG_Message;
template <class Owner>
class MSG_Handlers;
class PREF_Group;
class PREF_Notify;
class PREF_Value;

// The working copy of one preference group in the preference editor: a row
// per value of the group, each with a pending text that the editor's widgets
// change. The group is written only by apply (inside one change bloc) and
// the pending texts are dropped by revert. A fixed list edits the texts of
// the values the group has; PREFUI_EditGrowableList also adds, renames and
// removes values.
//
// The list listens to its group: a "groupchange" of the group reloads the
// rows, an "itemremoved" of one of its values drops that row (the value is
// about to be deleted), and an "itemremoved" of the group itself leaves the
// list without a group and without rows. No row keeps a value the group has
// deleted. Every change of a pending text, a name or the rows posts a
// PREFUI_Notify "curvalue_changed" to the list's listeners.
class PREFUI_EditList
{
public:
    explicit PREFUI_EditList(PREF_Group *group);
    virtual ~PREFUI_EditList();

    PREFUI_EditList(const PREFUI_EditList &) = delete;
    PREFUI_EditList &operator=(const PREFUI_EditList &) = delete;

    virtual int getCount() const;
    // The row's value; null outside the rows.
    virtual PREF_Value *getItem(int row) const;
    // The value's name and help text; null without a value.
    virtual const char *getName(int row) const;
    virtual const char *getHelp(int row) const;
    // The value's type code (PREF_Template::Type); 9 without a value.
    virtual int getType(int row) const;
    // The value's editor code; 8 (plain) without a value.
    virtual int getKind(int row) const;
    // A fixed list neither adds nor removes rows: false.
    virtual bool addItem();
    virtual bool removeItem(int row);
    // The pending text; null outside the rows.
    virtual const char *getValueText(int row) const;
    // Sets the pending text and notifies; nothing outside the rows.
    virtual void setValueText(int row, const char *text);
    // A fixed list keeps its names.
    virtual void setName(int row, const char *name);
    // Writes every pending text into its value inside one bloc on the group.
    virtual void apply();
    // Reads every pending text again from its value.
    virtual void revert();

    MSG_Message *handleMessage(MSG_Message *msg);

    void addListener(const MSG_Address &address) { myInterface.addListener(address); }
    void removeListener(const MSG_Address &address) { myInterface.removeListener(address); }
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }

    PREF_Group *getGroup() const { return myGroup; }
    const char *getGroupPath() const { return myGroupPath.buffer() ? myGroupPath.buffer() : ""; }
    // The group's editor code; 8 without a group.
    int getGroupKind() const;

protected:
    struct Row
    {
        PREF_Value *value = nullptr;
        // The row's name (growable lists) and its name in the group when
        // the row was loaded (empty for a new row).
        UT_CharString name;
        UT_CharString storedName;
        UT_CharString text;
        // The value is the list's own, not yet in any group.
        bool isNew = false;
    };
    typedef std::vector<Row> RowList;

    bool inRange(int row) const { return row >= 0 && row < int(myRows.size()); }
    // Posts "curvalue_changed" to the listeners.
    void notify();
    // Stops listening and forgets the group.
    void detach();
    // The rows of the group's values whose text reads, in child order;
    // none for a group of editor code 5 or 6. Skips the value at skipPath.
    void readRows(RowList &out, const char *skipPath) const;
    // True when the value is the item at path (or below it).
    static bool isAt(const PREF_Value *value, const char *path);

    virtual void load();
    // Reloads, keeping the pending texts of the rows that stay; the value
    // at removedPath (being removed) gets no row.
    virtual void merge(const char *removedPath);
    virtual void groupChanged();
    // An item of the group (not the group itself) is being removed.
    virtual void itemRemoved(const char *path);

    RowList myRows;

private:
    void onGroupChange(const PREF_Notify &note);
    void onItemRemoved(const PREF_Notify &note);
    static const MSG_Handlers<PREFUI_EditList> theHandlers;

    PREF_Group *myGroup;
    UT_CharString myGroupPath;
    MSG_OwnedInterface<PREFUI_EditList> myInterface;
};

#endif
