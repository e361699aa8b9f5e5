/*
 * Holds pending edits to a group's items in rows and writes them to the group only in apply. State
 * is split between the shown rows and the removed ones; isNew marks a row that owns its value,
 * while the values of other rows belong to the group. setValueText, setName and removeItem change
 * rows and notify. apply writes both sets back and reloads; revert reloads without writing.
 */
#include "PREFUI_EditGrowableList.h"

#include "PREF_Group.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "PRM_DeclRange.h"

const char *const PREFUI_EditGrowableList::thePlaceholder = "Add new item....";

PREFUI_EditGrowableList::PREFUI_EditGrowableList(PREF_Group *group) : PREFUI_EditList(group)
{
    // Called by its qualified name, because virtual dispatch in the base constructor cannot reach
    // this class's load.
    PREFUI_EditGrowableList::load();
}

PREFUI_EditGrowableList::~PREFUI_EditGrowableList()
{
    clearRows(myRows);
    clearRows(myRemoved);
}

void
PREFUI_EditGrowableList::clearRows(RowList &rows)
{
    // Clearing the list frees only the row records, so the values of new rows have to be deleted
    // first.
    for (Row &row : rows)
        if (row.isNew)
            delete row.value;
    rows.clear();
}

PREF_Template
PREFUI_EditGrowableList::itemTemplate(const char *name) const
{
    return PREF_Template(name, name, PREF_Template::STRING, PRM_DeclDefault(UT_Value("")),
                         PRM_DeclRange(), getGroupKind());
}

void
PREFUI_EditGrowableList::load()
{
    clearRows(myRows);
    // Groups of these two kinds get no rows at all, not even a placeholder.
    if (!getGroup() || getGroupKind() == 5 || getGroupKind() == 6)
        return;
    readRows(myRows, nullptr);
    addItem();
}

void
PREFUI_EditGrowableList::merge(const char *removedPath)
{
    // The rows stay as they are, but none keeps the value being removed.
    auto drop = [removedPath](RowList &rows) {
        for (size_t i = 0; i < rows.size();)
        {
            // The index stays put after an erase, because the next row has moved into its place.
            if (!rows[i].isNew && isAt(rows[i].value, removedPath))
                rows.erase(rows.begin() + long(i));
            else
                ++i;
        }
    };
    drop(myRows);
    drop(myRemoved);
}

void
PREFUI_EditGrowableList::groupChanged()
{
    if (myApplying)
        return;
    clearRows(myRemoved);
    PREFUI_EditList::groupChanged();
}

void
PREFUI_EditGrowableList::itemRemoved(const char *path)
{
    // While applying, the list itself removes items and reloads at the end.
    if (myApplying)
        return;
    PREFUI_EditList::itemRemoved(path);
}

const char *
PREFUI_EditGrowableList::getName(int row) const
{
    if (!inRange(row))
        return nullptr;
    // The last row shows the placeholder's label whatever name is stored in it.
    if (row == getCount() - 1)
        return thePlaceholder;
    const UT_CharString &name = myRows[row].name;
    return name.buffer() ? name.buffer() : "";
}

const char *
PREFUI_EditGrowableList::getHelp(int row) const
{
    return getName(row);
}

int
PREFUI_EditGrowableList::getType(int row) const
{
    PREF_Value *value = getItem(row);
    return value ? value->getTemplate().getType() : PREF_Template::STRING;
}

bool
PREFUI_EditGrowableList::addItem()
{
    if (!getGroup())
        return false;
    Row row;
    row.value = new PREF_Value(itemTemplate(""), nullptr);
    row.isNew = true;
    myRows.push_back(row);
    return true;
}

bool
PREFUI_EditGrowableList::removeItem(int row)
{
    // The placeholder stays: the list always ends in one.
    if (!inRange(row) || row == getCount() - 1)
        return false;
    // The copy takes the value pointer and the isNew flag along, so the duty to delete a new row's
    // value passes to myRemoved.
    myRemoved.push_back(myRows[row]);
    myRows.erase(myRows.begin() + row);
    notify();
    return true;
}

// With 3 rows, a change to row 2 appends row 3 as the new placeholder; a change to row 0 or 1
// appends nothing.
void
PREFUI_EditGrowableList::grewAt(int row)
{
    if (row == getCount() - 1)
        addItem();
}

void
PREFUI_EditGrowableList::setValueText(int row, const char *text)
{
    if (!inRange(row))
        return;
    myRows[row].text = text ? text : "";
    notify();
    grewAt(row);
}

void
PREFUI_EditGrowableList::setName(int row, const char *name)
{
    if (!inRange(row))
        return;
    myRows[row].name = name ? name : "";
    notify();
    grewAt(row);
}

PREF_Value *
PREFUI_EditGrowableList::addToGroup(const char *name)
{
    PREF_Group *group = getGroup();
    // Two rows of one name make one item, not two items the second of
    // which no path could reach.
    if (PREF_Value *found = group->findValue(name))
        return found;
    if (!group->addItem(itemTemplate(name)))
        return nullptr;
    return group->findValue(name);
}

void
PREFUI_EditGrowableList::apply()
{
    PREF_Group *group = getGroup();
    if (!group)
        return;
    // Set before the first change to the group: a removal notice handled now would reach merge,
    // which erases from the rows this loop is walking.
    myApplying = true;
    group->beginBloc();
    for (Row &row : myRows)
    {
        if (row.name.isEmpty())
        {
            // A new row without a name is dropped; an existing one keeps
            // its old name and text.
            if (row.isNew)
            {
                delete row.value;
                row.value = nullptr;
                row.isNew = false;
            }
            continue;
        }
        const char *name = row.name.buffer();
        // An existing row is looked up by the name it was loaded under, since row.name may already
        // hold a new one.
        PREF_Value *found =
            row.isNew ? nullptr : group->findValue(row.storedName.buffer());
        if (found && row.storedName.compare(row.name) == 0)
        {
            found->setString(row.text);
            continue;
        }
        if (found)
        {
            // A rename: the old item goes, a new one takes the name.
            if (!group->removeItem(row.storedName.buffer()))
                continue;
            // The removed item's value is gone with it, so the row must not keep the pointer.
            row.value = nullptr;
            if (PREF_Value *value = addToGroup(name))
                value->setString(row.text);
            continue;
        }
        // New rows come here, and so do existing ones whose stored name is no longer in the group;
        // those are added again.
        if (PREF_Value *value = addToGroup(name))
            value->setString(row.text);
        // The text now lives in the group's own value, so the row's private one is no longer
        // needed.
        if (row.isNew)
            delete row.value;
        row.value = nullptr;
        row.isNew = false;
    }
    for (Row &row : myRemoved)
    {
        if (row.isNew)
            delete row.value;
        else if (group->findValue(row.storedName.buffer()))
            group->removeItem(row.storedName.buffer());
        row.value = nullptr;
        row.isNew = false;
    }
    myRemoved.clear();
    group->endBloc();
    myApplying = false;
    // No row is marked new any more, so the clearing in load deletes nothing a second time.
    load();
    notify();
}

void
PREFUI_EditGrowableList::revert()
{
    clearRows(myRemoved);
    load();
    notify();
}
