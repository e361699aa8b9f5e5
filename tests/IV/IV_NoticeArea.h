#ifndef IV_NoticeArea_h
#define IV_NoticeArea_h

// A container standing where a viewer's tools or selectors sit: it records
// the codes of the viewer notices that reach it from the feels inside, so a
// test can tell which notices a feel let go on to its parent.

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
        return UI_Container::handleMessage(msg);
    }
    std::vector<int> myCodes;
};

#endif
