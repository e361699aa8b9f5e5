/*
 * Reads a group's extra parameters into plain entries and posts the actions that turn one such
 * list into another. Entries for existing parameters are matched by parameter id, so a new name or
 * declaration does not make them different parameters. While posting, a working copy of the
 * current list follows each deletion, creation and move, which keeps the positions in later
 * actions right.
 */
#include "EPLE_Changes.h"

#include "COPUI_Request.h"
#include "OP_Action.h"
#include "OP_ActionBloc.h"
#include "OP_ActionCreateSpare.h"
#include "OP_ActionImport.h"
#include "OP_ActionModifySpare.h"
#include "OP_ActionMoveItem.h"
#include "OP_ActionParm.h"
#include "OP_ActionRenameExtra.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "PRM_Base.h"
#include "PRM_ExtraParms.h"
#include "OP_ParmGroup.h"

#include <algorithm>

// The first test that applies to both sides decides. Two existing entries compare by id alone, so
// a renamed parameter still matches itself while moves are worked out; its name is dealt with
// afterwards.
bool
EPLE_Changes::Entry::operator==(const Entry &other) const
{
    if (existing && other.existing)
        return parm == other.parm;
    if (decl && other.decl)
        return *decl == *other.decl && name == other.name;
    if (hasSource && other.hasSource)
        return source == other.source && sourceParm == other.sourceParm;
    return false;
}

std::vector<EPLE_Changes::Entry>
EPLE_Changes::currentOf(OP_Node *group)
{
    std::vector<Entry> out;
    OP_ParmGroup *parms = group ? group->getParmGroup() : nullptr;
    PRM_ExtraParms *extra = parms ? parms->getExtraParms() : nullptr;
    if (!extra)
        return out;
    for (unsigned i = 0; i < extra->getNumEntries(); ++i)
    {
        PRM_ExtraParms::Entry *entry = extra->getEntry(i);
        if (!entry || !entry->getParm())
            continue;
        Entry e;
        e.name = entry->getName().buffer() ? entry->getName().buffer() : "";
        e.existing = true;
        e.spare = entry->isSpare();
        e.parm = entry->getParm()->getId();
        // The declaration is copied into the entry, so editing the entry does not alter the
        // group's own. Entries that are not spares keep a null declaration.
        if (auto *spare = dynamic_cast<PRM_ExtraParms::SpareEntry *>(entry))
            e.decl = std::make_shared<PRM_Decl>(spare->getDecl());
        out.push_back(e);
    }
    return out;
}

// Takes the current list by value because it is edited along the way. For current a, b, c and
// wanted c, a and a new d, b is deleted, d is appended to give a, c, d, and one move from 1 to 0
// gives c, a, d.
void
EPLE_Changes::post(COPUI_Request &request, const MSG_Address &sender, const MSG_Address &target,
                   std::vector<Entry> current, const std::vector<Entry> &wanted)
{
    // The label is the one this editor's bloc has always carried.
    request.post(new OP_ActionBloc(sender, OP_ACTION_BEGIN_BLOC, OP_BlocType::PARM,
                                   "group input/output edit"),
                 target);
    // Deletions: existing parameters no wanted entry stands for.
    const std::vector<Entry> before = current;
    for (size_t i = 0; i < current.size();)
    {
        const Entry &have = current[i];
        const bool kept = std::any_of(wanted.begin(), wanted.end(), [&](const Entry &w) {
            return w.existing && w.parm == have.parm;
        });
        if (kept)
        {
            ++i;
            continue;
        }
        request.post(new OP_ActionParm(sender,
                                       have.spare ? OP_ACTION_DELETE_SPARE_PARM
                                                  : OP_ACTION_UNIMPORT_PARM,
                                       have.parm),
                     target);
        // This ends the life of the reference taken above, so the action has to be built first.
        // The index stays, as the next entry moves into it.
        current.erase(current.begin() + long(i));
    }
    // Creations, appended.
    for (const Entry &want : wanted)
    {
        if (want.existing)
            continue;
        if (want.decl)
            request.post(new OP_ActionCreateSpare(sender, OP_ACTION_CREATE_SPARE_PARM, *want.decl,
                                                  want.name.c_str()),
                         target);
        else if (want.hasSource)
            request.post(new OP_ActionImport(sender, OP_ACTION_IMPORT_PARM, want.sourceParm,
                                             want.source, want.name.c_str()),
                         target);
        else
            continue;
        // Reached only if a creation was posted; an entry with neither declaration nor source is
        // passed over and takes no position in the copy.
        current.push_back(want);
    }
    // Moves: the first later equal entry comes to each position.
    for (size_t i = 0; i < wanted.size() && i < current.size(); ++i)
    {
        if (current[i] == wanted[i])
            continue;
        size_t j = i + 1;
        while (j < current.size() && current[j] != wanted[i])
            ++j;
        if (j >= current.size())
            continue;
        request.post(new OP_ActionMoveItem(sender, OP_ACTION_MOVE_EXTRA_PARM, int(j), int(i)),
                     target);
        const Entry moved = current[j];
        current.erase(current.begin() + long(j));
        current.insert(current.begin() + long(i), moved);
    }
    // Renames of existing parameters.
    for (size_t i = 0; i < wanted.size() && i < current.size(); ++i)
    {
        if (!wanted[i].existing || wanted[i].name == current[i].name)
            continue;
        request.post(new OP_ActionRenameExtra(sender, OP_ACTION_RENAME_EXTRA_PARM,
                                              wanted[i].parm, wanted[i].name.c_str()),
                     target);
        current[i].name = wanted[i].name;
    }
    // Modifications of existing spares whose declaration changed.
    for (const Entry &want : wanted)
    {
        if (!want.existing || !want.decl)
            continue;
        // Found by id, because positions in the starting list no longer match the wanted ones.
        auto have = std::find_if(before.begin(), before.end(),
                                 [&](const Entry &e) { return e.existing && e.parm == want.parm; });
        // Compares the declarations' contents, not the pointers: an equal copy posts nothing.
        if (have != before.end() && have->decl && !(*have->decl == *want.decl))
            request.post(new OP_ActionModifySpare(sender, OP_ACTION_MODIFY_SPARE_PARM, want.parm,
                                                  *want.decl),
                         target);
    }
    request.post(new OP_ActionBloc(sender, OP_ACTION_END_BLOC, OP_BlocType::PARM, nullptr), target);
}
