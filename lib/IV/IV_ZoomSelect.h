#ifndef IV_ZoomSelect_h
#define IV_ZoomSelect_h

#include "IV_StateSelect.h"

class IV_ZoomMenu;

// The viewer's zoom selector ("Zoom"): a zoom not in the table shows as the menu's other zoom.
class IV_ZoomSelect : public IV_StateSelect
{
public:
    explicit IV_ZoomSelect(IV_State *state, UI_Value *widthGroup = nullptr);
    ~IV_ZoomSelect() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Shows the state's value.
    virtual void update();

protected:
    void itemChosen(int item) override;

private:
    void onZoomFactor(const IV_Notify &notice);
    static const MSG_Handlers<IV_ZoomSelect> theHandlers;

    IV_ZoomMenu &menu() const;
};

#endif
