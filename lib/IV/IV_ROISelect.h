#ifndef IV_ROISelect_h
#define IV_ROISelect_h

#include "IV_StateSelect.h"

class IV_ROIMenu;

// The viewer's region-of-interest selector ("ROI"): off, active (used) or edit (used and edited).
class IV_ROISelect : public IV_StateSelect
{
public:
    explicit IV_ROISelect(IV_State *state, UI_Value *widthGroup = nullptr);
    ~IV_ROISelect() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Shows the state's value.
    virtual void update();

protected:
    void itemChosen(int item) override;

private:
    void onRegionOfInterest(const IV_Notify &notice);
    static const MSG_Handlers<IV_ROISelect> theHandlers;

    IV_ROIMenu &menu() const;
};

#endif
