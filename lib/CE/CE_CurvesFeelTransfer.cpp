// Saving and loading the shown curves through the curve plug-ins: the file
// browser with the curve extensions and, for loading, the panel that maps
// the file's curves onto the shown ones.

#include "CE_CurvesFeel.h"

#include "CE_AbsCurve.h"
#include "CE_CurveBrowserExtList.h"
#include "CE_CurveBrowserInfoPanel.h"
#include "CE_CurveBrowserMM.h"
#include "OP_Node.h"
#include "PI_CurveIDList.h"
#include "PI_CurveIO.h"
#include "PI_FileMgr.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_FileBrowser.h"
#include "UI_Event.h"
#include "SI_Notify.h"
#include "UI_Value.h"
#include "CE_State.h"
#include "UT_CharString.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "PI_HostFunctions.h"

#include <cstring>
#include <memory>
#include <string>

// A menu action sets mySaveMode and opens the browser, the chosen path arrives through the
// interest on myChosenFile, and transferCurves() then writes or reads the file. getFullName()
// joins the two halves: its text, such as "node1.tx", lists a shown curve in the browser and is
// also the key under which the panel's choice for that curve is looked up on loading. A key
// without a node still gives a name, starting with the dot. The browser, the name model and the
// value are kept between calls until destroyTransfer() deletes them.
std::string
CE_CurvesFeel::getFullName(const Key &key, const CE_AbsCurve *curve) const
{
    std::string name;
    if (OP_Node *node = OP_Node::lookup(key.first))
        name = node->getName().buffer() ? node->getName().buffer() : "";
    name += ".";
    name += curve ? curve->getCurveName() : "";
    return name;
}

void
CE_CurvesFeel::openCurveBrowser()
{
    if (myCurves.empty())
        return;
    std::vector<std::string> names;
    for (auto &entry : myCurves)
        if (entry.second)
            names.push_back(getFullName(entry.first, entry.second));
    // The old browser is deleted before the name model it was built on. The panel was handed to
    // that browser as well, so its pointer is only reset here and not deleted.
    delete myBrowser;
    myBrowser = nullptr;
    delete myCurveNames;
    myCurveNames = new CE_CurveBrowserMM(names);
    auto *extensions = new CE_CurveBrowserExtList(mySaveMode ? CE_CurveBrowserExtList::SAVE
                                                             : CE_CurveBrowserExtList::LOAD);
    myPanel = nullptr;
    if (!mySaveMode)
    {
        myPanel = new CE_CurveBrowserInfoPanel();
        myPanel->setMetadataModifier(myCurveNames);
    }
    // The value is made once and kept, so that fileChosen() is registered on it a single time
    // however often the browser is opened.
    if (!myChosenFile)
    {
        myChosenFile = new UI_Value("");
        myChosenFile->addInterest(this, static_cast<UI_EventMethod>(&CE_CurvesFeel::fileChosen));
    }
    myChosenFile->setString("");
    myBrowser = new SI_FileBrowser(myCurveNames, extensions, myPanel, myChosenFile, false,
                                   "Choose A Curve File...", 0, this, true, true, 3, 0, true,
                                   false);
    // A curve file is one file, never a numbered sequence.
    myBrowser->setSequencesListed(false);
    myBrowser->open();
}

void
CE_CurvesFeel::fileChosen(UI_Event *)
{
    if (!myBrowser || !myChosenFile)
        return;
    // An empty string is what openCurveBrowser() stores to clear the last choice, so it must not
    // start a transfer.
    const char *path = myChosenFile->getString();
    if (!path || !*path)
        return;
    // The value holds the path the browser chose.
    const std::string file = path;
    transferCurves(mySaveMode, file.c_str(), myBrowser->getFileManagerName(),
                   myBrowser->getFormatName(), myPanel);
}

// The result is true only if the file was opened, each export succeeded and no error text was set.
// On loading, a curve that has no choice or gets no text is skipped and does not count as a
// failure.
bool
CE_CurvesFeel::transferCurves(bool save, const char *path, const char *fileManager,
                              const char *format, CE_CurveBrowserInfoPanel *panel)
{
    myTransferError.clear();
    UT_ErrorList errors;
    // The list is a local, so it has to be popped before this method returns. An early return
    // added in between would leave the manager with a pointer to a dead object.
    UT_ErrorMgr::get()->pushErrorList(&errors);
    // The file is named through the browser's file manager (or the named
    // one when no browser chose it), whose record opens the file.
    std::unique_ptr<PI_FileMgr> named;
    PI_FileMgr *manager = myBrowser ? myBrowser->getFileManager() : nullptr;
    // The browser's manager serves only if its name equals the requested one, or if none was
    // requested. Otherwise a temporary manager is made, which lives until the method ends.
    if (!manager || (fileManager && (!manager->getName() ||
                                     std::strcmp(manager->getName(), fileManager) != 0)))
    {
        named = std::make_unique<PI_FileMgr>(fileManager ? fileManager : "");
        manager = named.get();
    }
    std::unique_ptr<PI_Metadata> record(manager->getMetadata(path ? path : "", 0.0f));
    if (!record)
        fpiError(("The file manager gives no record for '" + std::string(path ? path : "") + "'")
                     .c_str());
    PI_Metadata *file = record.get();
    PI_CurveIDList ids;
    PI_CurveIO *io = nullptr;
    bool ok = false;
    if (file)
        fpiSetRead(file, 1);
    if (file && save)
    {
        // The read flag set just above is taken back: a save opens the file for writing and
        // truncates it, while a load keeps reading on and turns both of the others off.
        fpiSetWrite(file, 1);
        fpiSetRead(file, 0);
        fpiSetTrunc(file, 1);
        for (auto &entry : myCurves)
            if (entry.second)
                ids.add(entry.second->getCurveName());
        io = new PI_CurveIO(format ? format : "");
        if (io->isValid() && io->openExport(file, &ids))
        {
            ok = true;
            for (auto &entry : myCurves)
            {
                if (!entry.second)
                    continue;
                UT_CharString text;
                entry.second->getCurveText(text);
                // The export stands to the left of &&, so the remaining curves are still written
                // after one has failed, while the failure stays in ok.
                ok = io->exportCurve(entry.second->getCurveName(),
                                     text.buffer() ? text.buffer() : "") &&
                     ok;
            }
        }
    }
    else if (file)
    {
        fpiSetWrite(file, 0);
        fpiSetTrunc(file, 0);
        if (PI_PluginMgr *plugins = PI_PluginMgr::get())
            io = plugins->openCurveIO(file, &ids,
                                        manager->getName() ? manager->getName() : fileManager,
                                        format);
        // A named plug-in that does not exist comes back unopened.
        if (io && !io->isOpen())
        {
            delete io;
            io = nullptr;
        }
        if (io)
        {
            ok = true;
            for (auto &entry : myCurves)
            {
                if (!entry.second)
                    continue;
                const std::string full = getFullName(entry.first, entry.second);
                const char *choice = panel ? panel->getChoice(full.c_str()) : nullptr;
                // An empty choice and "None" both mean that the shown curve keeps what it has.
                if (!choice || !*choice || std::strcmp(choice, "None") == 0)
                    continue;
                UT_CharString text;
                if (!io->importCurve(choice, text) || !text.buffer() || !*text.buffer())
                    continue;
                // The curve's own name is put in front, whatever the curve was called in the file:
                // the text "abc" for the curve "tx" becomes "tx: abc".
                std::string line = std::string(entry.second->getCurveName()) + ": " +
                                   text.buffer();
                entry.second->setFromText(line.c_str());
            }
        }
    }
    if (io)
    {
        // Closing happens while the local error list is still pushed, so errors raised by the
        // close are reported as well.
        if (io->isOpen())
            io->close();
        delete io;
    }
    UT_ErrorMgr::get()->popErrorList();
    // A failed open is shown too, with what the plug-in layer collected.
    if (errors.getSeverity() > UT_Error::WARNING || (!ok && errors.getNumErrors() > 0))
    {
        // An error above warning level makes the transfer fail even if ok is true, while warnings
        // alone are shown only when it failed anyway.
        UT_CharString messages;
        errors.getMessages(messages);
        myTransferError = save ? "Error exporting curve(s) because : "
                               : "Error importing curve(s) because : ";
        myTransferError += messages.buffer() ? messages.buffer() : "";
        if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
            dialogs->showError(this, myTransferError.c_str());
    }
    else if (!ok)
    {
        myTransferError = save ? "Error exporting curve(s) because : "
                               : "Error importing curve(s) because : ";
        myTransferError += "no curve plug-in accepts the file";
        if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
            dialogs->showError(this, myTransferError.c_str());
    }
    // This also runs after a failure, since some curves may already have been changed by then.
    if (myState)
        myState->sendNotify(myState->getAddress(), SI_Notify::STATE_CHANGED);
    refresh(UI_REFRESH_POSTED);
    return ok && myTransferError.empty();
}

void
CE_CurvesFeel::onSaveAs(const UI_Action &)
{
    mySaveMode = true;
    openCurveBrowser();
}

void
CE_CurvesFeel::onOpen(const UI_Action &)
{
    mySaveMode = false;
    openCurveBrowser();
}

// The pointers are cleared after deletion, so a second call does nothing and the next
// openCurveBrowser() builds everything again.
void
CE_CurvesFeel::destroyTransfer()
{
    delete myBrowser;
    myBrowser = nullptr;
    myPanel = nullptr;
    delete myCurveNames;
    myCurveNames = nullptr;
    delete myChosenFile;
    myChosenFile = nullptr;
}
