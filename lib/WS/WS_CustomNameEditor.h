#ifndef WS_CustomNameEditor_h
#define WS_CustomNameEditor_h

#include "COPUI_NameFileBatch.h"
#include "COPUI_NameListEditor.h"

// "Manage Custom": the custom network files ("*.custom" along the custom
// group node search path) by name, renamed and deleted in place. A file
// "my.custom.custom" is listed as "my"; a name found twice is listed twice,
// and a change of it goes to the file found first.
class WS_CustomNameEditor : public COPUI_NameListEditor
{
public:
    // Screen -1 is the default screen. The names are read at once.
    explicit WS_CustomNameEditor(int screen = -1);
    ~WS_CustomNameEditor() override;

    void getNames(NameList &names) override;
    // Shows "An error occurred while changing customs" when a change
    // failed or a new name cannot name a file; then the node menus read
    // their custom nodes again.
    void applyChanges(const NameList &deleted, const NameList &oldNames,
                      const NameList &newNames) override;

    const std::vector<std::string> &getPaths() const { return myFiles.getPaths(); }

private:
    int myScreen;
    COPUI_NameFileBatch myFiles;
};

#endif
