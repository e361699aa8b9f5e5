#ifndef IV_NoticeArea_h
#define IV_NoticeArea_h

// A container standing where a viewer's tools or selectors sit: it records
// the codes of the viewer notices and counts the requests that reach it from
// the feels inside, so a test can tell what a feel let go on to its parent.

#include "IV_Notify.h"
#include "MSG_Message.h"
#include "UI_Container.h"

#include <vector>

class IV_NoticeArea : public UI_Container
{
public:
    IV_NoticeArea(int width, int height) : UI_Container(nullptr, nullptr, width, height) {}
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        if (msg && msg->getSubTypeTable() == &IV_Notify::getTable())
            myCodes.push_back(msg->getSubType());
        if (msg && msg->isRequest())
            ++myRequests;
        return UI_Container::handleMessage(msg);
    }
    std::vector<int> myCodes;
    int myRequests = 0;
};

#endif
