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

const char *
textOf(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

const char *theBuiltInManager = "filemanager";

} // namespace

const MSG_Handlers<SI_FileSaveLoad> SI_FileSaveLoad::theHandlers = {
    MSG_Handlers<SI_FileSaveLoad>::on<&SI_FileSaveLoad::onAction>(
        SI_FileAction::getTable(), SI_FileAction::START_CLOSE, SI_FileAction::START_SAVE),
    MSG_Handlers<SI_FileSaveLoad>::on<&SI_FileSaveLoad::onAction>(SI_FileAction::getTable(),
                                                                 SI_FileAction::SAVE_SELECT),
    MSG_Handlers<SI_FileSaveLoad>::on<&SI_FileSaveLoad::onNotify>(SI_FileNotify::getTable(), 0,
                                                                 8),
    MSG_Handlers<SI_FileSaveLoad>::on<&SI_FileSaveLoad::onNotify>(SI_FileNotify::getTable(),
                                                                 10),
    MSG_Handlers<SI_FileSaveLoad>::on<&SI_FileSaveLoad::onAnswer>(
        UI_Action::getTable(), UI_Action::CONFIRM_YES, UI_Action::CONFIRM_APPLY),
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

void
SI_FileSaveLoad::onAction(const SI_FileAction &action)
{
    if (isIdle())
        start(action);
}

void
SI_FileSaveLoad::start(const SI_FileAction &action)
{
    int kind = action.getKind();
    switch (kind)
    {
    case SI_FileAction::START_CLOSE:
        push(SI_FileAction::CLOSE, "", "", false);
        askSave("closing it");
        return;
    case SI_FileAction::START_QUIT:
        push(SI_FileAction::QUIT, "", "", false);
        askSave("quitting");
        return;
    case SI_FileAction::START_NEW:
        push(SI_FileAction::NEW, "", "", false);
        askSave("creating new project");
        return;
    default:
        break;
    }
    auto *withPath = dynamic_cast<const SI_FileActionPath *>(&action);
    if (!withPath)
        return;
    const char *path = withPath->getPath();
    const char *defaultName = withPath->getDefaultName();
    bool untitled = withPath->isUntitled();
    switch (kind)
    {
    case SI_FileAction::START_OPEN:
        push(SI_FileAction::OPEN_SELECT, path, defaultName, untitled);
        askSave("opening new project");
        break;
    case SI_FileAction::START_OPEN_MRU:
        push(SI_FileAction::OPEN_FROM_MRU, path, defaultName, untitled);
        askSave("opening existing project");
        break;
    case SI_FileAction::START_IMPORT:
        push(SI_FileAction::IMPORT_SELECT, path, defaultName, untitled);
        askSave("importing a project from another format");
        break;
    case SI_FileAction::START_REVERT:
        push(SI_FileAction::OPEN_FROM, path, defaultName, untitled);
        ask("Revert to %s?  All changes will be lost.", path, nullptr);
        break;
    case SI_FileAction::START_SAVE:
    case SI_FileAction::SAVE_SELECT:
        myFileManager = withPath->getFileManager();
        perform(kind, UT_CharString(path), UT_CharString(defaultName), untitled);
        break;
    default:
        break;
    }
}

void
SI_FileSaveLoad::askSave(const char *reason)
{
    auto *query = new SI_FileQuery(getAddress(), 0);
    MSG_Message *reply = getInterface().queryMessage(query, myTarget);
    delete query;
    if (auto *save = dynamic_cast<SI_FileActionPath *>(reply))
    {
        push(save->getKind(), save->getPath(), save->getDefaultName(), save->isUntitled());
        const char *what = *save->getPath()          ? save->getPath()
                           : *save->getDefaultName() ? save->getDefaultName()
                                                      : "Untitled";
        UT_CharString shown(what);
        delete reply;
        ask("Save changes to %s before %s?", textOf(shown), reason);
        return;
    }
    delete reply;
    proceed();
}

void
SI_FileSaveLoad::ask(const char *format, const char *a, const char *b)
{
    if (!myConfirm)
        myConfirm = new SI_Confirm(SI_DialogWindow::YES | SI_DialogWindow::NO |
                                       SI_DialogWindow::CANCEL,
                                   getAddress(), nullptr, 2);
    if (b)
        myConfirm->setMessage(format, a ? a : "", b);
    else
        myConfirm->setMessage(format, a ? a : "");
    myConfirm->setOpen(true);
}

void
SI_FileSaveLoad::perform(int kind, const UT_CharString &path, const UT_CharString &defaultName,
                         bool untitled)
{
    switch (kind)
    {
    case SI_FileAction::START_SAVE:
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
    push(result, "", "", false);
    std::string title = std::string(prefix) + textOf(myName) + " File";

    const char *start = *textOf(path)          ? textOf(path)
                        : *textOf(defaultName) ? textOf(defaultName)
                                               : "Untitled";
    myFileName.setString(start);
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
    if (!name || !*name)
    {
        reset();
        return;
    }
    myPath = name;
    if (myStep == SI_FileAction::SAVE_TO && fileExists(name))
        ask("Overwrite existing file %s?", name, nullptr);
    else
        proceed();
}

void
SI_FileSaveLoad::onNotify(const SI_FileNotify &notice)
{
    if (notice.getKind() <= 4)
        reset();
    else
        proceed();
}

bool
SI_FileSaveLoad::onAnswer(const UI_Action &action)
{
    if (myConfirm && action.getSender() == myConfirm->getAddress())
    {
        switch (action.getType())
        {
        case UI_Action::CONFIRM_YES:
            proceed();
            break;
        case UI_Action::CONFIRM_NO:
            restore();
            proceed();
            break;
        case UI_Action::CONFIRM_CANCEL:
            reset();
            break;
        default:
            break;
        }
        return true;
    }
    if (myBrowser && action.getSender() == myBrowser->getAddress())
    {
        if (action.getType() == UI_Action::CONFIRM_CANCEL)
            reset();
        return true;
    }
    return false;
}
