/*
 * Declares the morph's parameters and keeps its two lists consistent while they are edited.
 * Connections refer to splines by name, so deleting or renaming a spline has to be carried through
 * to the connections, and their labels are then derived from the references again. The message
 * handlers do this inside one undo scope each, so an edit and what follows from it are undone
 * together. The connections' flags and labels are worked out from the references, never the other
 * way round.
 */
#include "COP_Morph.h"

#include "COP_MorphPrivate.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "MSG_Handlers.h"
#include "MSG_UndoScope.h"
#include "OP_Error.h"
#include "OP_Action.h"
#include "OP_ActionParmOneItem.h"
#include "OP_ActionParmRename.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"
#include "PRM_Parm.h"
#include "UT_FrameRange.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <cstdio>
#include <cstring>

namespace {

// Holds only the entry that ends the table, so there are no help texts.
const UT_PopupHelpEntry theHelp[] = {
    {nullptr, nullptr, nullptr},
};

// 0 at and before the first frame of the node's range, rising linearly to
// 1 at its end, 1 after.
UT_Value
rampDefault(const char *project)
{
    // Without a frame range both keys fall on frame 1.
    float start = 1.0f, end = 1.0f;
    COP_ParmStd *std = COP_ParmStd::get();
    if (const UT_FrameRange *range = std ? std->getFrameRange(project) : nullptr)
    {
        start = float(range->getStart());
        end = float(range->getLast());
    }
    char text[160];
    // Builds the text of an animated value. For frames 1 to 100 it reads "float" "constant" {{1}
    // {0}} "linear" {{100} {1}} "constant": the value 0 at frame 1, 1 at frame 100, linear between
    // and constant outside.
    std::snprintf(text, sizeof(text),
                  "\"float\" \"constant\" {{%g} {0}} \"linear\" {{%g} {1}} \"constant\"",
                  double(start), double(end));
    return UT_Value(text);
}

// Hands over the function and not a finished value, because the ramp depends on the project's
// frame range.
PRM_DeclDefault
ramp()
{
    return PRM_DeclDefault(&rampDefault, 1);
}

PRM_DeclRange
unitRange()
{
    return PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true);
}

// The parameters that each entry of the spline list carries. readSpline() finds them by these
// names.
PRM_DeclList *
splineMembers()
{
    auto *members = new PRM_DeclList;
    members->append(
        PRM_Decl(PRM_TYPE_SHAPE, PRM_FLAG_ANIMATE, PRM_Name("spline", "Spline"), PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("spline_type", "Spline Type"),
                             PRM_DeclDefault(0),
                             new PRM_NameList({{"source", "Source"},
                                               {"target", "Target"},
                                               {"boundary", "Boundary"}}),
                             PRM_UI_MENU));
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("spline_closed", "Spline Closed"),
                             *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    // The menu positions are the stored values: readSpline() takes 1, the second item, as the
    // negative direction.
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("spline_direction", "Spline Direction"),
                             PRM_DeclDefault(0),
                             new PRM_NameList({{"pos", "Positive"}, {"neg", "Negative"}}),
                             PRM_UI_MENU));
    return members;
}

// The parameters that each entry of the connection list carries. sampleConnections() reads them by
// name, so a name changed here makes every connection fail there.
PRM_DeclList *
connectionMembers()
{
    auto *members = new PRM_DeclList;
    // Each point pairs a position on the source spline with one on the target spline; they are not
    // image coordinates.
    members->append(PRM_Decl(PRM_TYPE_SHAPE, PRM_FLAG_ANIMATE,
                             PRM_Name("connection_points", "Connection Points"), PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("distortion", "Distortion"),
                             ramp(), unitRange(), PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("dissolve", "Dissolve"),
                             ramp(), unitRange(), PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("connection_subsamples", "Samples"),
                             PRM_DeclDefault(50),
                             PRM_DeclRange(UT_Value(0), UT_Value(500), true, false),
                             PRM_UI_BY_TYPE));
    // The two references are plain text naming splines. Nothing ties them to the spline list
    // except the handlers below.
    members->addGroup(PRM_TYPE_STRING, 0, 0, PRM_Name("connection_spline_references", "Spline References"),
                      PRM_NameList({{"source", ""}, {"destination", ""}}), PRM_DeclDefault(""),
                      PRM_DeclRange(), PRM_UI_BY_TYPE, PRM_UI_BY_TYPE);
    return members;
}

// A name without a buffer matches nothing, which also keeps null away from strcmp.
bool
nameIs(const UT_CharString &name, const char *text)
{
    return name.buffer() && std::strcmp(name.buffer(), text) == 0;
}

} // namespace

// Enables the dissolve values only while a target image is connected, as there is nothing to
// dissolve to without one. Runs in the constructor and after every set value.
void
COP_Morph::updateParmFlags()
{
    COP_Node::updateParmFlags();
    const bool target = getInputNode(1) != nullptr;
    setParmFlag("dissolve", PRM_Base::FLAG_ENABLED, target);
    PRM_NamedVarList *connections = listOf(*this, "connections");
    for (unsigned i = 0; connections && i < connections->getNumGroups(); ++i)
    {
        PRM_List *item = itemOf(connections, i);
        if (!item)
            continue;
        // The results of the two evaluations are not checked: a reference that fails stays empty
        // and is compared as an empty name.
        UT_CharString refs[2];
        evalString(item, theReferences[0], refs[0], UT_Frame(1.0f));
        evalString(item, theReferences[1], refs[1], UT_Frame(1.0f));
        if (PRM_Base *dissolve = item->findChild("dissolve"))
            dissolve->setFlag(PRM_Base::FLAG_ENABLED, target);
        // Distortion is enabled only between two different splines. The names are compared without
        // their prefixes, so "x:nose" and "nose" count as the same spline.
        if (PRM_Base *distortion = item->findChild("distortion"))
            distortion->setFlag(PRM_Base::FLAG_ENABLED,
                                referenceName(refs[0].buffer()) != referenceName(refs[1].buffer()));
    }
}

// Derives each connection's label from its references: "nose" and "mouth" give "nose to mouth",
// and "nose" at both ends gives "nose boundary". Must run after every change to a reference.
void
COP_Morph::refreshLabels()
{
    PRM_NamedVarList *connections = listOf(*this, "connections");
    for (unsigned i = 0; connections && i < connections->getNumGroups(); ++i)
    {
        PRM_List *item = itemOf(connections, i);
        UT_CharString refs[2];
        if (!item || !evalString(item, theReferences[0], refs[0], UT_Frame(1.0f)) ||
            !evalString(item, theReferences[1], refs[1], UT_Frame(1.0f)))
            continue;
        const std::string from = referenceName(refs[0].buffer());
        const std::string to = referenceName(refs[1].buffer());
        // A connection that refers to nothing yet keeps the name it has.
        if (from.empty() && to.empty())
            continue;
        const std::string label = from == to ? from + " boundary" : from + " to " + to;
        const char *current = connections->getGroupName(i);
        // Renaming only on a real difference avoids recording changes that change nothing.
        if (!current || label != current)
            connections->renameGroup(i, label.c_str(), true, true);
    }
}

// Removes each connection that has the spline at either end. One whose references cannot be
// evaluated is kept.
void
COP_Morph::removeConnectionsTo(const std::string &spline)
{
    PRM_NamedVarList *connections = listOf(*this, "connections");
    // Runs from the last entry to the first, because a removal moves up the entries behind it and
    // a forward loop would skip one. With three entries i takes 2, 1, 0, and testing before the
    // decrement ends the loop without using a wrapped index.
    for (unsigned i = connections ? connections->getNumGroups() : 0; i-- > 0;)
    {
        PRM_List *item = itemOf(connections, i);
        UT_CharString refs[2];
        if (!item || !evalString(item, theReferences[0], refs[0], UT_Frame(1.0f)) ||
            !evalString(item, theReferences[1], refs[1], UT_Frame(1.0f)))
            continue;
        if (referenceName(refs[0].buffer()) == spline || referenceName(refs[1].buffer()) == spline)
            removeListItem(connections->getId(), item->getId());
    }
}

// Points the references that name one spline at another name. Both ends are handled separately, so
// a boundary connection has both of them changed.
void
COP_Morph::renameReferences(const std::string &from, const std::string &to)
{
    PRM_NamedVarList *connections = listOf(*this, "connections");
    for (unsigned i = 0; connections && i < connections->getNumGroups(); ++i)
    {
        PRM_List *item = itemOf(connections, i);
        for (int side = 0; item && side < 2; ++side)
        {
            auto *parm = dynamic_cast<PRM_Parm *>(item->findChild(theReferences[side]));
            UT_CharString text;
            if (!parm || !evalString(item, theReferences[side], text, UT_Frame(1.0f)) ||
                referenceName(text.buffer()) != from)
                continue;
            std::string value = text.buffer() ? text.buffer() : "";
            const size_t colon = value.find(':');
            // Keeps the text up to and including the first colon and replaces the rest: "x:nose"
            // becomes "x:mouth", and plain "nose" becomes "mouth".
            value = (colon == std::string::npos ? "" : value.substr(0, colon + 1)) + to;
            parm->setValue(UT_Value(value.c_str()), UT_Frame(1.0f), true, true);
        }
    }
}

using COP_MorphHandlers = MSG_Handlers<COP_Morph>;

// Ties three kinds of parameter action to their methods.
const COP_MorphHandlers COP_Morph::theHandlers = {
    COP_MorphHandlers::on<&COP_Morph::onDelListParm>(
        OP_Action::getTable(), OP_ACTION_DELETE_LIST_PARM),
    COP_MorphHandlers::on<&COP_Morph::onRenameListParm>(
        OP_Action::getTable(), OP_ACTION_RENAME_LIST_PARM),
    COP_MorphHandlers::on<&COP_Morph::onSetParm>(OP_Action::getTable(), OP_ACTION_SET_PARM),
};

MSG_Message *
COP_Morph::handleMessage(MSG_Message *msg)
{
    // The lambda is the fallback that passes the message on to the base class.
    return theHandlers.handle(*this, msg, [&] { return COP_Node::handleMessage(msg); });
}

// Handles a deletion from the spline or connection list and returns false for other lists. A
// failed removal is reported and still returns true, since the message was meant for this node.
bool
COP_Morph::onDelListParm(const OP_ActionParmOneItem &remove)
{
    PRM_NamedVarList *splines = listOf(*this, "splines");
    PRM_NamedVarList *connections = listOf(*this, "connections");
    // The action may name its list by id or by name, so either one is enough.
    const bool spline = splines && (remove.getParmId() == splines->getId() ||
                                     nameIs(remove.getParmName(), "splines"));
    const bool connection = connections && (remove.getParmId() == connections->getId() ||
                                            nameIs(remove.getParmName(), "connections"));
    if (!spline && !connection)
        return false;
    MSG_UndoScope undo(spline ? "remove spline" : "remove connection");
    PRM_NamedVarList *owner = spline ? splines : connections;
    PRM_Base *item = owner->findById(remove.getItem());
    // The name has to be copied before the removal, because the list can no longer supply it
    // afterwards and the connections are found by name.
    std::string name;
    for (unsigned i = 0; item && i < owner->getNumGroups(); ++i)
        if (owner->getParm(i) == item && owner->getGroupName(i))
            name = owner->getGroupName(i);
    // Connections are removed only once the spline itself is gone, so a failed removal leaves them
    // untouched.
    if (!item || !removeListItem(owner->getId(), remove.getItem()))
        error(OP_Error::PARM_REMOVE_ITEM);
    else if (spline)
        removeConnectionsTo(name);
    else
        refreshLabels();
    return true;
}

// Handles renames in the spline list only. Returns false for other lists, the connection list
// included.
bool
COP_Morph::onRenameListParm(const OP_ActionParmRename &rename)
{
    PRM_NamedVarList *splines = listOf(*this, "splines");
    if (!splines ||
        !(rename.getParmId() == splines->getId() || nameIs(rename.getParmName(), "splines")))
        return false;
    MSG_UndoScope undo("spline rename");
    // A nonzero sub id identifies the spline and takes precedence; otherwise the list index does.
    const unsigned index = rename.getSubId().getValue() != 0 ? 0 : rename.getListIndex();
    int found = -1;
    for (unsigned i = 0; i < splines->getNumGroups(); ++i)
        if (rename.getSubId().getValue() != 0
                ? splines->getParm(i) && splines->getParm(i)->getId() == rename.getSubId()
                : i == index)
            found = int(i);
    // A copy of the old name, taken before the rename because the references still hold it and are
    // searched for it afterwards.
    const std::string before = found >= 0 && splines->getGroupName(unsigned(found))
                                   ? splines->getGroupName(unsigned(found))
                                   : "";
    const bool ok = found >= 0 && renameNamedListItem(splines->getId(), unsigned(found),
                                                      rename.getNewName().buffer(),
                                                      rename.getUserSet());
    if (!ok)
        error(OP_Error::PARM_RENAME_ITEM);
    else
    {
        // Reads the name back from the list, so the references follow the name that was stored and
        // not merely the one asked for.
        const char *after = splines->getGroupName(unsigned(found));
        renameReferences(before, after ? after : "");
        // Comes after the references, as the labels are built from them.
        refreshLabels();
    }
    return true;
}

MSG_Message *
COP_Morph::onSetParm(OP_Action *action)
{
    MSG_UndoScope undo("spline connect");
    // Calls the base class explicitly. A plain handleMessage(action) would be dispatched to this
    // method again without end.
    MSG_Message *reply = COP_Node::handleMessage(action);
    // The value just set may be a reference, so the labels and the distortion flags are worked out
    // anew, whichever parameter it was.
    refreshLabels();
    updateParmFlags();
    return reply;
}

// Adds an entry made from the spline template. A null or empty name leaves the entry with the name
// the list gave it.
void
COP_Morph::addSpline(const char *name)
{
    PRM_NamedVarList *splines = listOf(*this, "splines");
    if (!splines)
        return;
    MSG_UndoScope undo("add parameter");
    PRM_Id id(0);
    // addGroup() fills in the id of the new entry, which the rename then uses to find it. The
    // template name must match the one in define().
    if (splines->addGroup("spline_template", id) && name && *name)
        splines->renameGroupById(id, name, true, true);
}

// Works as addSpline() does, on the connection list. The references are not set here.
void
COP_Morph::addConnection(const char *name)
{
    PRM_NamedVarList *connections = listOf(*this, "connections");
    if (!connections)
        return;
    MSG_UndoScope undo("add parameter");
    PRM_Id id(0);
    if (connections->addGroup("connection_template", id) && name && *name)
        connections->renameGroupById(id, name, true, true);
}

OP_Operator *
COP_Morph::define()
{
    // Each list takes its entries from a template list with a single template, which addSpline()
    // and addConnection() select by name.
    auto *splineTemplates = new PRM_DeclList;
    splineTemplates->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0,
                                     PRM_Name("spline_template", "Spline"), splineMembers(),
                                     PRM_UI_BY_TYPE));
    auto *connectionTemplates = new PRM_DeclList;
    connectionTemplates->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0,
                                         PRM_Name("connection_template", "Connection"),
                                         connectionMembers(), PRM_UI_BY_TYPE));
    PRM_DeclList list;
    // Shares its name with a member of each connection. This one belongs to the node and sets the
    // base of the dissolve surface; the other is read through its list entry.
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("dissolve", "Overall Dissolve"),
                         ramp(), unitRange(), PRM_UI_BY_TYPE));
    // build() compares the value with 1, the position of the matte item, so the order of the items
    // matters.
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("alpha", "Alpha"), PRM_DeclDefault(0),
                         new PRM_NameList({{"no_change", "No changes"},
                                           {"shape_matte", "Closed Shape Matte"}}),
                         PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_NAMED_VAR_LIST, 0, PRM_Name("splines", "Splines"),
                         splineTemplates, PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_NAMED_VAR_LIST, 0, PRM_Name("connections", "Connections"),
                         connectionTemplates, PRM_UI_BY_TYPE));
    return new OP_Operator("morph", "Morph", &list, theHelp, "COP_Morph", 1, 2, 1, 1, 0);
}

OP_Node *
COP_Morph::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Morph(name, parent, op);
}

void
COP_Morph::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Morph::create, &COP_Morph::define, nullptr));
}
