#ifndef IV_ToolColorDisplay_h
#define IV_ToolColorDisplay_h

#include "IV_ColorTypeMenu.h"
#include "IV_Tool.h"
#include "UI_ValueName.h"

#include <string>
#include <vector>

class IM_ImgDesc;
class LO_ColorSwatchColor;
class SI_Label;
class UI_Event;
class UI_Feel;
class UT_Color;

// The value display the colour tools share: a colour-type menu, a line per
// colour component, an optional alpha line, a colour swatch, an optional
// alpha swatch and an optional position line. The chosen colour type is
// saved under "<creator's name>_colorspace" (by its label) when it is not
// the first; every change of it samples again.
class IV_ToolColorDisplay : public IV_Tool
{
public:
    IV_ToolColorDisplay(IV_ToolCreator *creator, IV_State *state, bool showAlpha,
                        bool showPosition);
    ~IV_ToolColorDisplay() override;

    bool hasChanges() override;
    bool save(int indent, OS_Stream &os) override;
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The base's and the row of the tool's own colour type name.
    void addValueHolders(UI_ValueHolders &holders) override;

    // Fetches the values to show and shows them.
    virtual void sample() = 0;
    // The values (one per channel) of an image of the description, as the
    // colour type asks; the swatches show them in RGB.
    virtual void showValues(const std::vector<float> &values, const IM_ImgDesc &desc);
    // "XY: <x>x<y>" on the position line, then the values.
    virtual void showPosition(const std::vector<float> &values, const IM_ImgDesc &desc, int x,
                              int y);
    // Adds the display's widgets to the tool.
    virtual void buildContents();

    IV_ColorTypeMenu &getColorType() { return *myColorType; }
    // Null before the widgets are built or without the line.
    SI_Label *getComponentLabel(int k) const { return k >= 0 && k < 3 ? myLabels[k] : nullptr; }
    SI_Label *getAlphaLabel() const { return myAlphaLabel; }
    SI_Label *getPositionLabel() const { return myPositionLabel; }
    UI_Feel *getSwatch() const { return mySwatch; }
    UI_Feel *getAlphaSwatch() const { return myAlphaSwatch; }

protected:
    std::string getColorSpaceKey() const;

private:
    void onColorTypeChange(UI_Event *event);
    // A change of the current buffer or of its source image samples again.
    void onCurrentBuffer(const IV_Notify &notice);
    void onSourceImage(const IV_Notify &notice);
    static const MSG_Handlers<IV_ToolColorDisplay> theHandlers;
    // The row of the colour type name set_value sets, in the table of the
    // tool's own name (valuesOf): each tool takes its own name alone.
    void onColorspace(const UI_ActionSetValue &action);
    static const MSG_Handlers<IV_ToolColorDisplay> thePickerValues;
    static const MSG_Handlers<IV_ToolColorDisplay> theDisplayValues;
    // The table of the tool's colour type name; null for a tool of another
    // creator.
    const MSG_Handlers<IV_ToolColorDisplay> *valuesOf() const;
    static void showSwatch(UI_Feel *swatch, bool show, const UT_Color &color);

    IV_ColorTypeMenu *myColorType;
    UI_Feel *mySwatch = nullptr;
    UI_Feel *myAlphaSwatch = nullptr;
    SI_Label *myLabels[3] = {nullptr, nullptr, nullptr};
    SI_Label *myAlphaLabel = nullptr;
    SI_Label *myPositionLabel = nullptr;
    bool myShowAlpha;
    bool myShowPosition;
    // The value name of the colour type; NO_NAME for none.
    int myColorSpaceName = UI_ValueName::NO_NAME;
};

#endif
