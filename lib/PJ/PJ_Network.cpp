/*
 * Joins a project file to a node of the outer network and keeps the two in step. load() reads the
 * file into a project of its own, attach() then makes the project's network a child and sets up
 * its ports and imported parameters, and unload() undoes this through detach() before it deletes
 * the project. Changes of the file parameters reach onChanged(), which reloads at once or leaves a
 * mark for blocEnded(). reload() wraps load(), because detaching takes away the ports and imported
 * parameters: it records values and connections first and puts them back afterwards.
 */
#include "PJ_Network.h"

#include "COP_ParmStd.h"
#include "COP_Reader.h"
#include "COP_Table.h"
#include "FRD_Reader.h"
#include "MSG_Handlers.h"
#include "MSG_UndoDisabled.h"
#include "OP_BlocType.h"
#include "OP_Creator.h"
#include "OP_Notify.h"
#include "OP_NotifyParmFlag.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "PI_PluginMgr.h"
#include "PJ_Project.h"
#include "PJ_ProjectFile.h"
#include "PJ_SubNetwork.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_ExtraParms.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_FileHeader.h"
#include "UT_StrStream.h"
#include "UT_String.h"

#include <vector>
#include <cstdio>

namespace {

// Shared by every file group of the program: each load gets a new name.
unsigned theProjectCounter = 0;

// Calls through the button's action, which holds a function pointer.
typedef void (*ButtonAction)(const MSG_Address &node);

} // namespace

PJ_Network::PJ_Network(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Network(name, parent, op)
{
}

PJ_Network::~PJ_Network()
{
    // This runs while the base class is still whole: detach() needs the node's parameter group and
    // child links.
    unload();
}

OP_Operator *
PJ_Network::define()
{
    PRM_DeclList *parms = new PRM_DeclList;
    // The cast hides the function's type from the compiler, so a change of reloadPressed()'s
    // signature must be matched by hand in whatever calls the button's action.
    parms->append(PRM_Decl(PRM_TYPE_BUTTON, 0, PRM_Name("reload", "Reload Project"),
                           reinterpret_cast<void *>(&PJ_Network::reloadPressed), 39));
    const PRM_DeclDefault *source = COP_ParmStd::getSourceFileDefault();
    PRM_DeclList::addFile(parms, PRM_Name("file", "File"),
                          source ? *source : PRM_DeclDefault(""), 14);
    OP_Operator *op = new OP_Operator("filegroup", "File Group", parms, nullptr, "", 0, -1, 0,
                                      -1, OP_Operator::FLAG_MERGE | OP_Operator::FLAG_NETWORK);
    delete parms;
    return op;
}

OP_Node *
PJ_Network::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new PJ_Network(name, parent, op);
}

void
PJ_Network::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&PJ_Network::create, &PJ_Network::define, nullptr));
}

void
PJ_Network::reloadPressed(const MSG_Address &node)
{
    // An address that no longer leads to a node, or leads to one of another type, makes the press
    // do nothing.
    if (PJ_Network *group = dynamic_cast<PJ_Network *>(OP_Node::lookup(node)))
        group->reload();
}

using PJ_NetworkHandlers = MSG_Handlers<PJ_Network>;

const PJ_NetworkHandlers PJ_Network::theHandlers = {
    PJ_NetworkHandlers::onThenBase<&PJ_Network::onChanged>(OP_Notify::getTable(),
                                                           OP_NOTIFY_CHANGED),
};

MSG_Message *
PJ_Network::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COP_Network::handleMessage(msg); });
}

void
PJ_Network::onChanged(const OP_NotifyParmFlag &note)
{
    // Only the node's own changes count: one sent by another node must not make this one read its
    // file again.
    if (note.getSender() != getAddress())
        return;
    // Either half of the file parameter can cause the load. A half that is not found is left out
    // of the test below.
    PRM_Base *id = findParm("file.file_id");
    PRM_Base *mgr = findParm("file.file_mgr");
    if ((id && id->getId() == note.getParmId()) || (mgr && mgr->getId() == note.getParmId()))
    {
        // Setting both halves inside one bloc thus costs one load at its end. Loading at once
        // would pair the new file name with the old manager.
        if (isBlocOpen(OP_BlocType::PARM))
            myReloadPending = true;
        else
            reload();
    }
}

void
PJ_Network::blocEnded(int type)
{
    COP_Network::blocEnded(type);
    if (type == OP_BlocType::PARM && myReloadPending)
    {
        // Cleared before the call, so that a bloc ending while reload() runs does not find this
        // mark still set.
        myReloadPending = false;
        reload();
    }
}

bool
PJ_Network::saveChildren(OP_SavedNodes &, int, OS_Stream &)
{
    // Leaving the contents out is the wanted result, so it is reported as success.
    return true;
}

bool
PJ_Network::saveBlockTail(int, OS_Stream &)
{
    return true;
}

bool
PJ_Network::saveGUI(int indent, OS_Stream &os)
{
    if (getParent() && !saveGUIEntry(indent, os))
        return false;
    os << ";\n";
    return os.getError() == nullptr;
}

bool
PJ_Network::saveParms(const OP_SavedNodes &written, int indent, OS_Stream &os, bool force,
                      bool)
{
    // The last flag is dropped: a copy gets the same lines as a save. reload() uses writeParms()
    // too, for its text in memory.
    return writeParms(written, indent, os, force);
}

bool
PJ_Network::writeParms(const OP_SavedNodes &written, int indent, OS_Stream &os, bool force)
{
    OP_ParmGroup *group = getParmGroup();
    return !group || group->saveParms(written, indent, os, force, true, false);
}

bool
PJ_Network::loadAfterRead()
{
    // The result serves as the mark: a load that worked is not repeated, while a failed one leaves
    // the mark off and the next request tries the file again.
    mySkipNextLoad = load();
    return mySkipNextLoad;
}

bool
PJ_Network::load()
{
    // The mark holds for one call. The project that is already attached stays, and the caller is
    // told of success.
    if (mySkipNextLoad)
    {
        mySkipNextLoad = false;
        return true;
    }
    if (myProject)
        unload();

    // The counter is raised before use, so the first load makes "groupproject1". A load that fails
    // uses up its number too, so the numbers can have gaps.
    UT_CharString name("groupproject");
    name.append(UTintToText(int(++theProjectCounter)));

    beginErrors();
    bool ok = false;
    UT_CharString path, manager;
    // Both strings are taken at frame 1, whatever the current frame is, so an animated file name
    // does not load a new file as time moves.
    if (evalString("file.file_id", path, UT_Frame(1.0f)) &&
        evalString("file.file_mgr", manager, UT_Frame(1.0f)))
    {
        // The file object lives until the project has been read and attached, so a file group
        // further down that names the same file can be told BEING_READ.
        PJ_ProjectFile file;
        PJ_ProjectFile::Result opened = file.open(path.buffer(), manager.buffer());
        if (opened == PJ_ProjectFile::BEING_READ)
            UT_ErrorMgr::get()->addAbort("PJ", 2, path.buffer());
        else if (opened == PJ_ProjectFile::OPENED)
        {
            PJ_SubNetwork *network = PJ_SubNetwork::createNetwork(name.buffer());
            if (network)
            {
                // From here the project owns the network and deletes it in its destructor, so
                // unload() is enough to clean up after a failure.
                myProject = new PJ_Project(name.buffer(), network, nullptr);
                myProject->setFileManager(manager.buffer());
                if (PI_PluginMgr *plugins = PI_PluginMgr::get())
                    plugins->callNewProjectHandlers(name.buffer());
                ok = myProject->read(*file.getStream(), nullptr, nullptr) &&
                     file.checkComplete(path.buffer());
                if (ok)
                {
                    network->setOwner(this);
                    ok = attach();
                }
                // attach() may have failed halfway, with some ports exported and others not;
                // detach() copes with that, as it asks each port first.
                if (!ok)
                    unload();
            }
        }
    }
    // All paths above come down to here. A return in between would leave beginErrors() without its
    // partner.
    endErrors();
    return ok;
}

// Needs a project with a network. It goes on after a failed port or parameter and reports the
// failure at the end; load() then unloads everything.
bool
PJ_Network::attach()
{
    if (!myProject || !myProject->getNetwork())
        return false;
    MSG_UndoDisabled noUndo;
    COP_Network *top = myProject->getNetwork();
    adoptChild(top);
    // adoptChild()'s outcome is checked by asking, before any port is exported.
    if (!isChild(top))
        return false;
    bool ok = true;
    // The call stands left of "&& ok" so that it runs for every port. With the order turned round,
    // a failure at input 0 would leave inputs 1 and 2 untried.
    for (unsigned i = 0; i < top->getNumInputs(); ++i)
        ok = top->exportInput(i, true) && ok;
    for (unsigned i = 0; i < top->getNumOutputs(); ++i)
        ok = top->exportOutput(i, true) && ok;
    if (PRM_ExtraParms *extras = top->getParmGroup() ? top->getParmGroup()->getExtraParms()
                                                      : nullptr)
    {
        for (unsigned i = 0; i < extras->getNumEntries(); ++i)
        {
            PRM_ExtraParms::Entry *entry = extras->getEntry(i);
            ok = entry->getParm() &&
                 importParm(top, entry->getParm()->getId(), entry->getName().buffer()) && ok;
        }
    }
    return ok;
}

// Undoes attach() in the opposite order: imported parameters, then ports, then the child link.
void
PJ_Network::detach()
{
    if (!myProject || !myProject->getNetwork())
        return;
    MSG_UndoDisabled noUndo;
    if (PRM_ExtraParms *extras = getParmGroup() ? getParmGroup()->getExtraParms() : nullptr)
    {
        // The ids are gathered first, because removing a parameter changes the list being walked.
        std::vector<PRM_Id> ids;
        for (unsigned i = 0; i < extras->getNumEntries(); ++i)
            if (PRM_Base *parm = extras->getEntry(i)->getParm())
                ids.push_back(parm->getId());
        for (const PRM_Id &id : ids)
            removeExtraParm(id);
    }
    COP_Network *top = myProject->getNetwork();
    // The index is tested and then lowered, which suits an unsigned counter: 3 inputs give 2, 1,
    // 0, and no inputs give no round at all.
    for (unsigned i = top->getNumInputs(); i-- > 0;)
        if (top->isInputExported(i))
            top->exportInput(i, false);
    for (unsigned i = top->getNumOutputs(); i-- > 0;)
        if (top->isOutputExported(i))
            top->exportOutput(i, false);
    // The link must go before unload() deletes the project, or the node would keep a child that no
    // longer exists.
    releaseChild(top);
}

void
PJ_Network::unload()
{
    // Works without a project too: detach() returns at once and deleting null does nothing.
    detach();
    delete myProject;
    myProject = nullptr;
    mySkipNextLoad = false;
}

void
PJ_Network::reload()
{
    // Reading the saved text back sets the file parameters again, which can lead here through
    // onChanged() or blocEnded(). The guard breaks that circle.
    if (myReloading)
        return;
    myReloading = true;

    // The node's parameters as text, read back once the ports and imported
    // parameters have been made again.
    UT_StrStream text;
    UT_CharString header;
    UTmakeFileHeader("Vonk", header);
    text << header;
    OP_SavedNodes saved;
    bool ok = text.getError() == nullptr && writeParms(saved, 0, text, false);

    // The connections to the ports, made again to the ports that still
    // exist once the file is loaded.
    struct Link
    {
        // An address is kept and not a pointer, as the other node may be gone after the load; its
        // lookup then gives null. For an input link the node is the source, for an output link it
        // is the user.
        MSG_Address node;
        unsigned input;
        unsigned output;
    };
    std::vector<Link> inputs, outputs;
    for (unsigned i = 0; i < getNumInputs(); ++i)
    {
        unsigned output = 0;
        if (OP_Node *source = getInputNode(i, output))
            inputs.push_back({source->getAddress(), i, output});
    }
    for (unsigned j = 0; j < getNumOutputs(); ++j)
    {
        for (unsigned k = 0; k < getNumOutputConnections(j); ++k)
        {
            OP_Node *user = getOutputNode(j, k);
            // The connection names the user but not which of its inputs is meant, so all of them
            // are searched. A user connected twice may be listed twice; the last loop skips an
            // input that is already connected.
            for (unsigned m = 0; user && m < user->getNumInputs(); ++m)
            {
                unsigned output = 0;
                if (user->getInputNode(m, output) == this && output == j)
                    outputs.push_back({user->getAddress(), m, j});
            }
        }
    }

    // If the values could not be written, the old contents stay, since loading would lose them.
    if (ok)
    {
        COP_Reader reader(this);
        // The result is not used: after a failed load the values and the connections that still
        // fit are put back all the same.
        load();
        text.rewind();
        // Pushed after load(), so that the load's own errors are still seen. Errors from values
        // whose parameter the new file no longer has go to this list and are dropped.
        UT_ErrorList dropped;
        UT_ErrorMgr::get()->pushErrorList(&dropped);
        FRD_Reader::readSection(text, &reader, nullptr, nullptr);
        UT_ErrorMgr::get()->popErrorList();
    }
    // With two inputs left, a link to input 2 is dropped, and a connection that is still in place
    // is not made again.
    for (const Link &link : inputs)
    {
        OP_Node *source = OP_Node::lookup(link.node);
        if (source && link.input < getNumInputs() && getInputNode(link.input) != source)
            setInput(link.input, source, link.output);
    }
    for (const Link &link : outputs)
    {
        OP_Node *user = OP_Node::lookup(link.node);
        if (user && link.output < getNumOutputs() && user->getInputNode(link.input) != this)
            user->setInput(link.input, this, link.output);
    }
    myReloading = false;
}
