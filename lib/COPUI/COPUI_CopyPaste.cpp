/*
 * Moves nodes and parameters between networks as text on two named clipboards. Copying saves the
 * selection into a string stream and puts it on the clipboard only after the saves succeeded;
 * pasting reads the text back and feeds it to the project reader or to the node. Cutting is a copy
 * followed by a delete inside an outer undo block or change bloc, so the delete's own one nests in
 * it. Errors raised while pasting are gathered in a local list and shown once reading is over.
 */
#include "COPUI_CopyPaste.h"

#include "COPUI_Request.h"
#include "COP_Reader.h"
#include "FRD_Reader.h"
#include "MSG_Undo.h"
#include "OP_Action.h"
#include "OP_ActionTarget.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "OS_Printf.h"
#include "RE_Server.h"
#include "SI_ErrorDialogMgr.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

#include <cstring>
#include <vector>

namespace {

COPUI_CopyPaste *theCopyPaste = nullptr;

// The text of a clipboard; never the primary selection, which may hold
// any text at all.
void
readClipboard(UT_CharString &text, const char *name)
{
    // Cleared first, so that without a server the caller sees an empty text and not what it passed
    // in.
    text = UT_CharString();
    if (RE_Server *server = RE_Server::get())
        server->getSelection(text, name, false);
}

bool
writeClipboard(const char *text, const char *name)
{
    RE_Server *server = RE_Server::get();
    // The failure reaches the copy methods, and a cut then deletes nothing.
    if (!server)
        return false;
    server->setSelection(UT_CharString(text), name);
    return true;
}

void
showErrors(const UT_ErrorList &errors)
{
    // Only severities above MESSAGE are worth a dialog.
    if (errors.getSeverity() <= UT_Error::MESSAGE)
        return;
    UT_CharString messages;
    errors.getMessages(messages);
    UT_CharString text("Error pasting text:\n");
    if (messages.buffer())
        text.append(messages.buffer());
    if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
        dialogs->showMessage(-1, text.buffer());
    else
        OSprintf("%s\n", text.buffer());
}

// Holds an undo block open for the life of the object, so an early return closes it too, as in
// cutNodes when the copy fails.
class UndoBlock
{
public:
    explicit UndoBlock(const char *name)
    {
        if (MSG_Undo *undo = MSG_Undo::get())
            undo->beginUndo(name);
    }
    ~UndoBlock()
    {
        if (MSG_Undo *undo = MSG_Undo::get())
            undo->endUndo();
    }
    // A copy would end the same block a second time.
    UndoBlock(const UndoBlock &) = delete;
    UndoBlock &operator=(const UndoBlock &) = delete;
};

} // namespace

bool
COPUI_CopyPaste::start()
{
    if (!theCopyPaste)
        theCopyPaste = new COPUI_CopyPaste;
    return theCopyPaste != nullptr;
}

void
COPUI_CopyPaste::stop()
{
    delete theCopyPaste;
    theCopyPaste = nullptr;
}

COPUI_CopyPaste *
COPUI_CopyPaste::get()
{
    return theCopyPaste;
}

bool
COPUI_CopyPaste::copyNodes(PJ_Project *project)
{
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (!selection || selection->getAddresses().empty())
        return true;
    UT_StrStream os;
    // An empty text counts as a failure, so it never replaces what the clipboard holds.
    if (!OP_Node::saveSelection(*selection, 0, os, false) || os.getError() || !os.getString() ||
        !*os.getString())
        return false;
    // pasteNodes looks for this marker and ignores a text without it, so both sides must use
    // getGuiMarker.
    os << "\n" << getGuiMarker() << "\n";
    if (!OP_Node::saveSelectionGUI(*selection, 0, os) || os.getError())
        return false;
    return writeClipboard(os.getString(), "Nodes");
}

bool
COPUI_CopyPaste::deleteNodes(PJ_Project *project, OP_Node *network)
{
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (!selection || !network)
        return true;
    // A copy: deleting a node takes it out of the selection.
    const std::vector<MSG_Address> nodes(selection->getAddresses().begin(),
                                         selection->getAddresses().end());
    UndoBlock undo("node delete");
    COPUI_Request request(getAddress());
    // One action object serves all nodes: it starts with an empty address, and setNode puts in
    // each node before the send.
    OP_ActionTarget action(getAddress(), OP_ACTION_DELETE, MSG_Address());
    for (const MSG_Address &node : nodes)
    {
        action.setNode(node);
        request.send(action, network->getAddress());
    }
    return true;
}

bool
COPUI_CopyPaste::cutNodes(PJ_Project *project, OP_Node *network)
{
    if (!project || !network)
        return false;
    UndoBlock undo("Cut selected nodes");
    if (!copyNodes(project))
        return false;
    return deleteNodes(project, network);
}

void
COPUI_CopyPaste::pasteNodes(OP_Node *network, OP_Selection *selection)
{
    if (!network)
        return;
    UT_CharString text;
    readClipboard(text, "Nodes");
    // Only a node fragment as copies make it is read as nodes.
    if (!text.buffer() || !strstr(text.buffer(), getGuiMarker()))
        return;

    UT_ErrorList errors;
    UndoBlock undo("node paste");
    // Nothing between here and endBloc may return, or the bloc would stay open. The inner braces
    // destroy the reader and the stream before the bloc ends.
    network->beginBloc(OP_BlocType::LOCATION, nullptr);
    {
        COP_Reader reader(network);
        reader.setPasting(true);
        UT_StrStream stream;
        stream.setString(text.buffer());
        // The list is a local, so it must be popped before this method returns; popping right
        // after the read also keeps later errors out of it.
        UT_ErrorMgr::get()->pushErrorList(&errors);
        FRD_Reader::readSection(stream, &reader, nullptr, nullptr);
        UT_ErrorMgr::get()->popErrorList();
        if (selection)
            reader.selectCreatedNodes(*selection);
    }
    network->endBloc(OP_BlocType::LOCATION);
    showErrors(errors);
}

bool
COPUI_CopyPaste::copyParms(OP_Node *node)
{
    if (!node)
        return false;
    UT_StrStream os;
    // On failure the clipboard keeps its previous text.
    if (!node->saveSelectedParms(0, os) || os.getError() || !os.getString())
        return false;
    return writeClipboard(os.getString(), "VarListParms");
}

bool
COPUI_CopyPaste::deleteParms(OP_Node *node)
{
    if (!node)
        return false;
    node->beginBloc(OP_BlocType::PARM, "Delete selected parameters");
    node->deleteSelectedParms();
    node->endBloc(OP_BlocType::PARM);
    return true;
}

bool
COPUI_CopyPaste::cutParms(OP_Node *node)
{
    if (!node)
        return false;
    node->beginBloc(OP_BlocType::PARM, "Cut selected parameters");
    // The parameters go only once they are on the clipboard. deleteParms opens its own PARM bloc
    // inside this one.
    if (copyParms(node))
        deleteParms(node);
    node->endBloc(OP_BlocType::PARM);
    return true;
}

bool
COPUI_CopyPaste::pasteParms(OP_Node *node)
{
    if (!node)
        return false;
    UT_CharString text;
    readClipboard(text, "VarListParms");
    // A missing and an empty text both mean that there is nothing to paste; parameter text has no
    // marker to look for.
    if (!text.buffer() || !*text.buffer())
        return false;
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    bool ok = node->reloadFromText(text.buffer());
    UT_ErrorMgr::get()->popErrorList();
    showErrors(errors);
    return ok;
}
