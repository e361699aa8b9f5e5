#ifndef CIV_FrameMessage_h
#define CIV_FrameMessage_h

#include "UT_Frame.h"

#include <string>

class UI_Feel;

// A status-line message that belongs to the frame the viewer stood on when
// it was given (a tracker that cannot track from there, say). It stays
// while the viewer stays on that frame; at another frame it goes, and the
// status line shows again what the feel under the pointer says. Any other
// message (a save, a refused field) is left as it is.
class CIV_FrameMessage
{
public:
    // Shows the text on the status line as belonging to the frame.
    static void show(const std::string &text, const UT_Frame &frame);
    // The viewer went to the frame: a message of another frame still shown
    // goes. True when it went.
    static bool frameChanged(const UT_Frame &frame);

private:
    static std::string theText;
    static UT_Frame theFrame;
};

#endif
