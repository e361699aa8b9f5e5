#ifndef IV_ToolColorValues_h
#define IV_ToolColorValues_h

#include "IV_ToolColorDisplay.h"

// The viewer tool "Live Color Display": the channel values of the pixel
// under the pointer in the viewer's first buffer, with its position.
class IV_ToolColorValues : public IV_ToolColorDisplay
{
public:
    // Makes the creator ("Live Color Display", "colordisplay").
    static bool start();
    static void stop();
    static IV_ToolCreator *getCreator();
    static IV_Tool *create(IV_ToolCreator *creator, IV_State *state);

    IV_ToolColorValues(IV_ToolCreator *creator, IV_State *state);
    ~IV_ToolColorValues() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The pixel under the pointer; outside the image every line shows
    // ": ------" and the position line still the position.
    void sample() override;

private:
    // Besides the display's notices, a pan, a zoom and a move of the
    // pointer sample again.
    void onImagePan(const IV_Notify &notice);
    void onZoomFactor(const IV_Notify &notice);
    void onMousePosition(const IV_Notify &notice);
    static const MSG_Handlers<IV_ToolColorValues> theHandlers;
};

#endif
