#ifndef WS_WindowRecorder_h
#define WS_WindowRecorder_h

// A request recorder standing in for the window manager and a new main
// window: the main-window request is answered with one window, any other
// window request with a view that keeps what is dropped on it.

#include "COPUI_RequestRecorder.h"
#include "RE_Event.h"
#include "UI_Feel.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowReturn.h"

#include <string>

class WS_WindowRecorder : public COPUI_RequestRecorder
{
public:
    struct View : public UI_Feel
    {
        View() : UI_Feel(nullptr, 10, 10) {}
        void dropped(const MSG_Address &data, RE_Event &) override { shown = data; }
        MSG_Address shown;
    };
    MSG_Message *reply(const MSG_Message &query) override
    {
        auto *open = dynamic_cast<const UI_WindowActionOpen *>(&query);
        if (!open)
            return nullptr;
        auto *list = new UI_WindowReturn(MSG_Address(), UI_WindowReturn::WINDOW_LIST);
        list->addWindow(std::string(open->getWindowType()) == "mainwindow" ? window.getAddress()
                                                                          : view.getAddress());
        return list;
    }
    UI_Feel window{nullptr, 10, 10};
    View view;
};

#endif
