#ifndef WS_CustomSave_h
#define WS_CustomSave_h

#include "COPUI_Request.h"
#include "UT_CharString.h"

class PJ_Project;

// Saving the selected nodes as a custom node type: the name typed is
// checked so that the file stays in the user's "Custom" folder, the
// project writes the selection into "<name>.custom" there, and the node
// menus are told to read their custom nodes again.
class WS_CustomSave
{
public:
    explicit WS_CustomSave(const MSG_Address &sender) : myRequest(sender) {}

    // False, with the reason, for a name that is empty, "." or "..", or
    // holds "/" or a control character.
    static bool checkName(const char *name, UT_CharString &why);
    // The file of a name in the user's "Custom" folder (made when
    // missing); false, with the reason, for a refused name or no folder.
    static bool customPath(const char *name, UT_CharString &path, UT_CharString &why);

    // Asks the project to write its selection into the name's file, then
    // has the node menus reload; false, with the reason and nothing sent,
    // when the name or the folder is refused or there is no project.
    bool save(PJ_Project *project, const char *name, UT_CharString &why) const;
    // Tells the node-menu groups that the custom nodes changed, so that
    // every node menu reads them again.
    void reloadNodeMenus() const;

private:
    COPUI_Request myRequest;
};

#endif
