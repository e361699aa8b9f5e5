/*
 * Edits a file preference as a path, with the file manager's name kept beside it. edit splits the
 * row's text into the two, and pathChanged joins them again and writes the row. The field and the
 * browser share myPath, so a path from either one arrives at pathChanged.
 */
#include "PREFUI_EditFile.h"

#include "OS_Printf.h"
#include "PREFUI_Text.h"
#include "SI_Container.h"
#include "SI_FileBrowser.h"
#include "SI_IconButton.h"
#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"

PREFUI_EditFile::PREFUI_EditFile() : myPath(""), myBrowse(0)
{
    auto *row = new SI_Container(true, SI_Looks::NONE,
                                 new UI_LayoutHorizontal(UI_Layout::LEFT, 0, 0, 0, false));
    auto *field = new SI_TextEditField(nullptr, nullptr, 0, SI_Looks::TEXT_FIELD, 300);
    field->setValue(&myPath);
    row->addChild(field);
    row->addChild(new UI_Feel(SI_Looks::get()->getLook(SI_Looks::PANEL), 3, 1));
    auto *browse = new SI_IconButton("File Browser/Launch", nullptr, UI_Button::RADIO,
                                     SI_Looks::BUTTON, 0, 0, 0, 0);
    browse->setValue(&myBrowse);
    row->addChild(browse);
    addChild(row);
    myPath.addInterest(this, static_cast<UI_EventMethod>(&PREFUI_EditFile::pathChanged));
    myBrowse.addInterest(this, static_cast<UI_EventMethod>(&PREFUI_EditFile::browsePressed));
}

// The browser holds the addresses of myPath and myBrowse, so it is deleted here, before those
// members are destroyed.
PREFUI_EditFile::~PREFUI_EditFile()
{
    myPath.removeInterest(this);
    myBrowse.removeInterest(this);
    delete myBrowser;
    removeAllChildren();
}

void
PREFUI_EditFile::edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text)
{
    PREFUI_EditBase::edit(list, value, row, text);
    UT_CharString path, manager;
    if (!PREFUI_Text::splitFile(text, path, manager))
        return;
    myManager = manager;
    myPath.setString(path.buffer() ? path.buffer() : "");
    myPath.changed(this, UI_VALUE_CHANGED);
    // An existing browser has to follow the new row, because pathChanged takes the manager's name
    // from it in preference to myManager.
    if (myBrowser)
        myBrowser->setFileManager(myManager.buffer());
}

void
PREFUI_EditFile::pathChanged(UI_Event *event)
{
    if (!isUserChange(event) || !getList())
        return;
    // Once there is a browser, its manager counts, so one chosen there goes into the row's text;
    // until then the manager read from the row is kept.
    const char *manager = myBrowser ? myBrowser->getFileManagerName() : myManager.buffer();
    UT_CharString text;
    PREFUI_Text::joinFile(manager, myPath.getString(), text);
    OSprintf("Setting value to '%s'\n", text.buffer());
    setValueText(text.buffer());
}

void
PREFUI_EditFile::browsePressed(UI_Event *event)
{
    // A value of 0 opens nothing, so only switching the button on gets past here.
    if (!isUserChange(event) || myBrowse.getInt() == 0)
        return;
    if (!myBrowser)
    {
        myBrowser = new SI_FileBrowser(nullptr, nullptr, nullptr, &myPath, false,
                                       "Choose A File...", 0, this, false, true, 3, 0, false,
                                       false);
        myBrowser->setFileManager(myManager.buffer());
        // The browser gets the same value as the button, so the two share one state.
        myBrowser->setValue(&myBrowse);
    }
    myBrowser->open();
    if (hasRowValue())
    {
        // Worked out on each press, since the same browser serves rows of different kinds.
        bool directoryOnly = false, managerFixed = false;
        PREFUI_Text::browserMode(getRowKind(), directoryOnly, managerFixed);
        myBrowser->setDirectoriesOnly(directoryOnly);
        myBrowser->setFileManagerLocked(managerFixed);
    }
}
