/*
 * Edits a file name held in a parameter group, through a text field and a browse button. The field
 * and the browser share myFileName, so typing and choosing both end in fileNameChanged(), which
 * commits the members file_id and file_mgr as actions. myBrowse opens the browser, which is made
 * on first need. In the other direction update() brings the stored name back into the shared
 * value. When a format member is named and found, its menu forms a second row, and updates, flag
 * notices and parameter changes are passed on to it.
 */
#include "NP_FilePath.h"

#include "NP_AlignedContainer.h"
#include "NP_AnimateControls.h"
#include "NP_ParmMenu.h"
#include "NP_parmMenuChoices.h"
#include "NP_State.h"
#include "OP_Action.h"
#include "OP_ActionParmSet.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "SI_Container.h"
#include "SI_FileBrowser.h"
#include "SI_IconButton.h"
#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

#include <cstring>
#include <string>

NP_FilePath::NP_FilePath(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_Base(node, parm, state), myBrowse(new UI_Value(0)), myFileName(new UI_Value(""))
{
    myBrowse->addInterest(this, static_cast<UI_EventMethod>(&NP_FilePath::browseToggled));
    myFileName->addInterest(this, static_cast<UI_EventMethod>(&NP_FilePath::fileNameChanged));
}

NP_FilePath::~NP_FilePath()
{
    // The format menu's row sits in this widget's feels: it goes first;
    // the field, the button and the browser are bound to the values.
    deleteFormatMenu();
    delete getTopFeel();
    setTopFeel(nullptr);
    deleteBrowser();
    myBrowse->removeInterest(this);
    myFileName->removeInterest(this);
    delete myBrowse;
    delete myFileName;
}

void
NP_FilePath::deleteFormatMenu()
{
    // The interest is dropped while the menu is still there to reach its choices through.
    if (myFormatMenu && myFormatMenu->getChoices())
        myFormatMenu->getChoices()->removeInterest(this);
    delete myFormatMenu;
    myFormatMenu = nullptr;
}

void
NP_FilePath::formatChanged()
{
}

void
NP_FilePath::formatEvent(UI_Event *event)
{
    // The menu's own showing of the stored format is no choice.
    if (event && event->getReason() == UI_VALUE_CHANGED && event->getSource() != myFormatMenu)
        formatChanged();
}

void
NP_FilePath::deleteBrowser()
{
    delete myBrowser;
    myBrowser = nullptr;
}

PRM_Parm *
NP_FilePath::member(const char *name) const
{
    auto *group = dynamic_cast<PRM_List *>(getParm());
    return group ? dynamic_cast<PRM_Parm *>(group->findChild(name)) : nullptr;
}

// A missing member, a failed read and a null buffer all give an empty string, so callers need to
// test only for that.
std::string
NP_FilePath::memberText(const char *name) const
{
    PRM_Parm *parm = member(name);
    UT_CharString text;
    if (!parm || !parm->getString(text))
        return "";
    return text.buffer() ? text.buffer() : "";
}

SI_FileBrowser *
NP_FilePath::createBrowser(UI_Feel *parent)
{
    return new SI_FileBrowser(nullptr, nullptr, nullptr, nullptr, false, "Choose A File...", 0,
                              parent, false, false, 3, 0, false, false);
}

SI_FileBrowser *
NP_FilePath::ensureBrowser()
{
    // The browser is kept until deleteBrowser(). If createBrowser() gives none, null is returned
    // and the next call tries again.
    if (!myBrowser)
    {
        myBrowser = createBrowser(getTopFeel());
        if (!myBrowser)
            return nullptr;
        myBrowser->setResultValue(myFileName);
        const std::string manager = memberText("file_mgr");
        if (!manager.empty())
            myBrowser->setFileManager(manager.c_str());
    }
    return myBrowser;
}

UI_Feel *
NP_FilePath::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    (void)flat;
    (void)noAligned;
    deleteFormatMenu();
    delete getTopFeel();
    setTopFeel(nullptr);
    // The two values outlive the feels, so they are reset for the new row. No changed() follows,
    // as building a row is not a choice of a file.
    myBrowse->setInt(0);
    myFileName->setString(memberText("file_id").c_str());
    auto *top = new SI_Container(true, SI_Looks::NONE, new UI_LayoutVertical(0, 0, 2, 0, false));
    UT_CharString label;
    getParmLabel(label);
    UI_Feel *level = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    buildRow(level, row, aligned, label.buffer(), column, owner, false, false);
    const bool embedded = getState() && getState()->isEmbedded();
    auto *field = new SI_TextEditField(nullptr, nullptr, 0, SI_Looks::TEXT_FIELD,
                                       embedded ? theFieldWidth : thePaneFieldWidth, 0);
    field->setValue(myFileName);
    field->setStretchHorizontal(true);
    setHelp(field);
    row->addChild(field);
    int width = 0, height = 0;
    NP_AnimateControls::getIconSize(width, height);
    auto *browse = new SI_IconButton("File Browser/Launch", nullptr, 3, SI_Looks::BUTTON, width,
                                     height, 0, 0);
    browse->setValue(myBrowse);
    // buildRow() may hand back no aligned container; the button then goes straight into the row.
    // Otherwise the container is sized after the button is in it, so that the button counts.
    if (aligned)
    {
        aligned->addChild(browse);
        aligned->setNaturalSize();
        row->addChild(aligned);
    }
    else
    {
        row->addChild(browse);
    }
    top->addChild(level);
    setTopFeel(top);
    if (getParm())
        top->setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    auto *group = dynamic_cast<PRM_List *>(getParm());
    // The format row needs a group, a member name and a member found under it. Failing one of
    // these, myFormatMenu stays null as deleteFormatMenu() left it, which is why the other methods
    // test it.
    PRM_Base *format =
        group && !myFormatMember.empty() ? group->findChild(myFormatMember.c_str()) : nullptr;
    if (format)
    {
        myFormatMenu = new NP_ParmMenu(getNode(), format, getState());
        myFormatMenu->initialize();
        if (UI_Feel *feels = myFormatMenu->createFeels(column, owner, false, false))
            top->addChild(feels);
        if (myFormatMenu->getChoices())
            myFormatMenu->getChoices()->addInterest(
                this, static_cast<UI_EventMethod>(&NP_FilePath::formatEvent));
    }
    return top;
}

NP_Base *
NP_FilePath::findWidget(const PRM_Id &parm)
{
    // The group and its two file members share this row, so all three ids lead to this widget.
    // Other ids are tried on the format menu, and null means not found.
    if (parm == getParmId())
        return this;
    for (const char *name : {"file_id", "file_mgr"})
        if (PRM_Parm *m = member(name))
            if (m->getId() == parm)
                return this;
    return myFormatMenu ? myFormatMenu->findWidget(parm) : nullptr;
}

void
NP_FilePath::showStoredName()
{
    // Without the member memberText() would return an empty string, and the shown name would be
    // wiped.
    if (!member("file_id"))
        return;
    const std::string stored = memberText("file_id");
    const char *shown = myFileName->getString() ? myFileName->getString() : "";
    // Equal texts end here, so an update that leaves the name alone sends no event. A null string
    // counts as empty.
    if (stored == shown)
        return;
    myFileName->setString(stored.c_str());
    myFileName->changed(this, UI_VALUE_CHANGED);
}

void
NP_FilePath::update(const OP_Notify *note)
{
    showStoredName();
    if (myFormatMenu)
        myFormatMenu->update(note);
}

void
NP_FilePath::showFlags(const OP_NotifyParmFlag &note)
{
    if (myFormatMenu)
        myFormatMenu->showFlags(note);
}

void
NP_FilePath::setParm(OP_Node *node, PRM_Base *parm)
{
    NP_Base::setParm(node, parm);
    auto *group = dynamic_cast<PRM_List *>(parm);
    PRM_Base *format =
        group && !myFormatMember.empty() ? group->findChild(myFormatMember.c_str()) : nullptr;
    // The existing menu is pointed at the new group's member instead of being rebuilt, so its
    // feels stay in place.
    if (myFormatMenu && format)
        myFormatMenu->setParm(node, format);
}

void
NP_FilePath::browseToggled(UI_Event *)
{
    // A return of the value to 0 is an event as well and must not open anything.
    if (myBrowse->getInt() == 0)
        return;
    if (!ensureBrowser())
        return;
    // The stored name and manager may have changed since the browser was made, so both are brought
    // up to date before each opening. With no manager stored, the browser keeps the one it has.
    showStoredName();
    const std::string manager = memberText("file_mgr");
    if (!manager.empty())
        myBrowser->setFileManager(manager.c_str());
    myBrowser->open();
}

void
NP_FilePath::fileNameChanged(UI_Event *event)
{
    // A UI_VALUE_NEW event commits nothing; other reasons, and a call without an event, go on to
    // the commit.
    if (event && event->getReason() == UI_VALUE_NEW)
        return;
    // The browser is needed even for a typed name: commitPlain() asks it for the manager and posts
    // nothing without it.
    if (SI_FileBrowser *browser = ensureBrowser())
    {
        // The browser's kept information is of another file: read it again.
        const char *own = browser->getFileValue().getString();
        const char *shown = myFileName->getString();
        if (std::strcmp(own ? own : "", shown ? shown : "") != 0)
            browser->releaseMetadata();
    }
    // The posts made by commitFile() fall between begin and end, so the name and its manager form
    // one change.
    beginChange("file selected");
    commitFile();
    endChange();
}

// Posts a text for one member at the current time. A member the group lacks is skipped, and a null
// text is sent as an empty string.
void
NP_FilePath::postText(const char *memberName, const char *text, bool userSet)
{
    PRM_Parm *parm = member(memberName);
    if (!parm)
        return;
    post(new OP_ActionParmSet(getAddress(), OP_ACTION_SET_PARM, parm->getId(), currentTime(),
                              UT_Value(text ? text : ""), userSet));
}

void
NP_FilePath::commitPlain()
{
    // All is checked before the first post, so a name is not sent when its manager cannot be.
    if (!getParm() || !myBrowser || !member("file_id") || !member("file_mgr"))
        return;
    postText("file_id", myFileName->getString(), true);
    // A browser without a manager of the stored name (a plug-in missing
    // here) has none to tell: the stored name is kept rather than cleared.
    const char *manager = myBrowser->getFileManagerName();
    const std::string stored = memberText("file_mgr");
    // For example, with "a" stored and an empty name from the browser, "a" is posted again; with
    // "b" from the browser, "b" replaces it.
    postText("file_mgr", manager && *manager ? manager : stored.c_str(), true);
}

void
NP_FilePath::commitFile()
{
    commitPlain();
}
