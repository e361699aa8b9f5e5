#ifndef PREFUI_Editor_h
#define PREFUI_Editor_h

#include "PREFUI_ChooserQuery.h"
#include "SI_DialogWindow.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <vector>

template <class Owner>
class MSG_Handlers;
class PREFUI_EditList;
class PREFUI_Notify;
class UI_Action;
class PREFUI_EditValue;
class PREF_Group;
class SI_Button;
class SI_Chooser;
class UI_Container;
class UI_Event;
class UI_WindowCreator;

// The preference editor window: the groups of one preference tree as a
// tree of folding sections titled by the groups' buttons on the left, the chosen group's
// values in a two-column list on the right with the editor of the selected
// value below. Edits stay in the groups' lists until OK or Apply writes
// them, each list inside one change bloc; Cancel drops them. "Edit
// Preferences" edits "User Interface" and, after applying, has every window
// redrawn with the new settings; "Edit Project Preferences" edits the
// current project's tree.
class PREFUI_Editor : public SI_DialogWindow
{
public:
    PREFUI_Editor(const char *rootPath, const char *title, UI_WindowCreator *type, int screen);
    ~PREFUI_Editor() override;

    // The two window types and their commands in "Window"; false, and the
    // rest skipped, when a command cannot be registered.
    static bool start();
    static void stop();
    static UI_TopLevelWindow *createGeneral(UI_WindowCreator *creator, const char *name,
                                            int screen, int openFlags);
    static UI_TopLevelWindow *createProject(UI_WindowCreator *creator, const char *name,
                                            int screen, int openFlags);

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void getNaturalSize(int &width, int &height) override;
    void open() override;

    void applyAll();
    void revertAll();

    int getNumGroups() const { return int(myGroups.size()); }
    const char *getGroupName(int index) const;
    PREFUI_EditList *getGroupList(int index) const;
    SI_Button *getGroupButton(int index) const;
    // Switches the group's button on, as a click does.
    void chooseGroup(int index);
    PREFUI_EditList *getShownList() const { return myQuery.getList(); }
    UI_Value &getSelection() { return mySelection; }
    PREFUI_EditValue *getValueEditor() const { return myValueEditor; }
    SI_Chooser *getChooser() const { return myChooser; }
    PREFUI_ChooserQuery &getQuery() { return myQuery; }
    const char *getRootPath() const { return myRootPath.buffer() ? myRootPath.buffer() : ""; }
    // How often the list was laid out and redrawn for its rows.
    int getListRebuilds() const { return myListRebuilds; }

private:
    struct Group
    {
        UI_Value *value;
        PREFUI_EditList *list;
        SI_Button *button;
        UT_CharString name;
    };

    void buildContents();
    void fillTree(UI_Container *tree);
    void addGroup(PREF_Group *group, UI_Container *tree);
    void groupChosen(UI_Event *event);
    void closeWindow();
    void onOk(const UI_Action &action);
    void onCancel(const UI_Action &action);
    void onApply(const UI_Action &action);
    void onListChanged(const PREFUI_Notify &note);
    static const MSG_Handlers<PREFUI_Editor> theHandlers;

    UT_CharString myRootPath;
    std::vector<Group> myGroups;
    PREFUI_ChooserQuery myQuery;
    UI_Value mySelection;
    SI_Chooser *myChooser = nullptr;
    PREFUI_EditValue *myValueEditor = nullptr;
    bool myLaidOut = false;
    int myListRebuilds = 0;
};

#endif
