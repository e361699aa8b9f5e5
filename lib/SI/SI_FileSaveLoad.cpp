/*
 * Runs the open, save, close and similar commands as a short plan of steps, driven by messages. A
 * start pushes its final step and asks the target whether a save must come first; if so, the save
 * is pushed on top and the user is asked. proceed() takes the top step off and performs it, by
 * posting an action to the target or by opening the browser, whose choice comes back through
 * myFileName. The target's done notifications call proceed() again for the step beneath, and a
 * cancel clears the plan.
 */
#include "SI_FileSaveLoad.h"

#include "PI_FileMgr.h"
#include "PI_Metadata.h"
#include "SI_Confirm.h"
#include "SI_FB_ExtensionList.h"
#include "SI_FB_InfoPanel.h"
#include "SI_FileAction.h"
#include "SI_FileActionPath.h"
#include "SI_FileBrowser.h"
#include "SI_FileNotify.h"
#include "SI_FileQuery.h"
#include "UI_Action.h"
#include "UI_Event.h"

#include <string>

namespace {

// Turns a null buffer into "", so that callers can test for empty text by looking at the first
// character.
const char *
textOf(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

const char *theBuiltInManager = "filemanager";

typedef MSG_Handlers<SI_FileSaveLoad> Handlers;

} // namespace

// Notifications are matched by ranges of kinds: 0 to 4 cancel, 5 to 8 are done, and 10 is listed
// separately because DONE_IMPORT (9) lies between and is not routed here.
const MSG_Handlers<SI_FileSaveLoad> SI_FileSaveLoad::theHandlers = {
    Handlers::on<&SI_FileSaveLoad::onStartClose>(SI_FileAction::getTable(),
                                                 SI_FileAction::START_CLOSE),
    Handlers::on<&SI_FileSaveLoad::onStartQuit>(SI_FileAction::getTable(),
                                                SI_FileAction::START_QUIT),
    Handlers::on<&SI_FileSaveLoad::onStartNew>(SI_FileAction::getTable(),
                                               SI_FileAction::START_NEW),
    // The starts that name the document's path come as path actions.
    Handlers::on<&SI_FileSaveLoad::onStartOpen>(SI_FileAction::getTable(),
                                                SI_FileAction::START_OPEN),
    Handlers::on<&SI_FileSaveLoad::onStartOpenMru>(SI_FileAction::getTable(),
                                                   SI_FileAction::START_OPEN_MRU),
    Handlers::on<&SI_FileSaveLoad::onStartImport>(SI_FileAction::getTable(),
                                                  SI_FileAction::START_IMPORT),
    Handlers::on<&SI_FileSaveLoad::onStartRevert>(SI_FileAction::getTable(),
                                                  SI_FileAction::START_REVERT),
    Handlers::on<&SI_FileSaveLoad::onStartSave>(SI_FileAction::getTable(),
                                                SI_FileAction::START_SAVE),
    Handlers::on<&SI_FileSaveLoad::onSaveSelect>(SI_FileAction::getTable(),
                                                 SI_FileAction::SAVE_SELECT),
    Handlers::on<&SI_FileSaveLoad::onCancelled>(
        SI_FileNotify::getTable(), SI_FileNotify::CANCEL_CLOSE, SI_FileNotify::CANCEL_SAVE),
    Handlers::on<&SI_FileSaveLoad::onDone>(SI_FileNotify::getTable(),
                                           SI_FileNotify::DONE_CLOSE, SI_FileNotify::DONE_OPEN),
    Handlers::on<&SI_FileSaveLoad::onDone>(SI_FileNotify::getTable(), SI_FileNotify::DONE_SAVE),
    Handlers::on<&SI_FileSaveLoad::onConfirmYes>(UI_Action::getTable(), UI_Action::CONFIRM_YES),
    Handlers::on<&SI_FileSaveLoad::onConfirmNo>(UI_Action::getTable(), UI_Action::CONFIRM_NO),
    Handlers::on<&SI_FileSaveLoad::onConfirmCancel>(UI_Action::getTable(),
                                                    UI_Action::CONFIRM_CANCEL),
    Handlers::on<&SI_FileSaveLoad::onConfirmApply>(UI_Action::getTable(),
                                                   UI_Action::CONFIRM_APPLY),
};

SI_FileSaveLoad::SI_FileSaveLoad(const char *name, SI_FB_ExtensionList *extensions,
                                 SI_FB_InfoPanel *panel, bool compressRemembered,
                                 const MSG_Address &target, UI_Feel *parent)
    : myFileName(UT_Value::STRING), myName(name ? name : ""), myExtensions(extensions),
      myPanel(panel), myCompressRemembered(compressRemembered), myTarget(target),
      myParent(parent)
{
    reset();
    myFileName.addInterest(this,
                           static_cast<UI_EventMethod>(&SI_FileSaveLoad::fileNameChanged));
}

SI_FileSaveLoad::~SI_FileSaveLoad()
{
    myFileName.removeInterest(this);
    // The extension list and the panel belong to this object until openBrowser() hands them to a
    // new browser. From then on they are not deleted here, which would free them twice.
    if (!myBrowser)
    {
        delete myExtensions;
        delete myPanel;
    }
    myExtensions = nullptr;
    myPanel = nullptr;
    delete myBrowser;
    myBrowser = nullptr;
    delete myConfirm;
    myConfirm = nullptr;
    reset();
}

MSG_Message *
SI_FileSaveLoad::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Object::handleMessage(msg); });
}

void
SI_FileSaveLoad::reset()
{
    myStep = mySavedStep = NONE;
    myPath = mySavedPath = myDefaultName = mySavedDefaultName = "";
    myUntitled = mySavedUntitled = false;
}

// The plan has room for two steps, the current one and the one saved beneath it. A push overwrites
// the saved step, so a third would lose the oldest: after CLOSE and then START_SAVE, the current
// step is START_SAVE and the saved one CLOSE.
void
SI_FileSaveLoad::push(int step, const char *path, const char *defaultName, bool untitled)
{
    // The arguments may be the current step's own texts: copy them first.
    UT_CharString p(path ? path : ""), d(defaultName ? defaultName : "");
    mySavedStep = myStep;
    mySavedPath = myPath;
    mySavedDefaultName = myDefaultName;
    mySavedUntitled = myUntitled;
    myStep = step;
    myPath = p;
    myDefaultName = d;
    myUntitled = untitled;
}

void
SI_FileSaveLoad::proceed()
{
    if (myStep == NONE)
        return;
    // The step is copied and taken off before it is performed, because perform() may push again.
    // With START_SAVE over CLOSE, restore() makes CLOSE current; if the browser opens, its SAVE_TO
    // is pushed over CLOSE, which would otherwise be lost.
    int step = myStep;
    UT_CharString path(myPath), defaultName(myDefaultName);
    bool untitled = myUntitled;
    restore();
    perform(step, path, defaultName, untitled);
}

void
SI_FileSaveLoad::restore()
{
    myStep = mySavedStep;
    myPath = mySavedPath;
    myDefaultName = mySavedDefaultName;
    myUntitled = mySavedUntitled;
    mySavedStep = NONE;
    mySavedPath = mySavedDefaultName = "";
    mySavedUntitled = false;
}

// Each start is taken only while no command runs.

void
SI_FileSaveLoad::onStartClose(const SI_FileAction &)
{
    if (isIdle())
        startAfterSave(SI_FileAction::CLOSE, "closing it");
}

void
SI_FileSaveLoad::onStartQuit(const SI_FileAction &)
{
    if (isIdle())
        startAfterSave(SI_FileAction::QUIT, "quitting");
}

void
SI_FileSaveLoad::onStartNew(const SI_FileAction &)
{
    if (isIdle())
        startAfterSave(SI_FileAction::NEW, "creating new project");
}

void
SI_FileSaveLoad::onStartOpen(const SI_FileActionPath &action)
{
    if (isIdle())
        startAfterSave(SI_FileAction::OPEN_SELECT, "opening new project", &action);
}

void
SI_FileSaveLoad::onStartOpenMru(const SI_FileActionPath &action)
{
    if (isIdle())
        startAfterSave(SI_FileAction::OPEN_FROM_MRU, "opening existing project", &action);
}

void
SI_FileSaveLoad::onStartImport(const SI_FileActionPath &action)
{
    if (isIdle())
        startAfterSave(SI_FileAction::IMPORT_SELECT, "importing a project from another format",
                       &action);
}

void
SI_FileSaveLoad::onStartRevert(const SI_FileActionPath &action)
{
    if (!isIdle())
        return;
    // No save query is made here, as the question itself warns of the loss. The step waits in the
    // plan: Yes performs it, and No finds nothing beneath it and ends.
    push(SI_FileAction::OPEN_FROM, action.getPath(), action.getDefaultName(),
         action.isUntitled());
    ask("Revert to %s?  All changes will be lost.", action.getPath(), nullptr,
        SI_DialogWindow::NO);
}

void
SI_FileSaveLoad::onStartSave(const SI_FileActionPath &action)
{
    if (isIdle())
        startSave(SI_FileAction::START_SAVE, action);
}

void
SI_FileSaveLoad::onSaveSelect(const SI_FileActionPath &action)
{
    if (isIdle())
        startSave(SI_FileAction::SAVE_SELECT, action);
}

// The final step has to be pushed before askSave(), so that a save pushed there lies on top and
// runs first.
void
SI_FileSaveLoad::startAfterSave(int step, const char *reason, const SI_FileActionPath *action)
{
    if (action)
        push(step, action->getPath(), action->getDefaultName(), action->isUntitled());
    else
        push(step, "", "", false);
    askSave(reason);
}

void
SI_FileSaveLoad::startSave(int kind, const SI_FileActionPath &action)
{
    // Set before perform(), since both postPath() and openBrowser() read it. The save is performed
    // directly without being pushed, so a titled document leaves the plan empty and the done
    // notification that follows finds nothing to do.
    myFileManager = action.getFileManager();
    perform(kind, UT_CharString(action.getPath()), UT_CharString(action.getDefaultName()),
            action.isUntitled());
}

void
SI_FileSaveLoad::askSave(const char *reason)
{
    // The query is answered at once. An empty reply means nothing needs saving, and the step
    // already pushed goes ahead without a question.
    SI_FileQuery query(getAddress(), 0);
    if (auto save = getInterface().query(query, myTarget))
    {
        push(save->getKind(), save->getPath(), save->getDefaultName(), save->isUntitled());
        const char *what = *save->getPath()          ? save->getPath()
                           : *save->getDefaultName() ? save->getDefaultName()
                                                      : "Untitled";
        // The text is copied because it may belong to the reply, which is released before the
        // question is shown.
        UT_CharString shown(what);
        save.reset();
        ask("Save changes to %s before %s?", textOf(shown), reason, SI_DialogWindow::YES);
        return;
    }
    proceed();
}

// Shows the question and returns; the answer arrives as a UI_Action from myConfirm, and the plan
// keeps the pending step until then. The dialog is made on first use and reused. The format needs
// two %s when b is given and one when it is null.
void
SI_FileSaveLoad::ask(const char *format, const char *a, const char *b, int defaultButton)
{
    if (!myConfirm)
        myConfirm = new SI_Confirm(SI_DialogWindow::YES | SI_DialogWindow::NO |
                                       SI_DialogWindow::CANCEL,
                                   getAddress(), nullptr, 2);
    if (b)
        myConfirm->setMessage(format, a ? a : "", b);
    else
        myConfirm->setMessage(format, a ? a : "");
    myConfirm->setDefaultButton(defaultButton);
    myConfirm->setOpen(true);
}

void
SI_FileSaveLoad::perform(int kind, const UT_CharString &path, const UT_CharString &defaultName,
                         bool untitled)
{
    switch (kind)
    {
    case SI_FileAction::START_SAVE:
        // The condition covers both tests: an empty path or an untitled document goes to the
        // browser, and a titled one with a path is posted as SAVE_TO at once. The browser still
        // gets an untitled document's path as its starting text.
        perform(!*textOf(path) || untitled ? SI_FileAction::SAVE_SELECT : SI_FileAction::SAVE_TO,
                path, defaultName, false);
        break;
    case SI_FileAction::OPEN_SELECT:
    case SI_FileAction::IMPORT_SELECT:
    case SI_FileAction::SAVE_SELECT:
        openBrowser(kind, path, defaultName);
        break;
    case SI_FileAction::CLOSE:
    case SI_FileAction::QUIT:
    case SI_FileAction::NEW:
    case SI_FileAction::OPEN_FROM_MRU:
        // Posting does not wait for the work to be done. What remains in the plan goes on when the
        // target's notification reaches onDone().
        getInterface().postMessage(new SI_FileAction(getAddress(), kind), myTarget);
        break;
    case SI_FileAction::OPEN_FROM:
    case SI_FileAction::IMPORT_FROM:
    case SI_FileAction::SAVE_TO:
        postPath(kind, path, defaultName);
        break;
    default:
        break;
    }
}

void
SI_FileSaveLoad::postPath(int kind, const UT_CharString &path, const UT_CharString &defaultName)
{
    // An existing browser decides the file manager, so the posted path is paired with the one the
    // browser currently shows.
    if (myBrowser)
    {
        const char *name = myBrowser->getFileManagerName();
        myFileManager = name ? name : "";
    }
    else if (!*textOf(myFileManager))
        myFileManager = theBuiltInManager;
    // Without a browser the file manager the document named is kept: a
    // titled document saved at once stays in its own name space.
    getInterface().postMessage(new SI_FileActionPath(getAddress(), kind, textOf(path),
                                                     textOf(defaultName), textOf(myFileManager),
                                                     false),
                               myTarget);
}

void
SI_FileSaveLoad::openBrowser(int kind, const UT_CharString &path,
                             const UT_CharString &defaultName)
{
    int result = SI_FileAction::OPEN_FROM;
    const char *prefix = "Open ";
    if (kind == SI_FileAction::IMPORT_SELECT)
    {
        result = SI_FileAction::IMPORT_FROM;
        prefix = "Import ";
    }
    else if (kind == SI_FileAction::SAVE_SELECT)
    {
        result = SI_FileAction::SAVE_TO;
        prefix = "Save ";
    }
    // What the browser's answer will lead to, pushed with an empty path that fileNameChanged()
    // fills in from the chosen name.
    push(result, "", "", false);
    std::string title = std::string(prefix) + textOf(myName) + " File";

    const char *start = *textOf(path)          ? textOf(path)
                        : *textOf(defaultName) ? textOf(defaultName)
                                               : "Untitled";
    myFileName.setString(start);
    // Passing this as the source lets fileNameChanged() recognise the preset text and not take it
    // for the user's choice.
    myFileName.changed(this, UI_VALUE_CHANGED);

    bool saving = kind == SI_FileAction::SAVE_SELECT;
    if (myBrowser)
    {
        myBrowser->setTitle(title.c_str());
        myBrowser->setAutoExtension(saving);
    }
    else
    {
        myBrowser = new SI_FileBrowser(nullptr, myExtensions, myPanel, &myFileName,
                                       myCompressRemembered, title.c_str(), 0, myParent, saving,
                                       true, SI_DialogWindow::OK | SI_DialogWindow::CANCEL, 0,
                                       kind != SI_FileAction::IMPORT_SELECT, false);
        // A document is one file: numbered ones (shot1.vonk, shot2.vonk)
        // are listed on their own, never merged into a sequence entry that
        // would open or save the file of another number.
        myBrowser->setSequencesListed(false);
        // The browser's button actions then come to this object, where fromBrowser() tells them
        // from the dialog's.
        myBrowser->setNotifyAddress(getAddress());
    }
    if (*textOf(myFileManager))
        myBrowser->setFileManager(textOf(myFileManager));
    myBrowser->setOpen(true);
}

// Asked of the current file manager, so that the files of a plug-in file
// manager are protected as well as local ones.
bool
SI_FileSaveLoad::fileExists(const char *path)
{
    PI_FileMgr *current = myBrowser ? myBrowser->getFileManager() : nullptr;
    PI_FileMgr fallback(*textOf(myFileManager) ? textOf(myFileManager) : theBuiltInManager);
    // Null means that there is no such file; any other result is owned here and has to be deleted.
    PI_Metadata *info = (current ? current : &fallback)->getFileInfo(path);
    bool exists = info != nullptr;
    delete info;
    return exists;
}

void
SI_FileSaveLoad::fileNameChanged(UI_Event *event)
{
    if (event && event->getSource() == this)
        return;
    const char *name = myFileName.getString();
    // An empty name gives up the whole plan, including a step saved beneath, so a close does not
    // go on after a save without a file.
    if (!name || !*name)
    {
        reset();
        return;
    }
    myPath = name;
    // While the overwrite question is open, SAVE_TO stays current with the chosen path, so Yes can
    // simply proceed. Names chosen for opening or importing are not checked for existence here.
    if (myStep == SI_FileAction::SAVE_TO && fileExists(name))
        ask("Overwrite existing file %s?", name, nullptr, SI_DialogWindow::NO);
    else
        proceed();
}

void
SI_FileSaveLoad::onCancelled(const SI_FileNotify &)
{
    // Clears the saved step as well: when the save before a close is cancelled, the close is
    // dropped too.
    reset();
}

void
SI_FileSaveLoad::onDone(const SI_FileNotify &)
{
    // After a save made before a close, CLOSE is now the current step and gets posted; after the
    // last step the plan is empty and proceed() returns at once.
    proceed();
}

// The dialog and the browser send the same kinds of action, so the sender's address decides.
// Before the dialog is made, the result is false.
bool
SI_FileSaveLoad::fromConfirm(const UI_Action &action) const
{
    return myConfirm && action.getSender() == myConfirm->getAddress();
}

bool
SI_FileSaveLoad::fromBrowser(const UI_Action &action) const
{
    return myBrowser && action.getSender() == myBrowser->getAddress();
}

// The question's answers; the browser's own answers are taken too, and of
// them only its cancel acts (the chosen file comes by the file name).

bool
SI_FileSaveLoad::onConfirmYes(const UI_Action &action)
{
    // The browser's OK is reported as taken but starts nothing, since the chosen file arrives
    // through fileNameChanged(); acting here too would run the step twice.
    if (!fromConfirm(action))
        return fromBrowser(action);
    proceed();
    return true;
}

bool
SI_FileSaveLoad::onConfirmNo(const UI_Action &action)
{
    if (!fromConfirm(action))
        return fromBrowser(action);
    // For the save question this takes the unwanted save off the plan, so that proceed() performs
    // the step beneath, such as CLOSE.
    restore();
    proceed();
    return true;
}

bool
SI_FileSaveLoad::onConfirmCancel(const UI_Action &action)
{
    if (!fromConfirm(action) && !fromBrowser(action))
        return false;
    // Cancel in either window drops both steps, whereas No removes just the current one.
    reset();
    return true;
}

bool
SI_FileSaveLoad::onConfirmApply(const UI_Action &action)
{
    // Apply from either window is taken without any effect on the plan.
    return fromConfirm(action) || fromBrowser(action);
}
