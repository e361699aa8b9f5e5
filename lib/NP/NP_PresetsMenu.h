#ifndef NP_PresetsMenu_h
#define NP_PresetsMenu_h

#include "SI_DynMenuList.h"

#include <string>
#include <vector>

class OP_Node;
class SI_PromptUser;
class UI_Event;

// The menu of the name strip's "Presets" button: the presets of the shown
// node's type by name, then "User Defaults" (when the user has a default
// preset), "Project Defaults", "Save As User Default", "Save As..." and,
// when there are presets, "Manage Presets...". Choosing an entry acts on
// the node the menu was given.
class NP_PresetsMenu : public SI_DynMenuList
{
public:
    // The folder is the node type name; none lists no presets.
    explicit NP_PresetsMenu(const char *folder = nullptr);
    ~NP_PresetsMenu() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;

    // The node the entries act on; the folder follows its type.
    void setNode(OP_Node *node, int screen = -1);
    void setFolder(const char *folder);
    const std::string &getFolder() const { return myFolder; }
    void invalidate() { myScanned = false; }

    int getNumPresets();
    // Empty beyond the end.
    std::string getPresetPath(int index);
    std::string getDefaultPath();

    // What choosing the entry does.
    void choose(int index);
    // Posts "save_preset" for "<user folder>/Presets/<type>/<name>.preset";
    // a name that cannot name a file is refused with a message. False when
    // nothing was posted.
    bool save(const char *name);
    // Returns the node's parameters to their defaults, then reads the file
    // into it; nothing for a file that cannot be opened.
    void load(const std::string &path);
    SI_PromptUser *getPrompt() const { return myPrompt; }
    UI_Object *getManager() const { return myManager; }

private:
    void scan();
    void chosen(UI_Event *event);
    void promptAnswered(UI_Event *event);
    void managerClosed(UI_Event *event);

    std::string myFolder;
    bool myScanned = false;
    std::vector<std::string> myPaths;
    std::vector<std::string> myNames;
    std::string myDefault;
    // Given by the strip, which follows the node shown.
    OP_Node *myNode = nullptr;
    int myScreen = -1;
    SI_PromptUser *myPrompt = nullptr;
    UI_Value *myPromptValue = nullptr;
    bool mySettingPrompt = false;
    UI_Object *myManager = nullptr;
    UI_Value *myManagerOpen = nullptr;
};

#endif
