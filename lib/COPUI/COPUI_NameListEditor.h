#ifndef COPUI_NameListEditor_h
#define COPUI_NameListEditor_h

#include "SI_DialogWindow.h"
#include "UT_CharString.h"

#include <vector>

class SI_ScrollFinite;
class UI_Action;
class UI_Event;

// A dialog that lists names (of files the program keeps) for renaming in
// place and deleting. Renames keep the names pairwise different; nothing is
// applied until OK, when the subclass gets the deleted names and the
// renamed (old, new) pairs. The dialog itself touches no file.
class COPUI_NameListEditor : public SI_DialogWindow
{
public:
    typedef std::vector<UT_CharString> NameList;

    // The dialog with OK and Cancel, its window made at once; screen -1 is
    // the default screen.
    COPUI_NameListEditor(const char *title, int screen = -1);
    ~COPUI_NameListEditor() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // At least 250 by 200.
    void getNaturalSize(int &width, int &height) override;

    // The subclass supplies the names and applies the result.
    virtual void getNames(NameList &names) = 0;
    virtual void applyChanges(const NameList &deleted, const NameList &oldNames,
                              const NameList &newNames) = 0;

    // Fills the dialog from getNames; the subclass calls it once after
    // construction.
    void build();

    const NameList &getGivenNames() const { return myNames; }
    const NameList &getEditedNames() const { return myEditedNames; }
    const NameList &getDeletedNames() const { return myDeletedNames; }
    SI_ScrollFinite *getScrollList() const { return myList; }

private:
    MSG_Message *onDelete(UI_Action *action);
    MSG_Message *onConfirmYes(UI_Action *action);
    MSG_Message *onConfirmNo(UI_Action *action);
    static const MSG_Handlers<COPUI_NameListEditor> theHandlers;

    // A row's text changed: its name is made unlike every other row's.
    void renameCheck(UI_Event *event);

    NameList myNames;
    NameList myEditedNames;
    NameList myDeletedNames;
    SI_ScrollFinite *myList = nullptr;
};

#endif
