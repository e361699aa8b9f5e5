#ifndef SI_ColorEditor_h
#define SI_ColorEditor_h

#include "SI_Container.h"
#include "UI_Value.h"

class SI_ButtonStrip;
class SI_CLUEdit;
class SI_EyeDropperMenuButton;
class SI_HSVCircle;
class SI_HSVSquare;
class SI_HSVsliders;
class SI_RGBsliders;
class UI_Color;
class UI_Switcher;
class si_CEEyeDropper;

// The complete colour editor: three pickers (HSV square, HSV circle and
// chroma/luma square) chosen by icon buttons, an RGB and an HSV slider
// group, and optionally an eye dropper with its sampling menu. All of them
// edit the one outer colour value (3 floats, 4 with alpha, 5 with alpha
// and opacity) attached with setValue.
class SI_ColorEditor : public SI_Container
{
public:
    SI_ColorEditor(bool hasAlpha, bool hasOpacity, bool hasEyeDropper);
    ~SI_ColorEditor() override;

    // A newly attached value goes to all five editors.
    void valueChanged(int reason) override;
    // The picked colour's first components, as many as the value holds.
    void npPicked(const MSG_Address &data, int phase) override;
    void npCanceled(const MSG_Address &data) override;

    void setScale(float scale);
    void setHelpTags(const char *r, const char *g, const char *b, const char *a,
                     const char *o);
    void setHelpTexts(const char *r, const char *g, const char *b, const char *a,
                      const char *o);

    using SI_Container::beginPick;
    // An eye-dropper pick into the shared pick colour, sampled as the menu
    // says, from the event (in the editor's coordinates).
    void beginPick(RE_Event &event);

    // The shared pick colour of every colour editor, made and deleted with
    // the widget module.
    static bool createPickColor();
    static void destroyPickColor();
    static UI_Color *getPickColor();

    // Gives the editor's text fields the colour's name before their
    // channel's ("Render Color R"), so that their messages say which
    // colour and channel they are about.
    void nameFields(const char *colorName);

    SI_RGBsliders *getRgbSliders() const { return myRgbSliders; }
    SI_HSVsliders *getHsvSliders() const { return myHsvSliders; }
    SI_HSVSquare *getHsvSquarePanel() const { return myHsvSquarePanel; }
    SI_HSVCircle *getHsvCirclePanel() const { return myHsvCirclePanel; }
    SI_CLUEdit *getCluPanel() const { return myCluPanel; }
    SI_EyeDropperMenuButton *getSamplingMenu() const { return mySamplingMenu; }
    si_CEEyeDropper *getEyeDropper() const { return myEyeDropper; }
    SI_ButtonStrip *getPickerButtons() const { return myPickerButtons; }
    UI_Switcher *getSwitcher() const { return mySwitcher; }
    UI_Value &getPickerChoice() { return myPickerChoice; }

private:
    SI_RGBsliders *myRgbSliders = nullptr;
    SI_HSVsliders *myHsvSliders = nullptr;
    SI_HSVSquare *myHsvSquarePanel = nullptr;
    SI_HSVCircle *myHsvCirclePanel = nullptr;
    SI_CLUEdit *myCluPanel = nullptr;
    SI_EyeDropperMenuButton *mySamplingMenu = nullptr;
    si_CEEyeDropper *myEyeDropper = nullptr;
    SI_ButtonStrip *myPickerButtons = nullptr;
    UI_Switcher *mySwitcher = nullptr;
    UI_Value myPickerChoice;
};

#endif
