#ifndef NP_FilePath_h
#define NP_FilePath_h

#include "NP_Base.h"

#include <string>

class NP_ParmMenu;
class PI_Metadata;
class PRM_Parm;
class SI_FileBrowser;
class UI_Event;
class UI_Value;

// A file group ("file_id", the file name, and "file_mgr", the file
// manager's name) shown as one text field and a browse button. Typing a
// name, or choosing one in the file browser, writes the name and the
// file manager to the node in one undo step ("file selected"). The name
// is shown and sent exactly as given.
class NP_FilePath : public NP_Base
{
public:
    NP_FilePath(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_FilePath() override;

    // --- Added virtual operations -----------------------------------------------

    // The widget's file browser, with its title, extensions and panel.
    virtual SI_FileBrowser *createBrowser(UI_Feel *parent);
    // Writes the file name and the file manager to the node.
    virtual void commitFile();

    // The user chose another entry of the format menu.
    virtual void formatChanged();

    // --- NP_Base ---------------------------------------------------------------------

    // The file row, and under it the format menu of a group with one.
    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    // Itself for the group's, "file_id"'s and "file_mgr"'s addresses; the
    // format menu for the format member's.
    NP_Base *findWidget(const PRM_Id &parm) override;
    // Shows "file_id" where it differs from the shown name; the format
    // menu takes the notice too.
    void update(const OP_Notify *note) override;
    // The format menu's.
    void showFlags(const OP_NotifyParmFlag &note) override;
    // The base's, then the format menu's on the new group's member.
    void setParm(OP_Node *node, PRM_Base *parm) override;
    const char *getClassName() const override { return "NP_FilePath"; }

    UI_Value *getFileNameValue() const { return myFileName; }
    UI_Value *getBrowseValue() const { return myBrowse; }
    SI_FileBrowser *getBrowser() const { return myBrowser; }
    // The menu of the group's format member; none without one.
    NP_ParmMenu *getFormatMenu() const { return myFormatMenu; }
    // The browser, made (with its file manager) when there is none yet.
    SI_FileBrowser *ensureBrowser();

    // The width of the file name's field, which stretches across what the
    // row leaves. In the node panel's pane it asks for less, so that the
    // default layout's panel holds the row whole and rows stretched to the
    // widest one (a range's end field) do not run past the panel's edge;
    // panels embedded in dialogs keep the wider field they are laid out for.
    static constexpr int theFieldWidth = 260;
    static constexpr int thePaneFieldWidth = 140;

protected:
    // The group's member that the format menu edits (image files).
    void setFormatMember(const char *name) { myFormatMember = name ? name : ""; }
    // The member of the group by name; none without one.
    PRM_Parm *member(const char *name) const;
    // The member's text at frame 1 ("" without one).
    std::string memberText(const char *name) const;
    // "setparm" of "file_id" with the shown name and of "file_mgr" with the
    // browser's file manager; nothing without both members.
    void commitPlain();
    // Shows "file_id" when it differs (announced with this as source).
    void showStoredName();
    void postText(const char *memberName, const char *text, bool userSet);
    // The browser goes before what a subclass gave it (its modifier).
    void deleteBrowser();

private:
    void browseToggled(UI_Event *event);
    void fileNameChanged(UI_Event *event);
    void formatEvent(UI_Event *event);
    void deleteFormatMenu();

    UI_Value *myBrowse;
    UI_Value *myFileName;
    SI_FileBrowser *myBrowser = nullptr;
    std::string myFormatMember;
    NP_ParmMenu *myFormatMenu = nullptr;
};

#endif
