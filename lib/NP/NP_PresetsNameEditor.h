#ifndef NP_PresetsNameEditor_h
#define NP_PresetsNameEditor_h

#include "COPUI_NameFileBatch.h"
#include "COPUI_NameListEditor.h"

#include <string>

// "Manage Presets": the presets of one node type (the files
// "<type>/*.preset" along the node preset search path, the user default
// "Default.preset" left out) by name, renamed and deleted in place.
class NP_PresetsNameEditor : public COPUI_NameListEditor
{
public:
    // The node type names the folder; a type that cannot name a folder
    // lists nothing. Screen -1 is the default screen.
    NP_PresetsNameEditor(const char *type, int screen = -1);
    ~NP_PresetsNameEditor() override;

    void getNames(NameList &names) override;
    // Shows "An error occurred while changing presets" when a change failed
    // or a new name cannot name a file.
    void applyChanges(const NameList &deleted, const NameList &oldNames,
                      const NameList &newNames) override;

    const std::vector<std::string> &getPaths() const { return myFiles.getPaths(); }

    // The preset files of the type in search path order, the default left
    // out; none for a type that cannot name a folder.
    static std::vector<std::string> findPresets(const char *type);

private:
    std::string myType;
    int myScreen;
    COPUI_NameFileBatch myFiles;
};

#endif
