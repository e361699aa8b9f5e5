#ifndef NP_AnimateControls_h
#define NP_AnimateControls_h

#include "UI_MenuButton.h"

class LO_Look;
class NP_Base;
class RE_Render;

// The small button at the end of an animatable parameter's row. Its icon
// shows whether the parameter is animated, has a key at the current time,
// sits in an animated group and whether its evaluation failed; pressing
// it opens the key menu of the parameter's widget, which asks the widget
// every question and hands it every command.
class NP_AnimateControls : public UI_MenuButton
{
public:
    explicit NP_AnimateControls(NP_Base *widget);
    ~NP_AnimateControls() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render &r) override;

    // The enabled state and the icon, from the widget's answers.
    void update();
    int getIconIndex() const { return myIconIndex; }
    bool isInsideAnimated() const { return myInsideAnimated; }
    NP_Base *getWidget() const { return myWidget; }

    // The icon of the state: 7 with a key at the current time, 3 when
    // animated, else 0; +1 inside an animated group, +2 in error (an
    // unanimated parameter's error shows only inside an animated group).
    static int iconIndex(bool key, bool animated, bool insideAnimated, bool error);
    // The icon set of an index, none past the eleven.
    static const char *getIconSet(int index);
    static constexpr int theNumIcons = 11;

    // The eleven shared icon looks, made once; false (and none kept)
    // when one cannot be made.
    static bool loadIcons();
    static void freeIcons();
    static LO_Look *getIcon(int index);
    // The size of the icon with the bevel around it.
    static void getIconSize(int &width, int &height);

private:
    NP_Base *myWidget;
    int myIconIndex = 0;
    bool myInsideAnimated = false;
};

#endif
