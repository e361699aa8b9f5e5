/*
 * Carries a render's figures, texts and nodes in a notification, which clone() copies whole; the
 * text methods are silent.
 */
#include "PJ_NotifyRender.h"

PJ_NotifyRender::PJ_NotifyRender(int code)
    : PJ_Notify(code), myFirst(1.0f), myLast(1.0f), myCurrent(1.0f)
{
}

// A null message becomes the empty text, meaning no failure. The stopped mark and the left text
// start out unset; their setters fill them in.
PJ_NotifyRender::PJ_NotifyRender(const MSG_Address &sender, int code, float seconds,
                                 bool started, const UT_Frame &first, const UT_Frame &last,
                                 const UT_Frame &current, const char *message,
                                 const std::vector<MSG_Address> &nodes)
    : PJ_Notify(sender, code), mySeconds(seconds), myStarted(started), myFirst(first),
      myLast(last), myCurrent(current), myMessage(message ? message : ""), myNodes(nodes)
{
}

PJ_NotifyRender::~PJ_NotifyRender() = default;

void
PJ_NotifyRender::saveToString(UT_CharString &) const
{
}

bool
PJ_NotifyRender::loadFromString(const MSG_WordList &)
{
    return false;
}

PJ_Notify *
PJ_NotifyRender::clone() const
{
    return new PJ_NotifyRender(*this);
}
