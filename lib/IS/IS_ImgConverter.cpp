/*
 * Gives a converter its message address and tells listeners when its output is out of date.
 */
#include "IS_ImgConverter.h"

#include "IS_Notify.h"

IS_ImgConverter::IS_ImgConverter() : myInterface(this) {}

IS_ImgConverter::~IS_ImgConverter()
{
    myInterface.clearOwner();
}

MSG_Message *
IS_ImgConverter::handleMessage(MSG_Message *)
{
    return nullptr;
}

void
IS_ImgConverter::notifyChanged()
{
    auto *msg = new IS_Notify(getAddress(), IS_Notify::CVT_OUTOFDATE);
    myInterface.sendToListeners(msg);
    // The message is freed here, so a listener must not keep the pointer.
    delete msg;
}
