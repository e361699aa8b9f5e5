#ifndef NP_FilePath_h
#define NP_FilePath_h

#include "NP_Base.h"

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

    // --- NP_Base ---------------------------------------------------------------------

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    // Itself for the group's, "file_id"'s and "file_mgr"'s addresses.
    NP_Base *findWidget(const PRM_Id &parm) override;
    // Shows "file_id" where it differs from the shown name.
    void update(const OP_Notify *note) override;
    const char *getClassName() const override { return "NP_FilePath"; }

    UI_Value *getFileNameValue() const { return myFileName; }
    UI_Value *getBrowseValue() const { return myBrowse; }
    SI_FileBrowser *getBrowser() const { return myBrowser; }
    // The browser, made (with its file manager) when there is none yet.
    SI_FileBrowser *ensureBrowser();

    // The width of the file name's field.
    static constexpr int theFieldWidth = 260;

protected:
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

    UI_Value *myBrowse;
    UI_Value *myFileName;
    SI_FileBrowser *myBrowser = nullptr;
};

#endif
