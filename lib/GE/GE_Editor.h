#ifndef GE_Editor_h
#define GE_Editor_h

#include "SI_Container.h"

class COPUI_Environment;
class GE_ColorEditor;
class GE_Gradient;
class GE_State;
class SI_HSVColorPicker;

// The gradient editor: the ramp with its key markers, a strip of colours
// to drag onto it, and the colour editor of the selected key, from top to
// bottom, all on the editor's own state.
class GE_Editor : public SI_Container
{
public:
    explicit GE_Editor(COPUI_Environment *environment);
    ~GE_Editor() override;

    // The popup help of the ramp; always succeeds.
    static bool start();
    static void stop();

    GE_State *getState() const { return myState; }
    GE_Gradient *getGradient() const { return myGradient; }
    SI_HSVColorPicker *getPicker() const { return myPicker; }
    GE_ColorEditor *getColorEditor() const { return myColorEditor; }

private:
    GE_State *myState;
    GE_Gradient *myGradient;
    SI_HSVColorPicker *myPicker;
    GE_ColorEditor *myColorEditor;
};

#endif
