#ifndef IV_ToolColorPicker_h
#define IV_ToolColorPicker_h

#include "IV_ToolColorDisplay.h"

class SI_EyeDropperMenuButton;
class UI_Color;
class UI_Value;
class iv_TCPEyeDropper;

// The viewer tool "Color Picker": an eye dropper that samples the colour
// the user clicks, with the sampling chosen beside it, into the chosen one
// of the eight colours of the image-sample palette; a strip of those
// colours; and the values of the chosen one. Saves "colorpicker_current"
// (the chosen colour, 0 left out) and "colorpicker_action" (the sampling,
// "scrub_avg" left out).
class IV_ToolColorPicker : public IV_ToolColorDisplay
{
public:
    // Makes the shared picked colour and the creator ("Color Picker",
    // "colorpicker").
    static bool start();
    static void stop();
    static IV_ToolCreator *getCreator();
    static IV_Tool *create(IV_ToolCreator *creator, IV_State *state);
    // The colour the eye dropper samples into; null outside start and stop.
    static UI_Color *getPickedColor();

    IV_ToolColorPicker(IV_ToolCreator *creator, IV_State *state);
    ~IV_ToolColorPicker() override;

    // The pick ended with a colour: it becomes the chosen palette entry.
    void npPicked(const MSG_Address &data, int phase) override;
    void npCanceled(const MSG_Address &data) override;
    bool hasChanges() override;
    bool save(int indent, OS_Stream &os) override;
    // The colour display's, then the picker's own rows.
    void addValueHolders(UI_ValueHolders &holders) override;
    // The chosen palette entry's colour.
    void sample() override;
    void buildContents() override;

    UI_Value &getPaletteIndex() { return *myIndex; }
    SI_EyeDropperMenuButton *getActionButton() const { return myAction; }
    iv_TCPEyeDropper *getEyeDropper() const { return myDropper; }
    // Starts a pick aimed at the shared colour with the chosen sampling;
    // run by the eye-dropper button.
    void startPick(RE_Event &event);

private:
    // The rows of the names set_value sets (theValues).
    void onColorpickerCurrent(const UI_ActionSetValue &action);
    void onColorpickerAction(const UI_ActionSetValue &action);
    static const MSG_Handlers<IV_ToolColorPicker> theValues;

    void onIndexChange(UI_Event *event);
    void endPick();

    SI_EyeDropperMenuButton *myAction = nullptr;
    UI_Value *myIndex;
    iv_TCPEyeDropper *myDropper = nullptr;
};

#endif
