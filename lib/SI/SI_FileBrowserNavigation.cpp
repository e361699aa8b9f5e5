// The file browser while it is open: listing through the file manager,
// following typed and picked names, the double-click detector, the
// automatic extension, the parent and new-directory buttons, reading the
// caller's result value, confirming, cancelling and remembering.

#include "SI_FileBrowser.h"

#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OS_Printf.h"
#include "OS_Time.h"
#include "PI_FileID.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "RE_Server.h"
#include "SI_Chooser.h"
#include "SI_FB_ExtensionList.h"
#include "SI_FB_InfoPanel.h"
#include "SI_FB_MetadataModifier.h"
#include "SI_FileBrowserPrefs.h"
#include "SI_Label.h"
#include "SI_PromptUser.h"
#include "UI_Action.h"
#include "UI_Chooser.h"
#include "UI_Event.h"
#include "UI_Settings.h"
#include "si_FBDir_DynMenuList.h"
#include "si_FBExt_DynMenuList.h"
#include "si_FBFMgr_DynMenuList.h"
#include "si_FB_ChooserQuery.h"

#include <cstring>
#include <string>

namespace {

// The browser's filter while one listing runs; the file manager's filter
// callback has no data pointer of its own.
SI_FB_ExtensionList *theFilterList = nullptr;
// Paired with theFilterList for the length of one listing: the extension menu's current entry, or
// -1 when there is no menu.
int theFilterIndex = -1;

// Returns 1 to accept a name and 0 to reject it; with no list set every name is accepted. The
// extension is what follows the last dot, so "a.tar.gz" is tested as "gz", and a name without a
// dot passes a null extension.
int
filterFile(const char *name, const char *)
{
    if (!theFilterList)
        return 1;
    const char *dot = name ? strrchr(name, '.') : nullptr;
    return theFilterList->accepts(theFilterIndex, name, dot ? dot + 1 : nullptr) ? 1 : 0;
}

// A null string reads as "", so callers may look at the first character or call strcmp without a
// test. The pointer belongs to the value: copy it before changing the value.
const char *
textOf(const UI_Value &value)
{
    const char *text = value.getString();
    return text ? text : "";
}

const char *
textOf(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

// Null and empty text count as equal, since both sides are reduced to "" first.
bool
same(const UT_CharString &a, const char *b)
{
    return strcmp(textOf(a), b ? b : "") == 0;
}

// Null metadata and a failed query both count as "not a directory".
bool
isDirectory(PI_Metadata *metadata)
{
    int dir = 0;
    return metadata && fpiGetIsDir(metadata, &dir) && dir;
}

// The name with its home directory and variables expanded as the file
// layer expands them when it opens the file (no shell is involved).
UT_CharString
expanded(const char *name)
{
    UT_CharString out;
    // Only a leading "$" or "~" triggers expansion; a variable further along, as in "/a/$X", stays
    // as typed.
    if (name && (name[0] == '$' || name[0] == '~'))
        PIexpandGlobalVars(name, out);
    else
        out = name ? name : "";
    return out;
}

} // namespace

bool
SI_FileBrowser::isWholePath(const char *name)
{
    if (!name || (name[0] != '/' && name[0] != '$' && name[0] != '~'))
        return false;
    // The test is on the expanded text: with JOB set to "/proj", "$JOB/a" is a whole path, while a
    // variable that expands to "shot1" leaves a plain name. The temporary string lives only until
    // this statement ends, so its pointer must not be kept.
    return textOf(expanded(name))[0] == '/';
}

bool
SI_FileBrowser::makeFullPath(UT_CharString &out, const char *directory, const char *name) const
{
    // A whole path typed into the file field is taken as it is; only a
    // name is looked for in the directory.
    if (isWholePath(name))
    {
        // The name is stored unexpanded, so a path typed with a variable keeps the variable in the
        // full path and in the result.
        out = name;
        return true;
    }
    return myFileManager && myFileManager->makePath(out, directory, name);
}

void
SI_FileBrowser::showPath(const char *path)
{
    if (myPathLabel)
    {
        // Only the label gets the expanded text; myFullPath keeps the form that was typed or
        // joined.
        myPathLabel->setText(textOf(expanded(path)));
        myPathLabel->redraw(false, false);
    }
}

// Reads the directory through the file manager, finds sequences, joins and selects the file text
// anew, then hands the new lists to both choosers. Callers force it when something other than the
// directory text has changed, such as the filter or the hidden-files toggle.
void
SI_FileBrowser::rescan(bool force)
{
    UT_CharString text(textOf(myDirectoryValue));
    if (!force)
    {
        if (!isOpen())
            return;
        // An unforced call is skipped only when the text is unchanged and both lists have entries.
        // A directory with files but no sub-directories is therefore read again each time.
        if (!myDirectories.empty() && !myFiles.empty() && same(text, textOf(myLastListed)))
            return;
    }
    RE_Server *server = RE_Server::get();
    // From here on there must be no early return: the cursor override is reset only near the end
    // of the method.
    if (server)
        server->setCursorOverride(33);
    // Recorded before the listing and also when it fails, so directoryChanged returns early for
    // the same text.
    myLastListed = text;
    if (myFileManager && *textOf(text))
    {
        myListings++;
        bool showHidden = myShowHidden.getInt() != 0;
        clearLists();
        // filterFile reads these two globals during listDirectory. They are reset after either
        // outcome, and a second listing started inside this one would overwrite them.
        theFilterList = myExtensions;
        theFilterIndex = myExtMenu ? myExtMenu->getInt() : -1;
        // The flag is the inverse of the toggle: 0 when hidden files are wanted, 1 when they are
        // not.
        if (myFileManager->listDirectory(myDirectories, myFiles, textOf(text),
                                         showHidden ? 0 : 1, filterFile))
        {
            // With sequences turned off, findSequences is not called at all. The flag is true only
            // when at least one sequence exists, and both compression and updateSelection depend
            // on it.
            mySequencesFound = mySequencesListed &&
                               myFileManager->findSequences(mySequences, myFiles) &&
                               mySequences.size() > 0;
            myDirMenu->rebuild(textOf(text), *myFileManager);
            UT_CharString joined;
            // The same file text may mean another file in the new directory, so path, label and
            // selection are redone. Unlike joinFullPath(true), this happens even when the path is
            // unchanged, which picks up a file altered on disk.
            if (makeFullPath(joined, textOf(text), textOf(myFileValue)))
            {
                myFullPath.setString(textOf(joined));
                myFullPath.changed(this, UI_VALUE_CHANGED);
                showPath(textOf(joined));
                updateSelection(textOf(myFileValue), textOf(joined));
            }
        }
        else
            clearLists();
        theFilterList = nullptr;
        theFilterIndex = -1;
    }
    // The queries are given the lists after every call that gets this far, also when the listing
    // failed or there was no directory text, so the rows follow the current contents.
    myDirQuery->setList(&myDirectories.getNames());
    myFileQuery->setCompressed(mySequencesFound && myCompress.getInt() != 0);
    myFileQuery->setList(&myFiles.getNames());
    myFileQuery->setSequences(&mySequences.getElements());
    for (SI_Chooser *list : {myDirList, myFileList})
        relayoutList(list);
    if (server)
        server->setCursorOverride(-1);
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

// Follows both typing and clicks in the file list. Two changes carrying the same text within the
// double-click time confirm the dialog; otherwise the extension is added, the path joined and the
// list's current row brought into line.
void
SI_FileBrowser::fileNameChanged(UI_Event *event)
{
    // The browser's own updates of the field (an added extension, the
    // result value read back) are not clicks: counting them would confirm
    // a typed name at once.
    if (event && event->getSource() == this)
        return;
    bool confirmed = false;
    myClickCount++;
    if (myClickCount >= 2)
    {
        // Clicking "a.pic" sets the count to 1 and stores the text; a second "a.pic" before the
        // timer fires makes 2 and confirms. If the second text is "b.pic", the count goes back to
        // 1 and "b.pic" starts a new pair.
        if (same(myLastFileText, textOf(myFileValue)))
        {
            auto *action = new UI_Action(getAddress(), hasButton(APPLY)
                                                           ? UI_Action::CONFIRM_APPLY
                                                           : UI_Action::CONFIRM_YES);
            getInterface().postMessage(action, getAddress());
            myClickCount = 0;
            myClickTimer = 0;
            confirmed = true;
        }
        else
            myClickCount = 1;
    }
    if (!confirmed)
    {
        if (MSG_Timer *timer = MSG_Timer::get())
        {
            // Half a second stands in when there are no settings to ask.
            float seconds = 0.5f;
            if (UI_Settings *settings = UI_Settings::get())
                seconds = settings->getDoubleClickTimeout();
            OS_Time when = timer->getTime();
            when.addSeconds(seconds);
            // The new id replaces the old one, and onTimer ignores notices with another id, so an
            // earlier timer cannot end this click's waiting time.
            myClickTimer = timer->addTimer(getAddress(), when);
        }
    }
    // Must come before applyExtension, which reads this copy and not the field.
    myLastFileText = textOf(myFileValue);
    if (myFileManager)
    {
        // The extension is added before the join, so the full path already contains it.
        if (myAutoExtension)
            applyExtension();
        joinFullPath(true);
    }
    if (myFileQuery)
    {
        myFileQuery->syncCurrent();
        if (myFileList)
            myFileList->refresh(UI_REFRESH_POSTED);
    }
}

void
SI_FileBrowser::joinFullPath(bool onlyWhenDifferent)
{
    if (!myFileManager)
        return;
    UT_CharString joined;
    if (!makeFullPath(joined, textOf(myDirectoryValue), textOf(myFileValue)))
        return;
    // An unchanged path returns here, which keeps the current metadata and spares the file manager
    // another query.
    if (onlyWhenDifferent && same(joined, textOf(myFullPath)))
        return;
    myFullPath.setString(textOf(joined));
    myFullPath.changed(this, UI_VALUE_CHANGED);
    showPath(textOf(joined));
    updateSelection(textOf(myFileValue), textOf(joined));
}

void
SI_FileBrowser::applyExtension()
{
    if (!myFileManager || !myExtensions)
        return;
    UT_CharString extension;
    if (!myFileManager->getExtension(extension, textOf(myLastFileText)))
        extension = "";
    // "all" gathers the extensions of every entry and "current" those of the chosen entry. The
    // first decides whether the name already has a known extension, the second supplies the one to
    // add.
    std::vector<std::string> all, current;
    int currentEntry = myExtMenu ? myExtMenu->getInt() : -1;
    for (int i = 0; i < myExtensions->getNumExtensions(); i++)
    {
        const char *patterns = myExtensions->getExtensionPatterns(i);
        if (!patterns || !*patterns)
            continue;
        std::string text(patterns);
        size_t start = 0;
        // Patterns are separated by a comma and one space. In "*.pic, *.rat" the comma is at 5, so
        // the next piece starts at 7. The loop condition also keeps substr in range: after a
        // trailing comma, start is past the end and the loop stops.
        while (start <= text.size())
        {
            size_t comma = text.find(',', start);
            std::string piece =
                text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // Drops the leading "*.", so "*.pic" becomes "pic". A bare "*" has nothing after two
            // characters and becomes an empty piece.
            piece = piece.size() > 2 ? piece.substr(2) : std::string();
            all.push_back(piece);
            if (i == currentEntry)
                current.push_back(piece);
            if (comma == std::string::npos)
                break;
            start = comma + 2;
        }
    }
    const char *ext = textOf(extension);
    // A known extension from any entry is kept, even when another entry is chosen: "a.rat" stays
    // as it is while the "*.pic" entry is current.
    if (*ext)
        for (const std::string &e : all)
            if (e == ext)
                return;
    // The first pattern of the entry is the one added. An entry that starts with "*" gives an
    // empty piece, and the name is left alone.
    if (current.empty() || current.front().empty())
        return;
    UT_CharString result;
    if (!myFileManager->setExtension(result, textOf(myLastFileText), current.front().c_str(),
                                     false))
        return;
    // The remembered text and the field must both take the new name, or the next click on it would
    // not count as a repeat.
    myLastFileText = result;
    myFileValue.setString(textOf(result));
    myFileValue.changed(this, UI_VALUE_CHANGED);
}

void
SI_FileBrowser::directoryChanged(UI_Event *)
{
    UT_CharString text(textOf(myDirectoryValue));
    if (myLastListed.buffer() && same(text, textOf(myLastListed)))
        return;
    // An emptied field is put back to the directory listed last.
    if (!*textOf(text))
    {
        setText(myDirectoryValue, textOf(myLastListed));
        myDirectoryValue.changed(this, UI_VALUE_CHANGED);
    }
    else if (myFileManager)
    {
        UT_CharString cleaned;
        myFileManager->cleanPath(cleaned, textOf(text));
        // The field is rewritten only when cleaning changed the text and left something; an empty
        // cleaned path is ignored.
        if (!same(cleaned, textOf(text)) && *textOf(cleaned))
        {
            myDirectoryValue.setString(textOf(cleaned));
            myDirectoryValue.changed(this, UI_VALUE_CHANGED);
        }
    }
    rescan(false);
}

bool
SI_FileBrowser::isDirectoryDoubleClick(const char *picked)
{
    // One click on a folder's row selects it; a second on the same row
    // within the double-click time goes into it.
    MSG_Timer *timer = MSG_Timer::get();
    OS_Time now;
    if (timer)
        now = timer->getTime();
    else
        now.setToNow();
    // The deadline itself still counts. With 0.5 seconds, a click at 10.0 sets 10.5: a click on
    // the same row at 10.4 is the second, one at 10.6 starts over.
    const bool second = !myDirClickDeadline.isNever() && !myDirClickDeadline.isBefore(now) &&
                        same(myLastDirectoryClick, picked);
    if (second)
    {
        // Clearing the pending click makes a third quick click start a new pair instead of
        // entering another folder.
        myDirClickDeadline = OS_Time::never();
        myLastDirectoryClick = "";
        return true;
    }
    float seconds = 0.5f;
    if (UI_Settings *settings = UI_Settings::get())
        seconds = settings->getDoubleClickTimeout();
    myDirClickDeadline = now;
    myDirClickDeadline.addSeconds(seconds);
    myLastDirectoryClick = picked;
    return false;
}

void
SI_FileBrowser::directoryPicked(UI_Event *)
{
    // A pick from a list that has since been replaced names a row that is
    // no longer shown.
    const si_FB_ChooserQuery::Pick pick =
        myDirQuery ? myDirQuery->takePick() : si_FB_ChooserQuery::PICK_SET;
    if (pick == si_FB_ChooserQuery::PICK_STALE)
        return;
    if (!myFileManager)
        return;
    UT_CharString picked(textOf(myDirectoryPick));
    if (pick == si_FB_ChooserQuery::PICK_CLICK && !isDirectoryDoubleClick(textOf(picked)))
    {
        // Only the row shows as selected.
        if (UI_Chooser *rows = myDirList ? myDirList->getChooser() : nullptr)
            rows->refresh(UI_REFRESH_POSTED);
        return;
    }
    const char *dir = textOf(myDirectoryValue);
    if (!*dir || !*textOf(picked))
        return;
    UT_CharString joined;
    if (myFileManager->makePath(joined, dir, textOf(picked)))
    {
        myDirectoryValue.setString(textOf(joined));
        myDirectoryValue.changed(this, UI_VALUE_CHANGED);
        rescan(false);
    }
    // The rescan returns early for a closed browser or an unchanged directory, so the file text is
    // joined here as well. With an empty file field the full path is left as it was.
    if (*textOf(myFileValue))
        joinFullPath(true);
}

void
SI_FileBrowser::extensionChosen(UI_Event *)
{
    // Forced, because the directory text is the same and only the filter differs.
    rescan(true);
}

void
SI_FileBrowser::refreshPressed(UI_Event *)
{
    rescan(true);
}

void
SI_FileBrowser::hiddenToggled(UI_Event *)
{
    rescan(true);
}

void
SI_FileBrowser::folderUp(UI_Event *)
{
    if (!myFileManager)
        return;
    UT_CharString parent, last;
    if (!myFileManager->splitPath(parent, last, textOf(myDirectoryValue)))
        return;
    // A variable as the last part hides the real parent, so it is expanded and split again. With
    // JOB set to "/proj/shot", going up from "$JOB" leads to "/proj".
    if (textOf(last)[0] == '$')
    {
        char expanded[2048] = "";
        fpiDefaultGlobalVarExpand(textOf(last), expanded, int(sizeof(expanded)));
        UT_CharString p2, l2;
        if (myFileManager->splitPath(p2, l2, expanded))
            parent = p2;
        else
            parent = "";
    }
    // With no parent to go to, the directory stays as it is.
    if (!*textOf(parent))
        return;
    myDirectoryValue.setString(textOf(parent));
    myDirectoryValue.changed(this, UI_VALUE_CHANGED);
    rescan(false);
}

void
SI_FileBrowser::newFolder(UI_Event *)
{
    // The prompt and its value are made on first use and reused; each later call only clears the
    // name and opens the prompt again.
    if (!myPrompt)
    {
        myPrompt = new SI_PromptUser(true, "New Directory Name?", nullptr, getScreen());
        myNewDirectoryName = new UI_Value(UT_Value::STRING);
        myNewDirectoryName->setString("");
        myNewDirectoryName->addInterest(this, static_cast<UI_EventMethod>(
                                                  &SI_FileBrowser::newFolderNamed));
        myPrompt->setValue(myNewDirectoryName);
        myPrompt->setMessage("Enter the name of the new directory:");
    }
    myNewDirectoryName->setString("");
    myNewDirectoryName->changed(this, UI_VALUE_CHANGED);
    myPrompt->setValue(nullptr);
    myPrompt->setValue(myNewDirectoryName);
    myPrompt->setOpen(true);
}

void
SI_FileBrowser::newFolderNamed(UI_Event *event)
{
    // The source test skips the clearing done by newFolder, which signals the value with the
    // browser as its source.
    if (!event || !event->getValue() || event->getSource() == this || !myFileManager)
        return;
    const char *name = textOf(*myNewDirectoryName);
    if (!*name)
        return;
    // A directory is created only inside one the file manager can describe. The returned metadata
    // belongs to this method and is needed just for the test.
    PI_Metadata *info = myFileManager->getFileInfo(textOf(myDirectoryValue));
    if (!info)
        return;
    delete info;
    UT_CharString joined;
    if (myFileManager->makePath(joined, textOf(myDirectoryValue), name))
        myFileManager->makeDirectory(textOf(joined), true, true);
    // Forced, because the directory text has not changed although its contents may have.
    rescan(true);
}

// Keeps the present file manager when the name matches. Otherwise the old one is deleted and a new
// one made; a null name leaves none. "made" is true only when a new object exists, and pointers to
// the old one are then invalid.
void
SI_FileBrowser::replaceFileManager(const char *name, bool &made)
{
    made = false;
    if (myFileManager)
    {
        const char *current = myFileManager->getName();
        if (!name || !current || strcmp(current, name) != 0)
        {
            delete myFileManager;
            myFileManager = nullptr;
        }
    }
    if (!myFileManager && name)
    {
        myFileManager = new PI_FileMgr(name);
        made = true;
    }
}

void
SI_FileBrowser::fileManagerPicked(UI_Event *event)
{
    // setFileManager updates the menu with the browser as source; that must not be taken for a
    // pick.
    if (event && event->getSource() == this)
        return;
    bool made = false;
    replaceFileManager(myFMgrMenu->getItemName(myFMgrMenu->getInt()), made);
    if (made)
        rescan(true);
}

void
SI_FileBrowser::setFileManager(const char *name)
{
    bool made = false;
    replaceFileManager(name, made);
    if (!made)
        return;
    if (isOpen())
        rescan(true);
    // Entry 0 is shown when the name is not in the menu.
    myFMgrMenu->setInt(0);
    int index = 0;
    if (name && myFMgrMenu->findItem(name, index))
        myFMgrMenu->setInt(index);
    myFMgrMenu->changed(this, UI_VALUE_CHANGED);
}

void
SI_FileBrowser::compressToggled(UI_Event *)
{
    if (!myFileQuery)
        return;
    // No new listing is needed: the sequences found by the last rescan are kept, and the toggle
    // only changes how they are shown.
    myFileQuery->setCompressed(mySequencesFound && myCompress.getInt() != 0);
    myFileQuery->setSequences(&mySequences.getElements());
    relayoutList(myFileList);
}

void
SI_FileBrowser::relayoutList(SI_Chooser *list)
{
    if (!list)
        return;
    list->setLayoutValidUp(false);
    list->layout();
    // The rows are drawn in the list's own window, which the browser's
    // redraw does not reach.
    if (UI_Chooser *rows = list->getChooser())
        rows->refresh(UI_REFRESH_POSTED);
}

// Replaces the browser's metadata for the chosen file, so a pointer got from getMetadata is
// invalid after the next call. The file need not exist: myMetadata is then null and the panel is
// told so.
void
SI_FileBrowser::updateSelection(const char *name, const char *fullPath)
{
    // The arguments often point into the browser's own values; the copies stay valid while the
    // modifier and the panel run.
    UT_CharString nameCopy(name ? name : ""), pathCopy(fullPath ? fullPath : "");
    delete myMetadata;
    myMetadata = nullptr;
    if (mySequencesFound && myCompress.getInt() != 0)
        for (const PI_FileIDSeqList::Element &e : mySequences.getElements())
            if (same(e.name, textOf(nameCopy)) && e.metadata)
            {
                // Cloned because the browser deletes its metadata at the next selection, while the
                // sequence list keeps its own.
                myMetadata = e.metadata->clone();
                break;
            }
    if (!myMetadata && myFileManager)
        myMetadata = myFileManager->getFileInfo(textOf(pathCopy));
    // Runs before the panel is filled, so the panel shows the modified metadata.
    if (myMetadata && myModifier)
        myModifier->modifyMetadata(textOf(pathCopy), myMetadata, myFileManager);
    if (isOpen() && myPanel)
        myPanel->showFile(textOf(nameCopy), textOf(pathCopy), myMetadata, myFileManager);
}

void
SI_FileBrowser::resultEvent(UI_Event *event)
{
    // Skips the change signalled by onConfirmYes when it writes the chosen path.
    if (event && event->getSource() == this)
        return;
    resultChanged();
}

// Turns the caller's value into a directory and a file text. The value is tried as it stands, then
// relative to a base directory; if neither exists, the nearest existing parent is used.
void
SI_FileBrowser::resultChanged()
{
    if (!myResult || !myFileManager)
        return;
    UT_CharString s(textOf(*myResult));
    // An empty value does not stop here, so it still sets up a starting directory.
    if (*textOf(s) && same(s, textOf(myFullPath)))
        return;
    updateSelection(textOf(s), textOf(s));
    UT_CharString base;
    SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get();
    // The base is the latest directory remembered for this kind of browser, or else the file
    // manager's current directory.
    if (prefs && prefs->getNumRecentDirectories(myKind) > 0)
        base = prefs->getRecentDirectory(myKind, 0);
    if (!*textOf(base))
        base = myFileManager->getCurrentDirectory();
    if (!myMetadata)
    {
        UT_CharString joined;
        if (myFileManager->makePath(joined, textOf(base), textOf(s)))
        {
            updateSelection(textOf(s), textOf(joined));
            // The joined path replaces the value only when something exists there; otherwise the
            // walk below starts from the caller's own text.
            if (myMetadata)
                s = joined;
        }
    }
    bool set = false;
    if (!myMetadata)
    {
        // Walk up to the deepest existing parent. The walk stops when the
        // file manager cannot split the remainder or the remainder does not
        // shrink, and then takes the start directory: it never loops.
        UT_CharString c(textOf(s));
        while (!set)
        {
            if (!*textOf(c))
                break;
            UT_CharString dir, file;
            size_t before = strlen(textOf(c));
            bool split = myFileManager->splitPath(dir, file, textOf(c));
            if (!split || strlen(textOf(dir)) >= before)
            {
                c = "";
                continue;
            }
            // For "/a/b/c.pic" where only "/a" exists, the walk tries "/a/b", then "/a", and stops
            // with "/a" as directory and an empty file field.
            c = dir;
            PI_Metadata *info = myFileManager->getFileInfo(textOf(c));
            bool existing = isDirectory(info);
            delete info;
            if (existing)
            {
                setText(myDirectoryValue, textOf(c));
                myFileValue.setString("");
                set = true;
            }
        }
        // No parent exists, so the whole text is kept in the file field and can still be edited.
        if (!set)
        {
            setText(myDirectoryValue, myFileManager->getCurrentDirectory());
            myFileValue.setString(textOf(s));
            set = true;
        }
    }
    else if (isDirectory(myMetadata))
    {
        setText(myDirectoryValue, textOf(s));
        myFileValue.setString("");
        set = true;
    }
    // Reached only for an existing file that is not a directory, whose path is split over the two
    // fields.
    if (!set)
    {
        UT_CharString dir, file;
        if (myFileManager->splitPath(dir, file, textOf(s)))
        {
            myFileValue.setString(textOf(file));
            setText(myDirectoryValue,
                    *textOf(dir) ? textOf(dir) : myFileManager->getCurrentDirectory());
        }
        else
        {
            myFileValue.setString(textOf(s));
            setText(myDirectoryValue, textOf(base));
        }
    }
    // Both values are set before either is signalled, so a handler sees a matching directory and
    // file.
    myFileValue.changed(this, UI_VALUE_CHANGED);
    myDirectoryValue.changed(this, UI_VALUE_CHANGED);
    rescan(false);
    // The browser's own change of the file text is not seen by
    // fileNameChanged: join and select here, also when nothing was listed.
    joinFullPath(true);
    if (myFileQuery)
        myFileQuery->syncCurrent();
}

void
SI_FileBrowser::rememberChoices(const char *path)
{
    SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get();
    if (!prefs)
        return;
    // The path is empty when the browser has no result value, and then no recent file is added.
    if (myRememberFile && path && *path)
        prefs->addRecentFile(path);
    if (myFileManager && myFileManager->getName())
        prefs->setFileManager(myFileManager->getName());
    const char *dir = textOf(myDirectoryValue);
    // The comparison is with the literal text: "$HOME" is not added to the recent directories, but
    // its expanded path would be.
    if (strcmp(dir, "$HOME") != 0 && strcmp(dir, "$JOB") != 0)
        prefs->addRecentDirectory(myKind, dir);
    prefs->setShowHidden(myShowHidden.getInt() != 0);
    // Hidden files are stored every time, the compression setting only for browsers created to
    // remember it.
    if (myCompressRemembered)
        prefs->setCompressFileList(myCompress.getInt() != 0);
}

void
SI_FileBrowser::onConfirmYes(const UI_Action &)
{
    if (hasButton(APPLY) && !hasButton(OK))
    {
        // Return in the file field of a dialog confirmed by its Apply
        // button (the footage importer's "Import") applies, as a double
        // click does.
        getInterface().postMessage(new UI_Action(getAddress(), UI_Action::CONFIRM_APPLY),
                                   getAddress());
        return;
    }
    if (UI_Feel *lock = UI_Feel::getKeyboardLockFeel())
        lock->setKeyboardLock(false);
    UT_CharString path;
    if (myResult)
    {
        UT_CharString d(textOf(myDirectoryValue)), f(textOf(myFileValue));
        // This return and the one after a failed join leave the dialog open, with the result
        // unchanged and nothing remembered.
        if (!*textOf(d) && !*textOf(f))
        {
            OSprintf("Empty directory and file fields\n");
            return;
        }
        // A lone file text or a lone directory is taken unchanged, so confirming with an empty
        // file field chooses the directory itself.
        if (!*textOf(d))
            path = f;
        else if (!*textOf(f))
            path = d;
        else if (!makeFullPath(path, textOf(d), textOf(f)))
        {
            OSprintf("Couldn't concatenate dir and file values\n");
            return;
        }
        // Written before the notify message is posted, so the receiver finds the new path in the
        // value.
        myResult->setString(textOf(path));
        myResult->changed(this, UI_VALUE_CHANGED);
    }
    rememberChoices(textOf(path));
    if (!myNotify.isNull())
        getInterface().postMessage(new UI_Action(getAddress(), UI_Action::CONFIRM_YES), myNotify);
    setOpen(false);
}

// Puts back the directory stored at opening. The result value and the preferences are not touched.
void
SI_FileBrowser::onConfirmCancel(const UI_Action &)
{
    setText(myDirectoryValue, textOf(myDirectoryAtOpen));
    myDirectoryValue.changed(this, UI_VALUE_CHANGED);
    if (!myNotify.isNull())
        getInterface().postMessage(new UI_Action(getAddress(), UI_Action::CONFIRM_CANCEL),
                                   myNotify);
    setOpen(false);
}

bool
SI_FileBrowser::onTimer(const MSG_TimerNotify &notice)
{
    // Zero means no click is waiting. Confirming sets it to zero, so a notice that arrives later
    // is not taken as the browser's own.
    if (!myClickTimer || notice.getId() != myClickTimer)
        return false;
    myClickCount = 0;
    myClickTimer = 0;
    return true;
}
