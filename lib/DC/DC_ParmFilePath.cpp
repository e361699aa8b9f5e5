/*
 * Builds the row of a file parameter and joins its parts through shared values. The caller's file
 * value is bound to the text field and the browser, and its changes go to the plug-in through
 * DCtellParmChanged. The row's own browse value is bound to the button and the browser, and a
 * non-zero value opens the browser, which is made on first use and kept. The interests taken in
 * the constructor are removed in the destructor before anything is deleted.
 */
#include "DC_ParmFilePath.h"

#include "DC_ParmChange.h"
#include "PRM_Decl.h"
#include "SI_AlignedLabel.h"
#include "SI_FileBrowser.h"
#include "SI_IconButton.h"
#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"

#include <string>

namespace
{
const char *const theBuiltInManager = "filemanager";

PRM_Decl *
textDecl(const std::string &name, const char *label, const UI_Value *value)
{
    const char *text = value ? value->getString() : nullptr;
    return new PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name(name.c_str(), label),
                        PRM_DeclDefault(text ? text : ""), PRM_DeclRange(), PRM_UI_FILE_PATH);
}
} // namespace

DC_ParmFilePath::DC_ParmFilePath(PI_ParmBase *host, PI_EvalContext *context, UI_Value *align,
                                 const char *name, const char *label, UI_Value *file,
                                 UI_Value *manager)
    : SI_Container(true, SI_Looks::NONE,
                   new UI_LayoutHorizontal(UI_Layout::LEFT, 0, 2, 0, false)),
      myHost(host), myContext(context), myName(name), myLabel(label), myBrowse(0), myFile(file),
      myManager(manager)
{
    // A null name becomes "", since a std::string cannot be made from null. The name "lut" gives
    // the keys "lut.file_id" and "lut.file_mgr".
    const std::string base = name ? name : "";
    myFileIdDecl = textDecl(base + ".file_id", label, myFile);
    myFileMgrDecl = textDecl(base + ".file_mgr", label, myManager);

    addChild(new SI_AlignedLabel(label, align, SI_Looks::LABEL, UI_Layout::LEFT));
    auto *field = new SI_TextEditField(nullptr, nullptr, 0, SI_Looks::TEXT_FIELD);
    field->setValue(myFile);
    field->setStretchHorizontal(true);
    addChild(field);
    addChild(new UI_Feel(SI_Looks::lookOf(SI_Looks::PANEL), 3, 1));
    auto *browse = new SI_IconButton("File Browser/Launch", nullptr, UI_Button::PUSH,
                                     SI_Looks::BUTTON, 0, 0, 0, 0);
    browse->setValue(&myBrowse);
    addChild(browse);

    if (myFile)
        myFile->addInterest(this, static_cast<UI_EventMethod>(&DC_ParmFilePath::fileChanged));
    myBrowse.addInterest(this, static_cast<UI_EventMethod>(&DC_ParmFilePath::launchBrowser));
}

DC_ParmFilePath::~DC_ParmFilePath()
{
    // The file value is the caller's and may live longer than this row; an interest left behind
    // would call a deleted object.
    if (myFile)
        myFile->removeInterest(this);
    myBrowse.removeInterest(this);
    delete myBrowser;
    // The children are bound to the browse value, which goes before the
    // container's own clean-up.
    removeAllChildren();
    delete myFileIdDecl;
    delete myFileMgrDecl;
}

void
DC_ParmFilePath::fileChanged(UI_Event *event)
{
    // A call without an event counts as a full change.
    const int reason = event ? event->getReason() : UI_VALUE_CHANGED;
    // The three reasons shut out here do not stand for a newly chosen name. No plug-in record is
    // passed on, so the manager's current plug-in stays as it is.
    if (myHost && reason != UI_NO_REASON && reason != UI_VALUE_NEW &&
        reason != UI_VALUE_RANGE_CHANGED)
        DCtellParmChanged(this, myHost, myContext, nullptr, getParmName(), reason);
}

void
DC_ParmFilePath::launchBrowser(UI_Event *)
{
    // A change of the browse value to 0 arrives here too and must not open anything.
    if (myBrowse.getInt() == 0)
        return;
    if (!myBrowser)
    {
        myBrowser = new SI_FileBrowser(nullptr, nullptr, nullptr, myFile, false,
                                       "Choose A LUT File..", 0, this, false, true, 3, 0, false,
                                       false);
        const char *manager = myManager ? myManager->getString() : nullptr;
        // A missing or empty manager name falls back to the built-in one.
        myBrowser->setFileManager(manager && *manager ? manager : theBuiltInManager);
        // A look-up table is one file, never a numbered sequence.
        myBrowser->setSequencesListed(false);
        myBrowser->setValue(&myBrowse);
    }
    myBrowser->open();
}

bool
DC_ParmFilePath::revertToDefault()
{
    const char *text = myFile ? myFile->getString() : nullptr;
    // With no name to clear, the file manager is left alone as well and nothing is announced.
    if (!text || !*text)
        return false;
    myFile->setString("");
    if (myManager)
        myManager->setString(theBuiltInManager);
    // Announced after both values are set; this reason passes the filter in fileChanged, so the
    // plug-in hears of the revert.
    myFile->changed(nullptr, UI_VALUE_CHANGED);
    return true;
}
