/*
 * Answers a plug-in's parameter requests from a table that maps each name to a control and the
 * value behind it. addParm fills the table, find serves the lookups by name, and notifyParm goes
 * the other way, from a value to the names bound to it. The table sits in a block held by shared
 * pointer, so clones work on the same entries, while the owner flag alone decides who deletes the
 * values.
 */
#include "IV_DockPluginContext.h"

#include "DC_ParmButton.h"
#include "DC_ParmIconButton.h"
#include "OS_Printf.h"
#include "PI_ParmBase.h"
#include "UI_Feel.h"
#include "UI_Value.h"

#include <string>

namespace {

// The plug-in's value in the kind the control's value holds: a float set
// on a toggle or a menu keeps it an integer.
UT_Value
asHeld(const UT_Value &value, const UI_Value &held)
{
    if (held.getType() == UT_Value::INT && value.getType() == UT_Value::FLOAT)
    {
        // The temporary starts as an integer and is then given the float, so UI_Value's own
        // conversion decides the result rather than a cast here.
        UI_Value rounded(0);
        rounded.setFloat(value.getFloat());
        return rounded.getValue();
    }
    if (held.getType() == UT_Value::FLOAT && value.getType() == UT_Value::INT)
        return UT_Value(float(value.getInt()));
    return value;
}

bool
sameText(const UT_Value &a, const UT_Value &b)
{
    // A null string counts as an empty one, so going from one to the other is no change.
    const char *x = a.getString(), *y = b.getString();
    return std::string(x ? x : "") == std::string(y ? y : "");
}

} // namespace

IV_DockPluginContext::IV_DockPluginContext(IV_State *state)
    : myState(state), myShared(std::make_shared<Shared>()), myOwner(true)
{
}

IV_DockPluginContext::IV_DockPluginContext(IV_State *state,
                                           const std::shared_ptr<Shared> &shared)
    : myState(state), myShared(shared), myOwner(false)
{
}

IV_DockPluginContext::~IV_DockPluginContext()
{
    // A clone leaves the table alone and only gives up its share of the block.
    if (!myOwner)
        return;
    for (auto &entry : myShared->entries)
        delete entry.second.value;
    for (UI_Value *value : myShared->retired)
        delete value;
    // A clone that outlives the strip finds no entries rather than deleted
    // values.
    myShared->entries.clear();
    myShared->retired.clear();
}

const IV_DockPluginContext::Entry *
IV_DockPluginContext::find(const char *name) const
{
    const EntryMap &entries = myShared->entries;
    // A null name is simply not found; building a std::string key from it would be undefined.
    auto it = name ? entries.find(name) : entries.end();
    return it == entries.end() ? nullptr : &it->second;
}

bool
IV_DockPluginContext::setParmValue(const UT_Value &value, const char *name, const UT_Frame &,
                                   bool)
{
    const Entry *entry = find(name);
    if (!entry || !entry->value)
        return false;
    // Converted before the comparison: an integer 2 for a value holding 2.0 becomes 2.0, compares
    // equal and announces nothing.
    const UT_Value wanted = asHeld(value, *entry->value);
    const UT_Value &held = entry->value->getValue();
    const bool same = wanted.getType() == UT_Value::STRING && held.getType() == UT_Value::STRING
                          ? sameText(wanted, held)
                          : wanted == held;
    if (!same)
    {
        entry->value->setValue(wanted);
        // Announced after the value is set, so that whoever is told reads the new one.
        entry->value->changed(nullptr, UI_VALUE_CHANGED);
    }
    return true;
}

bool
IV_DockPluginContext::setBinaryParm(const void *, int64_t, int, const char *)
{
    OSprintf("Toolbar plugins cannot have binary parameters");
    return false;
}

bool
IV_DockPluginContext::getParmValue(UT_Value &value, const char *name, const UT_Frame &)
{
    const Entry *entry = find(name);
    if (!entry || !entry->value)
        return false;
    value = entry->value->getValue();
    return true;
}

bool
IV_DockPluginContext::getBinaryParm(void **, int64_t *, unsigned char *, const char *)
{
    OSprintf("Toolbar plugins cannot have binary parameters\n");
    return false;
}

bool
IV_DockPluginContext::enableParm(bool enable, const char *name)
{
    const Entry *entry = find(name);
    if (!entry || !entry->control)
        return false;
    // The flag is set on a closed control too; only an open one needs the redraw.
    entry->control->setEnabled(enable);
    if (entry->control->isOpen())
        entry->control->refresh(UI_REFRESH_POSTED);
    return true;
}

bool
IV_DockPluginContext::canSetParameter(const char *name, const UT_Frame &)
{
    return find(name) != nullptr;
}

PI_EvalContext *
IV_DockPluginContext::clone() const
{
    return new IV_DockPluginContext(myState, myShared);
}

void
IV_DockPluginContext::addParm(const char *name, UI_Feel *control, UI_Value *value)
{
    if (!name)
        return;
    Entry &entry = myShared->entries[name];
    // The same value given again is not retired, or the destructor would delete it twice, once
    // from the entry and once from the retired list.
    if (entry.value && entry.value != value)
        myShared->retired.push_back(entry.value);
    entry.control = control;
    entry.value = value;
}

void
IV_DockPluginContext::setTime(const UT_Frame &time)
{
    for (auto &entry : myShared->entries)
    {
        // A control that is neither kind of button, or a null one, fails both casts and is
        // skipped.
        if (auto *button = dynamic_cast<DC_ParmButton *>(entry.second.control))
            button->setFrame(time);
        else if (auto *icon = dynamic_cast<DC_ParmIconButton *>(entry.second.control))
            icon->setFrame(time);
    }
}

void
IV_DockPluginContext::notifyParm(PI_ParmBase *listener, const UI_Value *value)
{
    if (!listener || !value)
        return;
    for (auto &entry : myShared->entries)
        if (entry.second.value == value)
            listener->parmChanged(this, entry.first.c_str());
}
