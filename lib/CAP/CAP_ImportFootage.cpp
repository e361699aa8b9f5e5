/*
 * Runs the dialog that brings image files into a project as nodes. openFor makes or reuses one
 * dialog per main window, kept in a map by the window's address, and closeFor removes and deletes
 * it. The Import button arrives as CONFIRM_APPLY and leads to import(), which checks the browser's
 * choice, asks the project's top network for an "imagein" node and sends that node its settings
 * inside one undo bloc. A choice that fails the check goes to reportInvalid, which explains it on
 * the terminal, in the status line and in an error dialog.
 */
#include "CAP_ImportFootage.h"

#include "COPUI_Environment.h"
#include "COP_Network.h"
#include "OP_Action.h"
#include "OP_ActionBloc.h"
#include "OP_ActionParmSet.h"
#include "OP_BlocType.h"
#include "OP_ActionSampleRange.h"
#include "OP_Node.h"
#include "OP_QueryCreate.h"
#include "OP_ReturnTarget.h"
#include "OS_Printf.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PJ_Project.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_IB_MetadataModifier.h"
#include "SI_ImageBrowserInfoPanel.h"
#include "SI_ImageExtList.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UT_Value.h"

#include <map>
#include <memory>

namespace
{
// Every main window's dialog, by the window's address.
std::map<MSG_Address, CAP_ImportFootage *> &
dialogs()
{
    // Made on the first call, so its use does not depend on the order in which statics are built.
    // The pointers are plain ones: closeFor does the deleting.
    static std::map<MSG_Address, CAP_ImportFootage *> made;
    return made;
}

// Turns a null buffer into "", since a std::string cannot be joined with a null pointer.
const char *
textOf(const UT_CharString &text)
{
    return text.buffer() ? text.buffer() : "";
}

// Apply and Cancel, shown as "Import" and "Close".
constexpr int theButtons = SI_DialogWindow::APPLY | SI_DialogWindow::CANCEL;
} // namespace

const MSG_Handlers<CAP_ImportFootage> CAP_ImportFootage::theHandlers = {
    MSG_Handlers<CAP_ImportFootage>::on<&CAP_ImportFootage::onImport>(
        UI_Action::getTable(), UI_Action::CONFIRM_APPLY),
};

CAP_ImportFootage::CAP_ImportFootage(COPUI_Environment *environment, UI_Feel *parent)
    : SI_FileBrowser(nullptr, new SI_ImageExtList, new SI_ImageBrowserInfoPanel, nullptr, false,
                     "Import Footage...", 0, parent, false, false, theButtons, 1, false, false),
      myEnvironment(environment),
      myModifier(new SI_IB_MetadataModifier),
      myStatus(UT_Value::STRING)
{
    // The info panel and the browser share one modifier, which this dialog owns; the destructor
    // takes it away from both before deleting it.
    if (auto *panel = dynamic_cast<SI_ImageBrowserInfoPanel *>(getInfoPanel()))
        panel->setMetadataModifier(myModifier);
    setMetadataModifier(myModifier);
    setNaturalSize();
    buildContents();
    // Footage comes in sequences: they are listed as one entry each from
    // the first listing on; the toggle shows their frames.
    getCompressValue().setInt(1);
    getCompressValue().changed(this, UI_VALUE_CHANGED);
    // The status line goes just above the button row.
    myStatus.setString("");
    myStatusLabel = new SI_Label(&myStatus, SI_Looks::LABEL);
    myStatusLabel->setStretchHorizontal(true);
    // The position counts on buildContents having run, with the button row as last child. With
    // three children the label goes in at index 2, ahead of the row; with none the index would be
    // -1, hence the other branch.
    if (getNumChildren() > 0)
        insertChild(getNumChildren() - 1, myStatusLabel);
    else
        addChild(myStatusLabel);
}

CAP_ImportFootage::~CAP_ImportFootage()
{
    myEnvironment = nullptr;
    // Both holders let go of the modifier before it is deleted below, because the base class's
    // destructor runs later and would otherwise still hold a dead pointer.
    setMetadataModifier(nullptr);
    if (auto *panel = dynamic_cast<SI_ImageBrowserInfoPanel *>(getInfoPanel()))
        panel->setMetadataModifier(nullptr);
    // The label shows a value of this dialog: it goes first.
    if (myStatusLabel)
    {
        removeChild(myStatusLabel);
        delete myStatusLabel;
        myStatusLabel = nullptr;
    }
    delete myModifier;
    myModifier = nullptr;
}

MSG_Message *
CAP_ImportFootage::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_FileBrowser::handleMessage(msg); });
}

const char *
CAP_ImportFootage::getButtonLabel(int bit) const
{
    // Expects a single button bit; APPLY and CANCEL combined match neither case and give
    // "UNKNOWN".
    switch (bit)
    {
    case APPLY: return "Import";
    case CANCEL: return "Close";
    default: return "UNKNOWN";
    }
}

const char *
CAP_ImportFootage::getStatusText() const
{
    const char *text = myStatus.getString();
    return text ? text : "";
}

void
CAP_ImportFootage::onImport(const UI_Action &)
{
    import();
}

// Takes the values that import() read before the browser could clear them. The terminal gets the
// raw values, while the user gets one reason.
void
CAP_ImportFootage::reportInvalid(const std::string &manager, const std::string &fileId,
                                 bool hasMetadata, const char *format)
{
    // What the browser holds goes to the terminal, line by line.
    if (manager.empty())
        OSprintf("File manager empty\n");
    else
        OSprintf("file manager = '%s'\n", manager.c_str());
    if (fileId.empty())
        OSprintf("file ID empty\n");
    else
        OSprintf("file ID = '%s'\n", fileId.c_str());
    if (!hasMetadata)
        OSprintf("meta is null\n");
    else if (!format || !*format)
        OSprintf("format empty\n");
    else
        OSprintf("format = '%s'\n", format);
    // What was picked, as the File field shows it, and why it cannot come
    // in: the dialog and the status line say so.
    const char *shown = getFileValue().getString();
    const std::string file = shown ? shown : "";
    const char *folder = getDirectoryValue().getString();
    // The first test that matches gives the reason, so the order runs from the earliest missing
    // choice to the latest. A path equal to the folder counts as no file: folder "/a/" with file
    // ID "/a/" gives "no file is picked". The last branch is for a format text that was filled in
    // although getImageFormat reported failure.
    std::string why;
    if (manager.empty())
        why = "no file manager is chosen";
    else if (file.empty() || fileId.empty() || (folder && fileId == folder))
        why = "no file is picked";
    else if (!hasMetadata)
        why = "'" + file + "' cannot be read (no such file, or not an image)";
    else if (!format || !*format)
        why = "'" + file + "' is in no known image format";
    else
        why = "'" + file + "' cannot be read";
    if (myStatusLabel)
    {
        const std::string status = "Not imported: " + why;
        myStatus.setString(status.c_str());
        myStatus.changed(nullptr, UI_VALUE_CHANGED);
        myStatusLabel->refresh(UI_REFRESH_POSTED);
    }
    // The error dialog depends on a manager being there; the status line has been set by then in
    // either case.
    if (SI_ErrorDialogMgr *errors = SI_ErrorDialogMgr::get())
    {
        const std::string text =
            "Please select valid image footage before hitting import\n" + why;
        errors->showError(getScreen(), text.c_str());
    }
}

// Returns null when no node was obtained. A node that exists is returned even if its file
// parameters were not found and nothing was set on it.
OP_Node *
CAP_ImportFootage::import()
{
    // The path first: asking for metadata that is not there clears it.
    const char *managerName = getFileManagerName();
    const std::string manager = managerName ? managerName : "";
    const std::string fileId = getFullPath();
    PI_Metadata *metadata = getMetadata();
    // Starts out empty because the && below skips getImageFormat when there is no metadata, and
    // reportInvalid still reads the text.
    char format[1024] = "";
    const bool hasFormat =
        metadata && metadata->getImageFormat(format, int(sizeof(format))) && format[0];
    if (manager.empty() || fileId.empty() || !hasFormat)
    {
        reportInvalid(manager, fileId, metadata != nullptr, format);
        return nullptr;
    }
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    COP_Network *top = project ? project->getNetwork() : nullptr;
    if (!top)
        return nullptr;
    // Comes after the checks, so a rejected choice is not remembered.
    rememberChoices(fileId.c_str());

    OP_QueryCreate create(getAddress(), OP_QUERY_CREATE);
    create.setNodeType("imagein");
    // The network's answer carries the new node's address, which lookup turns into a pointer. A
    // null at either step ends the import.
    auto target = getInterface().query(create, top->getAddress());
    OP_Node *node = target ? OP_Node::lookup(target->getAddress()) : nullptr;
    if (!node)
        return nullptr;
    // The three parameters are looked up before the bloc begins, so the early return below cannot
    // leave a bloc open. A missing list or child makes its pointer null.
    PRM_List *info = node->getParmList("full.file_info");
    auto *idParm = info ? dynamic_cast<PRM_Parm *>(info->findChild("file_id")) : nullptr;
    auto *managerParm = info ? dynamic_cast<PRM_Parm *>(info->findChild("file_mgr")) : nullptr;
    auto *formatParm = info ? dynamic_cast<PRM_Parm *>(info->findChild("disk_format")) : nullptr;
    if (!idParm || !managerParm || !formatParm)
        return node;

    // The bloc, the settings and the range all reach the node at once, one
    // after the other, so that the settings are inside the bloc and one
    // undo takes them all back.
    const MSG_Address &to = node->getAddress();
    // Read once, so that the three settings are made at the same sample.
    const UT_Frame now = project->getCurrentSample();
    OP_ActionBloc begin(getAddress(), OP_ACTION_BEGIN_BLOC, OP_BlocType::PARM, "import footage");
    getInterface().sendMessage(&begin, to);
    OP_ActionParmSet id(getAddress(), OP_ACTION_SET_PARM, idParm->getId(), now,
                        UT_Value(fileId.c_str()), true);
    getInterface().sendMessage(&id, to);
    OP_ActionParmSet mgr(getAddress(), OP_ACTION_SET_PARM, managerParm->getId(), now,
                         UT_Value(manager.c_str()), true);
    getInterface().sendMessage(&mgr, to);
    OP_ActionParmSet disk(getAddress(), OP_ACTION_SET_PARM, formatParm->getId(), now,
                          UT_Value(format), false);
    getInterface().sendMessage(&disk, to);
    // The range is taken whole or not at all: if start reads 10 and end reads 50 but the increment
    // fails, all three go back to 1, a single frame.
    int start = 1, end = 1, increment = 1;
    if (!fpiGetImageRangeStart(metadata, &start) || !fpiGetImageRangeEnd(metadata, &end) ||
        !fpiGetImageRangeIncr(metadata, &increment))
        start = end = increment = 1;
    OP_ActionSampleRange range(getAddress(), OP_ACTION_SET_SAMPLE_RANGE, start, end, increment);
    // The range is addressed to the file_info list itself, not to one of the parameters in it.
    range.setParmId(info->getId());
    getInterface().sendMessage(&range, to);
    // Must follow every setting sent above, as it closes the bloc that makes them one undo step.
    OP_ActionBloc finish(getAddress(), OP_ACTION_END_BLOC, OP_BlocType::PARM, nullptr);
    getInterface().sendMessage(&finish, to);

    // The node takes its name from the file it reads: the status names it
    // as it is once the settings are in.
    const char *shown = getFileValue().getString();
    // With "a.pic" in the File field and a node named a, the line reads "a.pic imported as node
    // 'a'".
    const std::string status = std::string(shown ? shown : "") + " imported as node '" +
                               textOf(node->getName()) + "'";
    if (myStatusLabel)
    {
        myStatus.setString(status.c_str());
        myStatus.changed(nullptr, UI_VALUE_CHANGED);
        myStatusLabel->refresh(UI_REFRESH_POSTED);
    }
    return node;
}

CAP_ImportFootage *
CAP_ImportFootage::findFor(const MSG_Address &window)
{
    // find leaves the map as it is, where operator[] would add a null entry for an unknown window.
    auto it = dialogs().find(window);
    return it == dialogs().end() ? nullptr : it->second;
}

// The environment and parent count only when the dialog is first made; later calls for the same
// window reuse the dialog with those it was built with.
CAP_ImportFootage *
CAP_ImportFootage::openFor(const MSG_Address &window, COPUI_Environment *environment,
                           UI_Feel *parent)
{
    CAP_ImportFootage *dialog = findFor(window);
    if (!dialog)
    {
        dialog = new CAP_ImportFootage(environment, parent);
        dialogs()[window] = dialog;
    }
    else
    {
        // Each request starts a new choice: the last file imported or
        // typed is not offered again; the folder stays.
        dialog->getFileValue().setString("");
        dialog->getFileValue().changed(nullptr, UI_VALUE_CHANGED);
    }
    dialog->open();
    return dialog;
}

// Does nothing for a window without a dialog, so a second call does no harm. Pointers from openFor
// or findFor are dead afterwards.
void
CAP_ImportFootage::closeFor(const MSG_Address &window)
{
    auto it = dialogs().find(window);
    if (it == dialogs().end())
        return;
    CAP_ImportFootage *dialog = it->second;
    // The entry goes before the dialog does, so findFor cannot return a dialog that is being
    // closed or deleted.
    dialogs().erase(it);
    dialog->setOpen(false);
    delete dialog;
}
