#include "DOCK_LayoutRecorder.h"

#include "DOCK_Action.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowReturn.h"

#include <cstdio>
#include <cstring>

namespace {

std::string
side(int code)
{
    const char *word = nullptr;
    // Both the result and the word are checked, so a code without a name prints as "?" and a null
    // pointer never reaches the string.
    return UI_WindowAction::sideName(code, word) && word ? word : "?";
}

std::string
number(float v, bool percent)
{
    char text[64];
    // %g drops trailing zeros: 120 prints as "120", and 12.5 with percent set as "12.5%".
    std::snprintf(text, sizeof text, "%g%s", double(v), percent ? "%" : "");
    return text;
}

} // namespace

std::string
DOCK_LayoutLog::labelOf(const MSG_Address &address) const
{
    // Looked up with find because operator[] would add an entry for an unknown address and cannot
    // be used in a const method.
    auto it = labels.find(address);
    return it == labels.end() ? "?" : it->second;
}

std::string
DOCK_LayoutLog::describe(const MSG_Message &msg) const
{
    // Tested ahead of the plain window action below, which would cut an open request down to its
    // keyword.
    if (auto *open = dynamic_cast<const UI_WindowActionOpen *>(&msg))
    {
        std::string s = "open ";
        s += open->getWindowType();
        // Each optional part is written only if the request carries it, and in a fixed order, so
        // equal requests give equal lines. A location of 10 and 50 percent adds " lo 10 50%".
        if (open->hasDockSide())
            s += " ds " + side(open->getDockSide());
        if (open->hasLayer())
            s += " la " + std::to_string(open->getLayer());
        if (open->hasLocation())
            s += " lo " + number(open->getLocationX(), open->isLocationXPercent()) + " "
                 + number(open->getLocationY(), open->isLocationYPercent());
        if (open->hasSize())
            s += " si " + number(open->getWidth(), open->isWidthPercent()) + " "
                 + number(open->getHeight(), open->isHeightPercent());
        if (open->hasRelativeTo())
            s += " rt " + labelOf(open->getRelativeTo());
        if (open->hasRelativeSide())
            s += " rs " + side(open->getRelativeSide());
        if (open->getNoDefaultLayout())
            s += " ndl";
        return s;
    }
    if (auto *window = dynamic_cast<const UI_WindowAction *>(&msg))
        return window->getTypeKeyword();
    if (auto *set = dynamic_cast<const UI_ActionSetValue *>(&msg))
    {
        std::string s = std::string("set_value ") + set->getName();
        // The first null value text ends the list, so an action without values gives just its
        // name.
        for (int i = 0; set->getValueText(i); ++i)
            s += std::string(" ") + set->getValueText(i);
        return s;
    }
    if (auto *toggle = dynamic_cast<const UI_ActionToggleValue *>(&msg))
        return std::string("toggle_value ") + toggle->getName()
               + (toggle->getToggle() == UI_ActionToggleValue::ON ? " on" : " off");
    if (auto *action = dynamic_cast<const DOCK_Action *>(&msg))
        return std::string("dock_action ") + action->getSubTypeKeyword();
    // The empty string is the signal for "not recorded" that record() and the recording dock both
    // test for.
    return "";
}

MSG_Message *
DOCK_LayoutLog::record(const std::string &label, MSG_Message *msg)
{
    const std::string line = describe(*msg);
    if (line.empty())
        return nullptr;
    lines.push_back(label + ": " + line);
    auto *open = dynamic_cast<UI_WindowActionOpen *>(msg);
    // A "fail" request has its line logged by now but gets no target and a null reply, so a test
    // can play an open that yields no window.
    if (!open || open->getType() != UI_WindowAction::WINDOW_OPEN
        || std::strcmp(open->getWindowType(), "fail") == 0)
        return nullptr;
    // Numbered before the push, so with no targets yet the first one is view1.
    const std::string made = "view" + std::to_string(targets.size() + 1);
    // Held by pointer because each target hands its own address to its interface; growing the
    // vector must not move it.
    targets.push_back(std::make_unique<DOCK_LayoutTarget>(*this, made));
    labels[targets.back()->getAddress()] = made;
    auto *reply = new UI_WindowReturn(UI_WindowReturn::WINDOW_LIST);
    reply->addWindow(targets.back()->getAddress());
    return reply;
}

DOCK_LayoutRecordingDock::DOCK_LayoutRecordingDock(DOCK_LayoutLog &log, const char *label,
                                                   DOCK_DockCreator *creator, uint32_t flags)
    : DOCK_Dock(9, nullptr, creator, nullptr, flags), myLog(log), myLabel(label)
{
    myLog.labels[getAddress()] = myLabel;
}

MSG_Message *
DOCK_LayoutRecordingDock::handleMessage(MSG_Message *msg)
{
    // A message with a line stops here and never reaches the real dock; the others take the normal
    // path.
    if (!myLog.describe(*msg).empty())
        return myLog.record(myLabel, msg);
    return DOCK_Dock::handleMessage(msg);
}

void
DOCK_LayoutRecordingDock::relayoutTop()
{
    ++layouts;
}
