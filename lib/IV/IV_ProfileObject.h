#ifndef IV_ProfileObject_h
#define IV_ProfileObject_h

#include "IV_OverlayObject.h"

class IM_Img;
class IV_Overlay;
class IV_OverlayCreator;
class UI_Object;

// A cross hair at the pointer and graphs of buffer 0's pixel values along
// the pointer's column and row, one line per channel over the whole
// canvas: values grow rightwards for the column and upwards for the row,
// eight and six units over the canvas, with the reference lines of the
// value 1.0 dashed. Float samples are shifted up by one, so that 0 lies on
// the line 1 and 1.0 on the reference line 2.
class IV_ProfileObject : public IV_OverlayObject
{
public:
    explicit IV_ProfileObject(IV_State *state);
    ~IV_ProfileObject() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void draw(RE_Render &r) override;

    // The graph value of channel c of the image pixel, 0 outside the data
    // window: 8- and 16-bit samples over their largest value, float ones
    // plus 1.
    static float sample(const IM_Img &image, int channel, int x, int y);
    // Where the value 1.0 lies on the graph's axes.
    static float referenceLine(const IM_Img &image);

    static bool registerType();
    static IV_OverlayCreator *getCreator();
    static void removeType();
    static IV_Overlay *create(UI_Object *dock, IV_State *state, const char *name);

private:
    void onMouse(const IV_Notify &msg);
    static const MSG_Handlers<IV_ProfileObject> theHandlers;
};

#endif
