// The "Image Viewer" commands: ui_action texts sent to the viewer they run
// for.

#include "CMD_Manager.h"
#include "IV_State.h"

#include <string>
#include <vector>

namespace {

// The hot-key context the commands are bound in: they are context
// sensitive, found by their label alone (no command context), so that the
// bindings of the viewer's context group name them.
const char *const theContext = "Image Viewer";

// Pairs a command's label, under which it is found and bound, with the action text it sends. The
// texts come back to the viewer as set_value and toggle_value, so their names and keywords must be
// ones its state understands.
struct Command
{
    std::string label;
    std::string text;
};

// The list is built on the first call and never changed afterwards, so pointers into its strings,
// such as those getCommandLabel returns, stay valid. Registering and unregistering walk this same
// list.
const std::vector<Command> &
theCommands()
{
    static const std::vector<Command> commands = [] {
        std::vector<Command> list;
        static const char *const wipeLabels[] = {
            "Set Wipe Mode Horizontal", "Set Wipe Mode Vertical", "Set Wipe Mode Top Diagonal",
            "Set Wipe Mode Bottom Diagonal", "Set Wipe Mode Blend", "Set Wipe Mode Diamond",
            "Set Wipe Mode Iris", "Set Wipe Mode Region", "Set Wipe Mode Off"};
        // The position of a label is its wipe type, so the labels must stay in the order of the
        // type numbers. A type without a keyword gets an empty ending, since null cannot be joined
        // to a string.
        for (int i = 0; i < 9; ++i)
        {
            const char *keyword = IV_State::getWipeTypeKeyword(i);
            list.push_back({wipeLabels[i], std::string("ui_action set_value wipe_type ") +
                                               (keyword ? keyword : "")});
        }
        list.push_back({"Toggle Wipe Value", "ui_action toggle_value wipe_value toggle"});
        static const char *const viewLabels[] = {"View Normal Image",  "View Luminance",
                                                 "View Red Channel",   "View Green Channel",
                                                 "View Blue Channel",  "View Alpha Channel"};
        // Shifting by 2 lines the labels up with the channel codes: the first gives -2 for color
        // and the last gives 3 for alpha.
        for (int i = 0; i < 6; ++i)
            list.push_back({viewLabels[i],
                            "ui_action set_value view_channel " + std::to_string(i - 2)});
        // Labels count from 1 and channels from 0, so channel 4 is "View Channel 5" and channel 9
        // is "View Channel 10". These have no keyword and are read as plain numbers.
        for (int i = 4; i <= 9; ++i)
            list.push_back({"View Channel " + std::to_string(i + 1),
                            "ui_action set_value view_channel " + std::to_string(i)});
        list.push_back({"Flipbook Play Backward", "ui_action set_value flipbook_mode backward"});
        list.push_back(
            {"Flipbook Step Backward", "ui_action set_value flipbook_mode backward_one"});
        list.push_back({"Flipbook Stop", "ui_action set_value flipbook_mode stopped"});
        list.push_back({"Flipbook Step Forward", "ui_action set_value flipbook_mode forward_one"});
        list.push_back({"Flipbook Play Forward", "ui_action set_value flipbook_mode forward"});
        list.push_back({"Set Play Mode Loop Once", "ui_action set_value flipbook_behavior once"});
        list.push_back({"Set Play Mode Loop", "ui_action set_value flipbook_behavior loop"});
        list.push_back({"Set Play Mode Bounce", "ui_action set_value flipbook_behavior bounce"});
        list.push_back({"Magni Zoom Toggle", "ui_action toggle_value magni_zoom_on toggle"});
        list.push_back({"Fullscreen Toggle", "ui_action toggle_value fullscreen_on toggle"});
        return list;
    }();
    return commands;
}

} // namespace

int
IV_State::getNumCommands()
{
    return int(theCommands().size());
}

const char *
IV_State::getCommandLabel(int index)
{
    if (index < 0 || index >= getNumCommands())
        return nullptr;
    return theCommands()[size_t(index)].label.c_str();
}

// Gives null when there is no manager or no label. The null context matches the one used in
// registering; note that the context comes first here but second in registerCommand.
CMD_Command *
IV_State::findCommand(const char *label)
{
    CMD_Manager *manager = CMD_Manager::get();
    return manager && label ? manager->findCommand(nullptr, label) : nullptr;
}

bool
IV_State::registerCommands()
{
    CMD_Manager *manager = CMD_Manager::get();
    if (!manager)
        return false;
    // Stops at the first command the manager refuses; the ones before it stay registered.
    for (const Command &command : theCommands())
        if (!manager->registerCommand(command.label.c_str(), nullptr, theContext, 0,
                                      command.text.c_str(), false))
            return false;
    return true;
}

void
IV_State::unregisterCommands()
{
    // Every command goes, so that a later start registers them all again.
    CMD_Manager *manager = CMD_Manager::get();
    if (!manager)
        return;
    for (const Command &command : theCommands())
        manager->unregisterCommand(nullptr, command.label.c_str());
}
