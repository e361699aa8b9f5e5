#ifndef PREFUI_EditFile_h
#define PREFUI_EditFile_h

#include "PREFUI_EditBase.h"
#include "UI_Value.h"
#include "UT_CharString.h"

class SI_FileBrowser;

// A path field and a button that opens a file browser, for file
// preferences, whose text is the file manager's name, "|" and the path.
// The browser is made on first use and belongs to the editor.
class PREFUI_EditFile : public PREFUI_EditBase
{
public:
    PREFUI_EditFile();
    ~PREFUI_EditFile() override;

    void edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text) override;

    using PREFUI_EditBase::getPath;
    UI_Value &getPath() { return myPath; }
    UI_Value &getBrowse() { return myBrowse; }
    const char *getFileManager() const { return myManager.buffer() ? myManager.buffer() : ""; }
    SI_FileBrowser *getBrowser() const { return myBrowser; }

private:
    void pathChanged(UI_Event *event);
    void browsePressed(UI_Event *event);

    UT_CharString myManager;
    UI_Value myPath;
    UI_Value myBrowse;
    SI_FileBrowser *myBrowser = nullptr;
};

#endif
