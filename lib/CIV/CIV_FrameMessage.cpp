/*
 * Remembers the last text shown and its frame in statics shared by all callers; frameChanged takes
 * the text off the status line only if the grid key differs and the line still holds that very
 * text.
 */
#include "CIV_FrameMessage.h"

#include "UI_Feel.h"
#include "UI_Value.h"

#include <cstring>

std::string CIV_FrameMessage::theText;
UT_Frame CIV_FrameMessage::theFrame;

void
CIV_FrameMessage::show(const std::string &text, const UT_Frame &frame)
{
    UI_Value *status = UI_Feel::getHelpTextValue();
    if (!status)
        return;
    theText = text;
    theFrame = frame;
    status->setString(text.c_str());
    status->changed(nullptr, UI_VALUE_CHANGED);
}

bool
CIV_FrameMessage::frameChanged(const UT_Frame &frame)
{
    if (theText.empty() || frame.getGridKey() == theFrame.getGridKey())
        return false;
    UI_Value *status = UI_Feel::getHelpTextValue();
    const char *shown = status ? status->getString() : nullptr;
    const bool stillShown = shown && theText == shown;
    // Forgotten even when another message has replaced it, so each message is judged at one frame
    // change only.
    theText.clear();
    if (!stillShown)
        return false;
    UI_Feel::showPointerHelpText();
    return true;
}
