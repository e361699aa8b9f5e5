#include "SI_FileBrowser.h"

#include "MSG_TimerNotify.h"
#include "PI_FileMgr.h"
#include "PI_Metadata.h"
#include "SI_Chooser.h"
#include "SI_Container.h"
#include "SI_FB_ExtensionList.h"
#include "SI_FB_InfoPanel.h"
#include "SI_FileBrowserPrefs.h"
#include "SI_IconButton.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_OptionMenuButton.h"
#include "SI_PromptUser.h"
#include "SI_Split.h"
#include "SI_TextEditField.h"
#include "SI_TextEditSelect.h"
#include "UI_Action.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutPercentHorizontal.h"
#include "UI_LayoutVertical.h"
#include "si_FBDir_DynMenuList.h"
#include "si_FBExt_DynMenuList.h"
#include "si_FBFMgr_DynMenuList.h"
#include "si_FB_ChooserQuery.h"
#include "si_FB_DefaultExtList.h"
#include "si_FB_DefaultInfoPanel.h"

const MSG_Handlers<SI_FileBrowser> SI_FileBrowser::theHandlers = {
    MSG_Handlers<SI_FileBrowser>::on<&SI_FileBrowser::onConfirmYes>(UI_Action::getTable(),
                                                                   UI_Action::CONFIRM_YES),
    MSG_Handlers<SI_FileBrowser>::on<&SI_FileBrowser::onConfirmCancel>(
        UI_Action::getTable(), UI_Action::CONFIRM_CANCEL),
    MSG_Handlers<SI_FileBrowser>::on<&SI_FileBrowser::onTimer>(MSG_TimerNotify::getTable(), 0),
};

namespace {

const int theMinimumWidth = 600;
const int theMinimumHeight = 475;

template <class Method>
UI_EventMethod
callback(Method method)
{
    return static_cast<UI_EventMethod>(method);
}

SI_Container *
row(UI_Layout *layout, bool fillHeight)
{
    auto *c = new SI_Container(true, SI_Looks::NONE, layout);
    c->setStretchHorizontal(true);
    c->setStretchVertical(fillHeight);
    return c;
}

} // namespace

// The window flags are the top-level window's business; every caller
// passes 0 and the dialog window takes none.
SI_FileBrowser::SI_FileBrowser(SI_FB_MetadataModifier *modifier, SI_FB_ExtensionList *extensions,
                               SI_FB_InfoPanel *panel, UI_Value *result,
                               bool compressRemembered, const char *title, int, UI_Feel *parent,
                               bool autoExtension, bool buildNow, int buttonMask,
                               int browserKind, bool rememberFile, bool builtInOnly)
    : SI_DialogWindow(title ? title : "Choose File:", buttonMask, nullptr,
                      parent ? parent->getScreen() : -1, false),
      myFileValue(UT_Value::STRING), myFullPath(UT_Value::STRING), myModifier(modifier),
      myRememberFile(rememberFile), myDirectoryValue(UT_Value::STRING),
      myDirectoryPick(UT_Value::STRING), myParent(0), myRefresh(0), myNewDirectory(0),
      myShowHidden(0), myCompress(0), myDirectoryAtOpen(UT_Value::STRING),
      myCompressRemembered(compressRemembered), myAutoExtension(autoExtension),
      myKind(browserKind)
{
    myExtensions = extensions ? extensions : new si_FB_DefaultExtList();
    myPanel = panel ? panel : new si_FB_DefaultInfoPanel(false, SI_Looks::NONE);
    myDirMenu = new si_FBDir_DynMenuList(browserKind);
    myExtMenu = new si_FBExt_DynMenuList(myExtensions);
    myExtMenu->setInt(0);
    myFMgrMenu = new si_FBFMgr_DynMenuList(builtInOnly);

    SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get();
    int index = 0;
    if (prefs && myFMgrMenu->findItem(prefs->getFileManager(), index))
    {
        myFMgrMenu->setInt(index);
        myFileManager = new PI_FileMgr(prefs->getFileManager());
    }

    myPanel->setStretchHorizontal(true);
    myPanel->setStretchVertical(true);
    myPanel->setLayoutNatural(true, true);

    myDirQuery = new si_FB_ChooserQuery(true, &myDirectoryPick);
    myFileQuery = new si_FB_ChooserQuery(false, &myFileValue);

    if (result)
        setResultValue(result);

    if (prefs)
    {
        myShowHidden.setInt(prefs->getShowHidden() ? 1 : 0);
        if (myCompressRemembered)
            myCompress.setInt(prefs->getCompressFileList() ? 1 : 0);
    }

    myFileValue.addInterest(this, callback(&SI_FileBrowser::fileNameChanged));
    myDirectoryPick.addInterest(this, callback(&SI_FileBrowser::directoryPicked));
    myDirectoryValue.addInterest(this, callback(&SI_FileBrowser::directoryChanged));
    myExtMenu->addInterest(this, callback(&SI_FileBrowser::extensionChosen));
    myFMgrMenu->addInterest(this, callback(&SI_FileBrowser::fileManagerPicked));
    myParent.addInterest(this, callback(&SI_FileBrowser::folderUp));
    myRefresh.addInterest(this, callback(&SI_FileBrowser::refreshPressed));
    myNewDirectory.addInterest(this, callback(&SI_FileBrowser::newFolder));
    myShowHidden.addInterest(this, callback(&SI_FileBrowser::hiddenToggled));
    myCompress.addInterest(this, callback(&SI_FileBrowser::compressToggled));
    myFullPath.setString("");

    if (!myResult)
    {
        const char *start = nullptr;
        if (prefs && prefs->getNumRecentDirectories(myKind) > 0)
            start = prefs->getRecentDirectory(myKind, 0);
        if ((!start || !*start) && myFileManager)
            start = myFileManager->getCurrentDirectory();
        if (start && *start)
        {
            UT_CharString text(start);
            myDirectoryValue.setString(text.buffer());
            directoryChanged(nullptr);
        }
    }

    if (buildNow)
    {
        setNaturalSize();
        createWindow();
        buildContents();
    }
}

SI_FileBrowser::~SI_FileBrowser()
{
    myModifier = nullptr;
    if (myContents)
    {
        removeChild(myContents);
        delete myContents;
        myContents = nullptr;
    }
    else
        delete myPanel;
    myPanel = nullptr;
    if (myResult)
        myResult->removeInterest(this);
    myResult = nullptr;
    myFileValue.removeInterest(this);
    myDirectoryPick.removeInterest(this);
    myDirectoryValue.removeInterest(this);
    myParent.removeInterest(this);
    myRefresh.removeInterest(this);
    myNewDirectory.removeInterest(this);
    myShowHidden.removeInterest(this);
    myCompress.removeInterest(this);
    myExtMenu->removeInterest(this);
    myFMgrMenu->removeInterest(this);
    delete myDirMenu;
    delete myExtMenu;
    delete myFMgrMenu;
    delete myExtensions;
    delete myDirQuery;
    delete myFileQuery;
    delete myFileManager;
    delete myPrompt;
    if (myNewDirectoryName)
        myNewDirectoryName->removeInterest(this);
    delete myNewDirectoryName;
    delete myMetadata;
    clearLists();
}

void
SI_FileBrowser::buildContents()
{
    myContents = row(new UI_LayoutVertical(2, 2, 2, 0, false), true);

    SI_Container *top = row(new UI_LayoutHorizontal(5, 0, 2, 0, false), false);
    auto *directoryField = new SI_TextEditSelect("Directory:", myDirMenu, 1, 0, 0, 0);
    directoryField->setValue(&myDirectoryValue);
    directoryField->setStretchHorizontal(true);
    directoryField->setStretchVertical(false);
    top->addChild(directoryField);
    SI_Container *buttons = row(new UI_LayoutHorizontal(5, 0, 2, 0, false), false);
    struct ButtonSpec
    {
        const char *iconSet;
        int type;
        UI_Value *value;
        const char *help;
    };
    const ButtonSpec specs[] = {
        {"File Browser/FolderUp", 0, &myParent, "filebrowser.folderup"},
        {"File Browser/Refresh", 0, &myRefresh, "filebrowser.refresh"},
        {"File Browser/FolderNew", 0, &myNewDirectory, "filebrowser.foldernew"},
        {"File Browser/Hidden", 2, &myShowHidden, "filebrowser.showhidden"},
        {"File Browser/Compress", 2, &myCompress, "filebrowser.compressvars"},
    };
    for (const ButtonSpec &spec : specs)
    {
        auto *button = new SI_IconButton(spec.iconSet, nullptr, spec.type, SI_Looks::BUTTON, 0, 0,
                                         2, 1);
        button->setValue(spec.value);
        button->setHelpTag(spec.help);
        buttons->addChild(button);
        if (spec.value == &myCompress)
        {
            myCompressButton = button;
            button->setEnabled(mySequencesListed);
        }
    }
    top->addChild(buttons);
    myContents->addChild(top);

    auto *percent = new UI_LayoutPercentHorizontal(true, 5, 0, 0, 0, false);
    SI_Container *lists = row(percent, true);
    myDirList = new SI_Chooser(20, myDirQuery, true, true);
    myDirList->setStretchHorizontal(true);
    myDirList->setStretchVertical(true);
    lists->addChild(myDirList);
    lists->addChild(new SI_Split(true, 8));
    myFileList = new SI_Chooser(20, myFileQuery, true, true);
    myFileList->setStretchHorizontal(true);
    myFileList->setStretchVertical(true);
    lists->addChild(myFileList);
    myPanel->buildContents();
    lists->addChild(new SI_Split(true, 8));
    lists->addChild(myPanel);
    // One share per child, in the child order.
    while (percent->getShareCount() > 0)
        percent->eraseShare(0);
    for (float share : {0.35f, -1.0f, 0.35f, -1.0f, 0.3f})
        percent->appendShare(share);
    myContents->addChild(lists);

    SI_Container *bottom = row(new UI_LayoutVertical(2, 0, 2, 0, false), false);
    myFileField = new SI_TextEditField("File:", nullptr, 1, SI_Looks::TEXT_FIELD, 0, 0, 0);
    myFileField->setValue(&myFileValue);
    // Return in the field confirms the dialog, as its OK button does.
    myFileField->setPassConfirmActions(true);
    myFileField->setStretchHorizontal(true);
    myFileField->setStretchVertical(false);
    bottom->addChild(myFileField);
    myPathLabel = new SI_Label("", SI_Looks::LABEL, 0, 0, 0, 2, 1);
    myPathLabel->setStretchHorizontal(true);
    bottom->addChild(myPathLabel);
    SI_Container *menus = row(new UI_LayoutHorizontal(5, 0, 2, 0, false), false);
    menus->addChild(new SI_Label("Extension: ", SI_Looks::LABEL, 2, 0, 0, 2, 1));
    auto *extButton = new SI_OptionMenuButton(myExtMenu, SI_Looks::OPTION_MENU_BUTTON);
    extButton->setHelpTag("filebrowser.extpopup");
    extButton->setStretchHorizontal(true);
    menus->addChild(extButton);
    menus->addChild(new SI_Label("File Manager: ", SI_Looks::LABEL, 2, 0, 0, 2, 1));
    myFMgrButton = new SI_OptionMenuButton(myFMgrMenu, SI_Looks::OPTION_MENU_BUTTON);
    myFMgrButton->setHelpTag("filebrowser.fmgrpopup");
    myFMgrButton->setStretchHorizontal(true);
    myFMgrButton->setEnabled(!myFileManagerLocked);
    menus->addChild(myFMgrButton);
    bottom->addChild(menus);
    myContents->addChild(bottom);

    addChild(myContents);
    buildButtonRow();
    setDirectoriesOnly(myDirectoriesOnly);
}

void
SI_FileBrowser::getNaturalSize(int &width, int &height)
{
    SI_DialogWindow::getNaturalSize(width, height);
    if (width < theMinimumWidth)
        width = theMinimumWidth;
    if (height < theMinimumHeight)
        height = theMinimumHeight;
}

void
SI_FileBrowser::open()
{
    SI_DialogWindow::open();
    myDirectoryAtOpen.setString(myDirectoryValue.getString());
    rescan(true);
}

void
SI_FileBrowser::interestDeleted(UI_Object *deleted)
{
    if (deleted == myResult)
        myResult = nullptr;
    SI_DialogWindow::interestDeleted(deleted);
}

MSG_Message *
SI_FileBrowser::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

void
SI_FileBrowser::setResultValue(UI_Value *value)
{
    if (myResult)
        myResult->removeInterest(this);
    myResult = value;
    if (!myResult)
        return;
    myResult->addInterest(this, callback(&SI_FileBrowser::resultEvent));
    myFullPath.setString("");
    myFullPath.changed(this, UI_VALUE_CHANGED);
    if (myPathLabel)
        myPathLabel->setText("");
    resultChanged();
}

const char *
SI_FileBrowser::getFileManagerName() const
{
    return myFileManager ? myFileManager->getName() : nullptr;
}

const char *
SI_FileBrowser::getFullPath() const
{
    const char *text = myFullPath.getString();
    return text ? text : "";
}

const char *
SI_FileBrowser::getFormatName() const
{
    if (!myExtMenu || !myExtensions)
        return nullptr;
    return myExtensions->getFormatName(myExtMenu->getInt());
}

PI_Metadata *
SI_FileBrowser::getMetadata()
{
    if (!myMetadata)
    {
        myFullPath.setString("");
        resultChanged();
    }
    return myMetadata;
}

void
SI_FileBrowser::releaseMetadata()
{
    delete myMetadata;
    myMetadata = nullptr;
}

void
SI_FileBrowser::setDirectoriesOnly(bool on)
{
    myDirectoriesOnly = on;
    if (!myFileQuery)
        return;
    if (myFileList)
        myFileList->setEnabled(!on);
    if (myFileField)
        myFileField->setEnabled(!on);
}

void
SI_FileBrowser::setFileManagerLocked(bool on)
{
    myFileManagerLocked = on;
    if (myFMgrButton)
        myFMgrButton->setEnabled(!on);
}

void
SI_FileBrowser::setSequencesListed(bool on)
{
    if (mySequencesListed == on)
        return;
    mySequencesListed = on;
    if (myCompressButton)
        myCompressButton->setEnabled(on);
    if (isOpen())
        rescan(true);
}

void
SI_FileBrowser::clearLists()
{
    myDirectories.clear();
    myFiles.clear();
    mySequences.clear();
}

void
SI_FileBrowser::setText(UI_Value &value, const char *text)
{
    // The text may be the value's own: copy it first.
    UT_CharString copy(text ? text : "");
    value.setString(copy.buffer() ? copy.buffer() : "");
}
