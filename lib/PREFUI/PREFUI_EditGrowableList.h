#ifndef PREFUI_EditGrowableList_h
#define PREFUI_EditGrowableList_h

#include "PREFUI_EditList.h"

class PREF_Template;

// The list of a growable group (a project's "Globals"): besides editing
// texts, rows are added, renamed and removed. The last row is always the
// placeholder "Add new item....": giving it a name or a text turns it into a
// new row and appends a fresh placeholder. New rows hold values of their own
// (in no group) until apply makes them items of the group.
//
// An item the group removes (another editor applying on the same project)
// drops its row, and from the removed rows too, so no row keeps a value the
// group has deleted.
class PREFUI_EditGrowableList : public PREFUI_EditList
{
public:
    explicit PREFUI_EditGrowableList(PREF_Group *group);
    ~PREFUI_EditGrowableList() override;

    // The placeholder's name and help: "Add new item....".
    static const char *const thePlaceholder;

    const char *getName(int row) const override;
    const char *getHelp(int row) const override;
    // 3 (string) without a value.
    int getType(int row) const override;
    // Appends a placeholder row (only with a group).
    bool addItem() override;
    // Moves a row (not the placeholder) to the removed rows and notifies.
    bool removeItem(int row) override;
    void setValueText(int row, const char *text) override;
    void setName(int row, const char *name) override;
    void apply() override;
    // Rebuilds the rows from the group; drops new and removed rows.
    void revert() override;

    int getNumRemoved() const { return int(myRemoved.size()); }

protected:
    void load() override;
    void merge(const char *removedPath) override;
    void groupChanged() override;
    void itemRemoved(const char *path) override;

private:
    // Deletes the values of new rows.
    static void clearRows(RowList &rows);
    // A string value of the group's new-item kind, named and helped by name.
    PREF_Template itemTemplate(const char *name) const;
    // Adds the item under the name unless the group has one; its value.
    PREF_Value *addToGroup(const char *name);
    // Turns the placeholder, when it is the row, into a new row.
    void grewAt(int row);

    RowList myRemoved;
    bool myApplying = false;
};

#endif
