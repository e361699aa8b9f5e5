/*
 * Gives each project notification its code, its token and the class that carries it. The
 * constructors set the code through theTable, saveToString() looks the token up there, and reading
 * from text is reported and refused. Forwarding a notification relies on clone(), which each
 * subclass overrides.
 */
#include "PJ_Notify.h"

#include "MSG_MessageFactory.h"
#include "OS_Printf.h"
#include "PJ_NotifyNode.h"
#include "PJ_NotifyRender.h"
#include "UT_CharString.h"
#include "UT_ClassName.h"

namespace {

// One plain function per class, which the table can hold as a pointer.
template <typename T>
MSG_Message *
make(int code)
{
    return new T(code);
}

// The last column picks the class by what a code has to carry: 0 and 1 take render data, 2 to 4 a
// node address, and 5 to 12 nothing more. UNKNOWN has no row. A new code needs one, or
// saveToString() reports it.
const MSG_SubTypeTable::Entry theSubTypes[] = {
    {"render_progress", PJ_Notify::RENDER_PROGRESS, make<PJ_NotifyRender>},
    {"render_finished", PJ_Notify::RENDER_FINISHED, make<PJ_NotifyRender>},
    {"render_entry_added", PJ_Notify::RENDER_ENTRY_ADDED, make<PJ_NotifyNode>},
    {"render_entry_removed", PJ_Notify::RENDER_ENTRY_REMOVED, make<PJ_NotifyNode>},
    {"render_entry_changed", PJ_Notify::RENDER_ENTRY_CHANGED, make<PJ_NotifyNode>},
    {"selection_changed", PJ_Notify::SELECTION_CHANGED, make<PJ_Notify>},
    {"usertime_changed", PJ_Notify::USERTIME_CHANGED, make<PJ_Notify>},
    {"default_fullsize_changed", PJ_Notify::DEFAULT_FULLSIZE_CHANGED, make<PJ_Notify>},
    {"large_thumbnailsize_changed", PJ_Notify::LARGE_THUMBNAILSIZE_CHANGED, make<PJ_Notify>},
    {"current_sample_changed", PJ_Notify::CURRENT_SAMPLE_CHANGED, make<PJ_Notify>},
    {"sample_range_changed", PJ_Notify::SAMPLE_RANGE_CHANGED, make<PJ_Notify>},
    {"preview_quality_changed", PJ_Notify::PREVIEW_QUALITY_CHANGED, make<PJ_Notify>},
    {"preview_size_changed", PJ_Notify::PREVIEW_SIZE_CHANGED, make<PJ_Notify>},
};

} // namespace

const MSG_SubTypeTable PJ_Notify::theTable("pj_notify", "PJ Notify", PJ_Notify::UNKNOWN,
                                           theSubTypes);

PJ_Notify::PJ_Notify(int code)
{
    setSubType(theTable, code);
}

PJ_Notify::PJ_Notify(const MSG_Address &sender, int code) : MSG_Family(sender)
{
    setSubType(theTable, code);
}

PJ_Notify::~PJ_Notify() = default;

const char *
PJ_Notify::getSubTypeName() const
{
    return theTable.getName(getType());
}

void
PJ_Notify::saveToString(UT_CharString &out) const
{
    // Reported, not fatal: the program goes on without the text.
    if (getType() == UNKNOWN)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                      "Attempting to save uninitialized PJ Notify\n",
                      OSreportPath(__FILE__), __LINE__);
        return;
    }
    // setType() accepts a code without a row, such as 20; it is reported and nothing is appended.
    const char *name = theTable.findName(getType());
    if (!name)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                      "Don't have %d in type table\n",
                      OSreportPath(__FILE__), __LINE__, getType());
        return;
    }
    out.append(name);
}

bool
PJ_Notify::loadFromString(const MSG_WordList &)
{
    OSerrorPrintf("File %s, line %d should not have been reached:\n\t"
                  "%s::loadString should never be called, class must be constructed with "
                  "initialized info...\n",
                  OSreportPath(__FILE__), __LINE__, className(this).c_str());
    return false;
}

PJ_Notify *
PJ_Notify::clone() const
{
    // The copy has exactly this class, so a subclass that did not override this would lose its
    // payload when forwarded.
    return new PJ_Notify(*this);
}
