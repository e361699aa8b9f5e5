// Interface requests from text, as hot keys and commands bring them from
// preference files: the text goes to the message factory with the toolkit's
// four readable types registered; a message made from it is written, and
// the written text made and written again. Set-value requests are applied
// to an int and a float at every index, toggles to a boolean, window
// placements resolved on a screen, and a window request's clone must write
// exactly as the request does. The file messages of the widget module are
// read too: a path action must keep its path and default name through its
// own text. Bit 0 of the selector puts a type word in front of the text, so
// that the input can be the keyword and its arguments alone; bits 1 to 3
// choose it: "ui_action", "ui_window_action", "ui_window_query",
// "ui_window_return", "si_file_action", "si_file_notify" or "si_file_query"
// (the eighth value is "si_file_action" again).

#include "FuzzSupport.h"
#include "MSG_Message.h"
#include "MSG_MessageFactory.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "SI_FileActionPath.h"
#include "SI_FileNotify.h"
#include "SI_FileQuery.h"
#include "UI_Action.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_WindowAction.h"
#include "UI_WindowActionPlacement.h"
#include "UI_WindowQuery.h"
#include "UI_WindowReturn.h"
#include "UT_CharString.h"

#include <memory>
#include <string>

namespace
{

bool
startTypes()
{
    MSG_Name::start();
    // The queue brings the type registry and the "MSG" error texts.
    MSG_Queue::start();
    UI_Action::registerType();
    UI_WindowAction::registerType();
    UI_WindowQuery::registerType();
    UI_WindowReturn::registerType();
    SI_FileAction::registerType();
    SI_FileNotify::registerType();
    SI_FileQuery::registerType();
    return true;
}

void
apply(MSG_Message &msg)
{
    if (auto *set = dynamic_cast<UI_ActionSetValue *>(&msg))
    {
        for (int i = 0; i <= int(set->getValues().size()); ++i)
        {
            int n = 7;
            float f = 7.5f;
            set->applyValue(n, i);
            set->applyValue(f, i);
            set->getValueText(i);
        }
    }
    else if (auto *toggle = dynamic_cast<UI_ActionToggleValue *>(&msg))
    {
        bool b = false;
        toggle->applyToggle(b);
    }
    else if (auto *window = dynamic_cast<UI_WindowAction *>(&msg))
    {
        if (auto *place = dynamic_cast<UI_WindowActionPlacement *>(window))
        {
            place->resolveX(1280);
            place->resolveY(1024);
            place->resolveWidth(1280);
            place->resolveHeight(1024);
            place->hasPlacement();
        }
        std::unique_ptr<UI_WindowAction> copy(window->clone());
        if (!copy || fuzz::messageText(*copy) != fuzz::messageText(*window))
            __builtin_trap();
    }
    else if (auto *path = dynamic_cast<SI_FileActionPath *>(&msg))
    {
        // A path without braces of its own reads back as it was written.
        std::string p = path->getPath(), d = path->getDefaultName();
        if (p.find_first_of("{}") != std::string::npos ||
            d.find_first_of("{}") != std::string::npos)
            return;
        std::unique_ptr<MSG_Message> back(
            MSG_MessageFactory::createMessage(fuzz::messageText(*path).c_str()));
        auto *again = dynamic_cast<SI_FileActionPath *>(back.get());
        if (!again || p != again->getPath() || d != again->getDefaultName() ||
            again->getKind() != path->getKind())
            __builtin_trap();
    }
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = startTypes();
    (void)started;
    fuzz::ErrorScope errors;
    fuzz::Input in(data, size);

    static const char *const theTypes[] = {
        "ui_action ",      "ui_window_action ", "ui_window_query ", "ui_window_return ",
        "si_file_action ", "si_file_notify ",   "si_file_query ",   "si_file_action "};
    std::string text = (in.selector & 1) ? theTypes[(in.selector >> 1) & 7] + in.text : in.text;
    std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(text.c_str()));
    if (!msg)
        return 0;
    apply(*msg);
    std::string written = fuzz::messageText(*msg);
    std::unique_ptr<MSG_Message> again(MSG_MessageFactory::createMessage(written.c_str()));
    if (again)
    {
        apply(*again);
        fuzz::messageText(*again);
    }
    return 0;
}
