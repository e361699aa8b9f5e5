/*
 * Offers the presets of one folder, named after the node's operator, as menu entries and carries
 * out the chosen one. The paths, names and default are filled together by scan(); a new folder, a
 * save or a closed manager clears myScanned, and the next query scans again. The menu listens to
 * itself, so a choice runs through chosen() to choose(), which loads a file, sends the node an
 * action or opens a dialog. The dialogs answer through UI_Values owned here.
 */
#include "NP_PresetsMenu.h"

#include "COPUI_NameFileBatch.h"
#include "COPUI_Request.h"
#include "COP_Reader.h"
#include "FRD_Reader.h"
#include "NP_PresetsNameEditor.h"
#include "OP_Action.h"
#include "OP_ActionSaveLoad.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "OS_File.h"
#include "OS_FileStream.h"
#include "PI_PathCache.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_PromptUser.h"
#include "UI_Event.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

const char *const theRefusal =
    "'%s' cannot name a preset: a name may not be empty, \".\" or \"..\", nor hold \"/\" or "
    "control characters";

// Makes the folder with its missing parents; false (why set) when it
// cannot be made.
bool
makeFolder(const std::string &path, std::string &why)
{
    // Each "/" after the first character, and the end of the path, closes one prefix to make:
    // "/a/b" makes "/a" and then "/a/b". Starting at 1 keeps the empty prefix before a leading "/"
    // out.
    for (size_t at = 1; at <= path.size(); ++at)
    {
        if (at != path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
        {
            why = std::strerror(errno);
            return false;
        }
    }
    // EEXIST was accepted above, but it is also what mkdir reports when a plain file has that
    // name, so the result is checked to be a directory.
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        why = "not a directory";
        return false;
    }
    return true;
}

void
showMessage(int screen, const std::string &text)
{
    if (SI_ErrorDialogMgr *errors = SI_ErrorDialogMgr::get())
        errors->showMessage(screen, text.c_str());
}

} // namespace

NP_PresetsMenu::NP_PresetsMenu(const char *folder) : myFolder(folder ? folder : "")
{
    addInterest(this, static_cast<UI_EventMethod>(&NP_PresetsMenu::chosen));
    if (!myFolder.empty())
        scan();
}

NP_PresetsMenu::~NP_PresetsMenu()
{
    removeInterest(this);
    // Each dialog is deleted before the value it is bound to.
    delete myPrompt;
    delete myPromptValue;
    delete myManager;
    delete myManagerOpen;
}

void
NP_PresetsMenu::setNode(OP_Node *node, int screen)
{
    myNode = node;
    myScreen = screen;
    const OP_Operator *op = node ? node->getOperator() : nullptr;
    // Without a node or an operator the folder becomes empty; scan() then finds nothing and save()
    // returns false.
    setFolder(op ? op->getName().buffer() : nullptr);
}

void
NP_PresetsMenu::setFolder(const char *folder)
{
    const std::string next = folder ? folder : "";
    // The same name keeps the lists, so moving between nodes of one operator does not search
    // again.
    if (next == myFolder)
        return;
    myFolder = next;
    myScanned = false;
}

void
NP_PresetsMenu::scan()
{
    myPaths.clear();
    myNames.clear();
    myDefault.clear();
    myScanned = true;
    if (myFolder.empty())
        return;
    myPaths = NP_PresetsNameEditor::findPresets(myFolder.c_str());
    COPUI_NameFileBatch names(".preset", false);
    // Names and paths run in parallel: getItemLabel() and choose() use one index for both.
    for (const std::string &path : myPaths)
        myNames.push_back(names.nameOf(path));
    // The folder name becomes part of a path below, so a name unfit for that leaves the default
    // empty, and "User Defaults" is not offered.
    if (!COPUI_NameFileBatch::isSafeName(myFolder))
        return;
    // The first default along the path is the user's.
    UT_CharString found;
    if (PI_PathCache *cache = PI_PathCache::get())
        cache->findFile(found, PI_PathCache::PRESET_PATH, (myFolder + "/Default.preset").c_str());
    myDefault = found.buffer() ? found.buffer() : "";
}

int
NP_PresetsMenu::getNumPresets()
{
    if (!myScanned)
        scan();
    return int(myPaths.size());
}

std::string
NP_PresetsMenu::getPresetPath(int index)
{
    if (!myScanned)
        scan();
    return index >= 0 && size_t(index) < myPaths.size() ? myPaths[size_t(index)] : std::string();
}

std::string
NP_PresetsMenu::getDefaultPath()
{
    if (!myScanned)
        scan();
    return myDefault;
}

int
NP_PresetsMenu::getNumItems()
{
    const int n = getNumPresets();
    const int d = myDefault.empty() ? 0 : 1;
    // With presets there are also a separator and five fixed entries; without them the separator
    // and "Manage Presets..." drop out, leaving four. Three presets and a user default give 10
    // items. getItemLabel() has to follow the same layout.
    return n > 0 ? n + 6 + d : 4 + d;
}

const char *
NP_PresetsMenu::getItemLabel(int index)
{
    const int n = getNumPresets();
    if (index < 0)
        return nullptr;
    if (index < n)
        return myNames[size_t(index)].c_str();
    if (n > 0)
    {
        if (index == n)
            return nullptr;
        // Skips the presets and their separator so that the rest counts from 0: with 3 presets,
        // index 4 becomes 0.
        index -= n + 1;
    }
    if (!myDefault.empty())
    {
        if (index == 0)
            return "User Defaults";
        --index;
    }
    // The null entry is a separator; choose() ignores it as it does any index without a label.
    static const char *const theFixed[] = {"Project Defaults", nullptr, "Save As User Default",
                                           "Save As...", "Manage Presets..."};
    if (index >= 0 && index < (n > 0 ? 5 : 4))
        return theFixed[index];
    return nullptr;
}

void
NP_PresetsMenu::chosen(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED)
        return;
    choose(getInt());
}

void
NP_PresetsMenu::choose(int index)
{
    // Asking for the label also makes sure that the scan has run before myPaths and myDefault are
    // used.
    const char *label = getItemLabel(index);
    if (!label)
        return;
    const int n = getNumPresets();
    // Presets are recognised by index before any label is compared, so a preset that is named like
    // a fixed entry still loads.
    if (index < n)
        load(myPaths[size_t(index)]);
    else if (std::strcmp(label, "User Defaults") == 0)
        load(myDefault);
    else if (std::strcmp(label, "Project Defaults") == 0)
    {
        if (OP_Node *node = myNode)
            COPUI_Request(getAddress())
                .post(new OP_Action(getAddress(), OP_ACTION_REVERT_TO_DEFAULTS), node->getAddress());
    }
    else if (std::strcmp(label, "Save As User Default") == 0)
        save("Default");
    else if (std::strcmp(label, "Save As...") == 0)
    {
        if (!myPrompt)
        {
            myPrompt = new SI_PromptUser(true, "Name for Preset?", nullptr, myScreen);
            myPrompt->setMessage("Enter the name of the new preset:");
            myPromptValue = new UI_Value("");
            myPromptValue->addInterest(
                this, static_cast<UI_EventMethod>(&NP_PresetsMenu::promptAnswered));
        }
        // Clearing the field announces a change that promptAnswered() listens to. The flag keeps
        // it from being taken for an answer, which would try to save under an empty name.
        mySettingPrompt = true;
        myPromptValue->setString("");
        myPromptValue->changed(this, 1);
        mySettingPrompt = false;
        myPrompt->setValue(myPromptValue);
        myPrompt->open();
    }
    else if (std::strcmp(label, "Manage Presets...") == 0)
    {
        // The manager is built anew for the present folder, and an earlier one goes before its
        // value.
        delete myManager;
        delete myManagerOpen;
        auto *manager = new NP_PresetsNameEditor(myFolder.c_str(), myScreen);
        myManager = manager;
        myManagerOpen = new UI_Value(0);
        manager->setValue(myManagerOpen);
        myManagerOpen->addInterest(this,
                                   static_cast<UI_EventMethod>(&NP_PresetsMenu::managerClosed));
        manager->open();
    }
}

void
NP_PresetsMenu::promptAnswered(UI_Event *event)
{
    if (mySettingPrompt || !event || event->getReason() != UI_VALUE_CHANGED || !myPromptValue)
        return;
    const char *text = myPromptValue->getString();
    save(text ? text : "");
}

void
NP_PresetsMenu::managerClosed(UI_Event *event)
{
    // The value is bound to the dialog's open state, so only a change to 0 means closed.
    if (!event || event->getReason() != UI_VALUE_CHANGED || !myManagerOpen ||
        myManagerOpen->getInt() != 0)
        return;
    // Deleted from the queue, never inside the dialog's own close.
    UI_Object *manager = myManager;
    UI_Value *open = myManagerOpen;
    // The members are cleared before the deletes, so a further notice during them would stop at
    // the null test above.
    myManager = nullptr;
    myManagerOpen = nullptr;
    delete manager;
    delete open;
    // Presets may have changed in the manager, so the next query scans again.
    myScanned = false;
}

bool
NP_PresetsMenu::save(const char *name)
{
    OP_Node *node = myNode;
    const std::string text = name ? name : "";
    if (!node || myFolder.empty())
        return false;
    if (!COPUI_NameFileBatch::isSafeName(text) || !COPUI_NameFileBatch::isSafeName(myFolder))
    {
        // The message quotes the name that failed, the typed one first; snprintf cuts a long one
        // to fit the buffer.
        const std::string shown = COPUI_NameFileBatch::isSafeName(text) ? myFolder : text;
        char buffer[512];
        std::snprintf(buffer, sizeof(buffer), theRefusal, shown.c_str());
        showMessage(myScreen, buffer);
        return false;
    }
    UT_CharString user;
    if (!OSgetUserDirectory(user, "Presets") || !user.buffer())
        return false;
    const std::string folder = std::string(user.buffer()) + "/" + myFolder;
    std::string why;
    myScanned = false;
    if (!makeFolder(folder, why))
    {
        if (UT_ErrorMgr *errors = UT_ErrorMgr::get())
            errors->addCommonAbort<UT_COMMON_CREATE_DIRECTORY_FAILED>(folder.c_str(), why.c_str());
        return false;
    }
    const std::string path = folder + "/" + text + ".preset";
    COPUI_Request(getAddress())
        .post(new OP_ActionSaveLoad(getAddress(), OP_ACTION_SAVE_PRESET, path.c_str()),
              node->getAddress());
    return true;
}

void
NP_PresetsMenu::load(const std::string &path)
{
    OP_Node *node = myNode;
    if (!node || path.empty())
        return;
    OS_FileStream stream;
    // The file is opened before the revert is sent, so one that cannot be opened leaves the node
    // as it was.
    if (!stream.open(path.c_str(), 1))
        return;
    OP_Action revert(getAddress(), OP_ACTION_REVERT_TO_DEFAULTS);
    // The revert has to come before the read, or it would wipe what the preset sets. Parameters
    // the preset leaves out then stay at their defaults.
    COPUI_Request(getAddress()).send(revert, node->getAddress());
    UT_ErrorList errors;
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    if (mgr)
        mgr->pushErrorList(&errors);
    COP_Reader reader(node);
    FRD_Reader::readSection(stream, &reader, nullptr, nullptr);
    if (mgr)
        mgr->popErrorList();
    // Only severities above 1 bring up the message; anything milder is dropped with the list.
    if (errors.getSeverity() > 1)
    {
        UT_CharString text;
        errors.getMessages(text);
        showMessage(myScreen, text.buffer() ? text.buffer() : "");
    }
}
