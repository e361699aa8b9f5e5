#ifndef DC_ParmFilePath_h
#define DC_ParmFilePath_h

#include "SI_Container.h"
#include "UI_Value.h"
#include "UT_CharString.h"

class PI_EvalContext;
class PI_ParmBase;
class PRM_Decl;
class SI_FileBrowser;
class UI_Event;

// A plug-in's file parameter: its label, a field holding the file name and
// a button that opens a file browser ("Choose A LUT File..") on the file
// manager the file-manager value names. A change of the file name tells the
// plug-in and the listeners as the other parameter widgets do.
//
// It declares its two keys itself (text values named <name>.file_id and
// <name>.file_mgr, defaulting to what the two values hold when it is made).
class DC_ParmFilePath : public SI_Container
{
public:
    // The two values stay the caller's.
    DC_ParmFilePath(PI_ParmBase *host, PI_EvalContext *context, UI_Value *align,
                    const char *name, const char *label, UI_Value *file, UI_Value *manager);
    // Deletes the browser and the two declarations.
    ~DC_ParmFilePath() override;

    // An empty file name and the built-in file manager, the file change
    // announced; false when the name was empty already.
    bool revertToDefault();

    const PRM_Decl *getFileIdDecl() const { return myFileIdDecl; }
    const PRM_Decl *getFileMgrDecl() const { return myFileMgrDecl; }
    // The parameter's name (the feel itself has none).
    const char *getParmName() const { return myName.buffer() ? myName.buffer() : ""; }
    UI_Value &getBrowseValue() { return myBrowse; }
    SI_FileBrowser *getBrowser() const { return myBrowser; }

private:
    void fileChanged(UI_Event *event);
    void launchBrowser(UI_Event *event);

    PI_ParmBase *myHost;
    PI_EvalContext *myContext;
    UT_CharString myName;
    UT_CharString myLabel;
    UI_Value myBrowse;
    UI_Value *myFile;
    UI_Value *myManager;
    PRM_Decl *myFileIdDecl = nullptr;
    PRM_Decl *myFileMgrDecl = nullptr;
    SI_FileBrowser *myBrowser = nullptr;
};

#endif
