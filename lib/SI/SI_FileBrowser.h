#ifndef SI_FileBrowser_h
#define SI_FileBrowser_h

#include "MSG_Address.h"
#include "MSG_Handlers.h"
#include "OS_Time.h"
#include "PI_FileIDList.h"
#include "PI_FileIDSeqList.h"
#include "SI_DialogWindow.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <vector>

class MSG_TimerNotify;
class PI_FileMgr;
class PI_Metadata;
class SI_Chooser;
class SI_FB_ExtensionList;
class SI_FB_InfoPanel;
class SI_FB_MetadataModifier;
class SI_IconButton;
class SI_Label;
class SI_OptionMenuButton;
class SI_PromptUser;
class SI_TextEditField;
class UI_Action;
class UI_Event;
class si_FBDir_DynMenuList;
class si_FBExt_DynMenuList;
class si_FBFMgr_DynMenuList;
class si_FB_ChooserQuery;

// The system's file chooser: one directory of the current file manager's
// name space as a list of sub-directories and a list of files, with the
// caller's information panel beside them, a "Directory:" field with a
// menu of parent and recent places, a "File:" field, the extension and
// file-manager menus and buttons for the parent directory, a refresh, a
// new directory, hidden files and sequence compression. Every name goes
// through the file manager, never to the operating system.
//
// The chosen path is written into the caller's result value and, when a
// notify address is set, the confirmation is posted there. Callers make
// the browser once and open it whenever a file is wanted.
class SI_FileBrowser : public SI_DialogWindow
{
public:
    // The extension list (null for the default "All Files") and the panel
    // (null for the default one) become the browser's; the modifier and
    // the result value stay the caller's. A null title is "Choose File:".
    SI_FileBrowser(SI_FB_MetadataModifier *modifier, SI_FB_ExtensionList *extensions,
                   SI_FB_InfoPanel *panel, UI_Value *result, bool compressRemembered,
                   const char *title, int windowFlags, UI_Feel *parent, bool autoExtension,
                   bool buildNow, int buttonMask, int browserKind, bool rememberFile,
                   bool builtInOnly);
    ~SI_FileBrowser() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void interestDeleted(UI_Object *deleted) override;
    // The dialog's size, never below 600 x 475.
    void getNaturalSize(int &width, int &height) override;
    // Centred; lists the directory anew and remembers it as the one a
    // cancel goes back to.
    void open() override;

    // The rows of the window and the button row; a derived browser that
    // passed buildNow false calls it at the end of its constructor.
    void buildContents();

    void setResultValue(UI_Value *value);
    UI_Value *getResultValue() const { return myResult; }
    void setFileManager(const char *name);
    // Null without a file manager.
    const char *getFileManagerName() const;
    PI_FileMgr *getFileManager() const { return myFileManager; }
    const char *getFullPath() const;
    const char *getFormatName() const;
    // The metadata of the chosen file (the browser's); null when none.
    PI_Metadata *getMetadata();
    void releaseMetadata();
    void setDirectoriesOnly(bool on);
    void setFileManagerLocked(bool on);
    // Whether numbered files are grouped into sequence entries (on by
    // default). A browser that picks one file of a kind that is never a
    // sequence (projects, curves, settings) turns it off: every file is
    // listed on its own and the sequence toggle is disabled.
    void setSequencesListed(bool on);
    bool getSequencesListed() const { return mySequencesListed; }
    void setNotifyAddress(const MSG_Address &address) { myNotify = address; }
    void setKind(int kind) { myKind = kind; }
    int getKind() const { return myKind; }
    void setAutoExtension(bool on) { myAutoExtension = on; }
    void setMetadataModifier(SI_FB_MetadataModifier *modifier) { myModifier = modifier; }
    SI_FB_InfoPanel *getInfoPanel() const { return myPanel; }
    // Lists the directory again; without force only when it changed.
    void rescan(bool force);
    // Whether a name typed into the file field names a whole path: it
    // begins with "/", or with "$" or "~" and expands to one.
    static bool isWholePath(const char *name);

    // What the widgets show and edit.
    UI_Value &getFileValue() { return myFileValue; }
    UI_Value &getDirectoryValue() { return myDirectoryValue; }
    UI_Value &getDirectoryPickValue() { return myDirectoryPick; }
    UI_Value &getShowHiddenValue() { return myShowHidden; }
    UI_Value &getCompressValue() { return myCompress; }
    UI_Value &getParentValue() { return myParent; }
    UI_Value &getNewDirectoryValue() { return myNewDirectory; }
    SI_PromptUser *getPrompt() const { return myPrompt; }
    si_FBExt_DynMenuList *getExtensionMenu() const { return myExtMenu; }
    si_FBFMgr_DynMenuList *getFileManagerMenu() const { return myFMgrMenu; }
    si_FB_ChooserQuery *getDirectoryQuery() const { return myDirQuery; }
    si_FB_ChooserQuery *getFileQuery() const { return myFileQuery; }
    SI_Chooser *getDirectoryList() const { return myDirList; }
    SI_Chooser *getFileList() const { return myFileList; }
    const std::vector<UT_CharString> &getDirectories() const { return myDirectories.getNames(); }
    const std::vector<UT_CharString> &getFiles() const { return myFiles.getNames(); }
    const PI_FileIDSeqList &getSequences() const { return mySequences; }
    bool getSequencesFound() const { return mySequencesFound; }
    int getListingCount() const { return myListings; }
    const char *getLastListed() const { return myLastListed.buffer() ? myLastListed.buffer() : ""; }

protected:
    // The keys go to the file field and the lists under the pointer, where
    // a name is typed: opening gives no button the keyboard.
    bool focusesDefaultButton() const override { return false; }
    // Adds the extension of the current entry to a typed name that has
    // none of the list's extensions.
    void applyExtension();
    // Stores the browser's current settings (file manager, directory,
    // hidden files, compression, and the path as a recent file when the
    // browser remembers files) in the browser preferences.
    void rememberChoices(const char *path);

private:
    void fileNameChanged(UI_Event *event);
    void directoryChanged(UI_Event *event);
    void directoryPicked(UI_Event *event);
    // Whether this click on the folder's row is the second of a double
    // click; else it starts one.
    bool isDirectoryDoubleClick(const char *picked);
    void extensionChosen(UI_Event *event);
    void fileManagerPicked(UI_Event *event);
    void folderUp(UI_Event *event);
    void refreshPressed(UI_Event *event);
    void newFolder(UI_Event *event);
    void newFolderNamed(UI_Event *event);
    void hiddenToggled(UI_Event *event);
    void compressToggled(UI_Event *event);
    // Lays the list out again and redraws its rows.
    void relayoutList(SI_Chooser *list);
    void resultEvent(UI_Event *event);
    void resultChanged();
    void updateSelection(const char *name, const char *fullPath);
    // Sets the full path, the path label and the selection when the join
    // of the directory and the file text differs from the full path.
    void joinFullPath(bool onlyWhenDifferent);
    // The path of the name in the directory: the name itself when it is
    // a whole path, else the file manager's join.
    bool makeFullPath(UT_CharString &out, const char *directory, const char *name) const;
    // Shows the path, expanded, under the file field.
    void showPath(const char *path);
    void replaceFileManager(const char *name, bool &made);
    void clearLists();
    void setText(UI_Value &value, const char *text);

    void onConfirmYes(const UI_Action &action);
    void onConfirmCancel(const UI_Action &action);
    bool onTimer(const MSG_TimerNotify &notice);

    UI_Value myFileValue;
    UI_Value myFullPath;
    SI_Label *myPathLabel = nullptr;
    PI_FileMgr *myFileManager = nullptr;
    PI_Metadata *myMetadata = nullptr;
    SI_FB_MetadataModifier *myModifier;
    PI_FileIDList myDirectories;
    PI_FileIDList myFiles;
    PI_FileIDSeqList mySequences;
    si_FBDir_DynMenuList *myDirMenu = nullptr;
    si_FBExt_DynMenuList *myExtMenu = nullptr;
    si_FBFMgr_DynMenuList *myFMgrMenu = nullptr;
    SI_FB_ExtensionList *myExtensions = nullptr;
    SI_FB_InfoPanel *myPanel = nullptr;
    UT_CharString myLastListed;
    UT_CharString myLastFileText;
    bool mySequencesFound = false;
    bool myRememberFile;
    si_FB_ChooserQuery *myDirQuery = nullptr;
    SI_Chooser *myDirList = nullptr;
    si_FB_ChooserQuery *myFileQuery = nullptr;
    SI_Chooser *myFileList = nullptr;
    SI_PromptUser *myPrompt = nullptr;
    UI_Value *myNewDirectoryName = nullptr;
    SI_TextEditField *myFileField = nullptr;
    SI_OptionMenuButton *myFMgrButton = nullptr;
    UI_Value *myResult = nullptr;
    UI_Value myDirectoryValue;
    UI_Value myDirectoryPick;
    UI_Value myParent;
    UI_Value myRefresh;
    UI_Value myNewDirectory;
    UI_Value myShowHidden;
    UI_Value myCompress;
    UI_Value myDirectoryAtOpen;
    MSG_Address myNotify;
    bool myCompressRemembered;
    bool myAutoExtension;
    bool myDirectoriesOnly = false;
    bool myFileManagerLocked = false;
    bool mySequencesListed = true;
    SI_IconButton *myCompressButton = nullptr;
    int myKind;
    int myClickCount = 0;
    int myClickTimer = 0;
    UT_CharString myLastDirectoryClick;
    OS_Time myDirClickDeadline;
    int myListings = 0;
    UI_Container *myContents = nullptr;

    static const MSG_Handlers<SI_FileBrowser> theHandlers;
};

#endif
