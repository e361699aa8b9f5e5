#ifndef CE_KeypointEntry_h
#define CE_KeypointEntry_h

#include "SI_Container.h"

#include <string>

class CE_AbsCurve;
class SI_IconButton;
class SI_Label;
class SI_TextEditField;
class UI_Event;
class UI_Value;

// One key row of the keypoint viewer: the key's index, its frame and value
// as fields that set the key through the curve feel, and a close icon that
// deletes the key.
class CE_KeypointEntry : public SI_Container
{
public:
    CE_KeypointEntry(CE_AbsCurve *curve, int index);
    ~CE_KeypointEntry() override;

    CE_AbsCurve *getCurve() const { return myCurve; }
    int getIndex() const { return myIndex; }
    UI_Value *getFrameValue() const { return myFrame; }
    UI_Value *getKeyValue() const { return myValue; }
    SI_TextEditField *getFrameField() const { return myFrameField; }
    SI_TextEditField *getValueField() const { return myValueField; }
    UI_Value *getCloseValue() const { return myClose; }
    // The frame and the value as they read, to size the fields for.
    std::string frameText() const;
    std::string valueText() const;
    // Sizes the fields for the texts given (the longest of a curve's keys,
    // so that the columns line up), at least for three digits and for
    // "0.000": a narrow list shows the whole row rather than cut digits.
    void fitFields(const std::string &frame, const std::string &value);

private:
    void keyChanged(UI_Event *event);
    void closePressed(UI_Event *event);

    CE_AbsCurve *myCurve;
    int myIndex;
    UI_Value *myFrame;
    UI_Value *myValue;
    UI_Value *myClose;
    SI_Label *myLabel = nullptr;
    SI_TextEditField *myFrameField = nullptr;
    SI_TextEditField *myValueField = nullptr;
    SI_IconButton *myIcon = nullptr;
};

#endif
