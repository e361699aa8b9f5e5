/*
 * Builds change and name notices and sends them to the listeners within the call, deleting each
 * message afterwards.
 */
#include "IS_ImgSource.h"

#include "IS_Notify.h"

IS_ImgSource::IS_ImgSource() : myInterface(this) {}

IS_ImgSource::~IS_ImgSource()
{
    myInterface.clearOwner();
}

MSG_Message *
IS_ImgSource::handleMessage(MSG_Message *)
{
    return nullptr;
}

void
IS_ImgSource::notifyChanged(const UT_FrameRange &range, bool continuous)
{
    // The flag picks the message code, which decides whether a generator marks CHANGED_CONTINUOUS
    // or CHANGED_SOURCE for it.
    auto *msg = new IS_Notify(getAddress(),
                              continuous ? IS_Notify::SRC_CONTINUOUS : IS_Notify::SRC_OUTOFDATE);
    msg->setRange(range);
    myInterface.sendToListeners(msg);
    delete msg;
}

void
IS_ImgSource::notifyNameChanged()
{
    auto *msg = new IS_Notify(getAddress(), IS_Notify::NAME_CHANGED);
    myInterface.sendToListeners(msg);
    delete msg;
}
