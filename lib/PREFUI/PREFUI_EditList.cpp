/*
 * Holds pending texts for the values of one preference group and moves them both ways: readRows
 * builds the rows from the group, setValueText changes only a row, and apply writes the rows back.
 * Two messages of the group keep the rows current. A group change reloads and so drops the pending
 * texts, while a removed item goes through merge, which keeps them for the rows that stay. Once
 * detach has cleared myGroup, load gives no rows and apply and revert return at once.
 */
#include "PREFUI_EditList.h"

#include "MSG_Handlers.h"
#include "PREFUI_Notify.h"
#include "PREF_Group.h"
#include "PREF_Notify.h"
#include "PREF_Value.h"

#include <cstring>

const MSG_Handlers<PREFUI_EditList> PREFUI_EditList::theHandlers = {
    MSG_Handlers<PREFUI_EditList>::on<&PREFUI_EditList::onGroupChange>(
        PREF_Notify::getTable(), PREF_Notify::GROUP_CHANGE),
    MSG_Handlers<PREFUI_EditList>::on<&PREFUI_EditList::onItemRemoved>(
        PREF_Notify::getTable(), PREF_Notify::ITEM_REMOVED),
};

PREFUI_EditList::PREFUI_EditList(PREF_Group *group) : myGroup(group), myInterface(this)
{
    if (myGroup)
    {
        myGroup->addListener(getAddress());
        // onGroupChange and onItemRemoved recognise this group by its path, so the path is kept
        // here and stays set after detach.
        myGroup->getPath(myGroupPath);
    }
    // The growable list loads its own rows in its constructor.
    PREFUI_EditList::load();
}

PREFUI_EditList::~PREFUI_EditList()
{
    myInterface.clearOwner();
    if (myGroup)
        myGroup->removeListener(getAddress());
}

void
PREFUI_EditList::detach()
{
    if (myGroup)
        myGroup->removeListener(getAddress());
    myGroup = nullptr;
}

int
PREFUI_EditList::getGroupKind() const
{
    return myGroup ? myGroup->getTemplate().getFlags() : 8;
}

bool
PREFUI_EditList::isAt(const PREF_Value *value, const char *path)
{
    if (!value || !path)
        return false;
    UT_CharString mine;
    value->getPath(mine);
    size_t n = std::strlen(path);
    const char *m = mine.buffer() ? mine.buffer() : "";
    // The character after the prefix decides: the path /a/b matches /a/b and /a/b/c but not /a/bc,
    // because m[4] is then the letter c. Reading m[n] stays inside the text, since strncmp gave 0
    // for n characters that hold no terminator.
    return std::strncmp(m, path, n) == 0 && (m[n] == '\0' || m[n] == '/');
}

void
PREFUI_EditList::readRows(RowList &out, const char *skipPath) const
{
    out.clear();
    if (!myGroup || getGroupKind() == 5 || getGroupKind() == 6)
        return;
    for (auto it = myGroup->childBegin(); it != myGroup->childEnd(); ++it)
    {
        auto *value = dynamic_cast<PREF_Value *>(*it);
        if (!value || isAt(value, skipPath))
            continue;
        Row row;
        // A value whose text cannot be read gets no row.
        if (!value->getString(row.text))
            continue;
        row.value = value;
        row.name = value->getName();
        row.storedName = row.name;
        out.push_back(row);
    }
}

void
PREFUI_EditList::load()
{
    readRows(myRows, nullptr);
}

void
PREFUI_EditList::merge(const char *removedPath)
{
    RowList rows;
    readRows(rows, removedPath);
    // Rows are matched by value pointer, not by index, as a removed row shifts those after it. A
    // value that had no row before keeps the text just read from the group.
    for (Row &row : rows)
        for (const Row &old : myRows)
            if (old.value == row.value)
                row.text = old.text;
    myRows.swap(rows);
}

int
PREFUI_EditList::getCount() const
{
    return int(myRows.size());
}

PREF_Value *
PREFUI_EditList::getItem(int row) const
{
    return inRange(row) ? myRows[row].value : nullptr;
}

const char *
PREFUI_EditList::getName(int row) const
{
    PREF_Value *value = getItem(row);
    return value ? value->getName() : nullptr;
}

const char *
PREFUI_EditList::getHelp(int row) const
{
    PREF_Value *value = getItem(row);
    if (!value)
        return nullptr;
    const char *help = value->getTemplate().getLabel();
    return help ? help : "";
}

int
PREFUI_EditList::getType(int row) const
{
    PREF_Value *value = getItem(row);
    return value ? value->getTemplate().getType() : 9;
}

int
PREFUI_EditList::getKind(int row) const
{
    PREF_Value *value = getItem(row);
    return value ? value->getTemplate().getFlags() : 8;
}

bool
PREFUI_EditList::addItem()
{
    return false;
}

bool
PREFUI_EditList::removeItem(int)
{
    return false;
}

const char *
PREFUI_EditList::getValueText(int row) const
{
    if (!inRange(row))
        return nullptr;
    const UT_CharString &text = myRows[row].text;
    return text.buffer() ? text.buffer() : "";
}

void
PREFUI_EditList::setValueText(int row, const char *text)
{
    if (!inRange(row))
        return;
    // Listeners are told even when the text is the same as before; the group is untouched until
    // apply.
    myRows[row].text = text ? text : "";
    notify();
}

void
PREFUI_EditList::setName(int, const char *)
{
}

void
PREFUI_EditList::apply()
{
    if (!myGroup)
        return;
    // Inside the bloc no listener hears of a change, so the rows stay as
    // they are while they are written; the bloc's end posts one
    // "groupchange" when anything changed, which reloads the rows.
    myGroup->beginBloc();
    for (Row &row : myRows)
        if (row.value)
            row.value->setString(row.text);
    myGroup->endBloc();
}

void
PREFUI_EditList::revert()
{
    if (!myGroup)
        return;
    myGroup->beginBloc();
    for (Row &row : myRows)
    {
        // Cleared first, so a row without a value ends up with an empty text. The set of rows
        // itself is not read again here.
        row.text.clear();
        if (row.value)
            row.value->getString(row.text);
    }
    myGroup->endBloc();
    notify();
}

void
PREFUI_EditList::notify()
{
    myInterface.postToListeners(new PREFUI_Notify(getAddress(), PREFUI_Notify::CURVALUE_CHANGED));
}

void
PREFUI_EditList::groupChanged()
{
    load();
    notify();
}

void
PREFUI_EditList::itemRemoved(const char *path)
{
    merge(path);
    notify();
}

MSG_Message *
PREFUI_EditList::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [] { return static_cast<MSG_Message *>(nullptr); });
}

void
PREFUI_EditList::onGroupChange(const PREF_Notify &note)
{
    if (myGroup && myGroupPath.compare(note.getPath()) == 0)
        groupChanged();
}

void
PREFUI_EditList::onItemRemoved(const PREF_Notify &note)
{
    if (!myGroup)
        return;
    if (myGroupPath.compare(note.getPath()) == 0)
    {
        // The group itself is going away.
        detach();
        // With no group left, readRows only clears, so this empties the rows.
        load();
        notify();
        return;
    }
    itemRemoved(note.getPath());
}
