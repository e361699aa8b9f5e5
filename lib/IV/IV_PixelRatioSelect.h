#ifndef IV_PixelRatioSelect_h
#define IV_PixelRatioSelect_h

#include "IV_StateSelect.h"

class IV_PixelRatioMenu;

// The viewer's pixel-ratio selector ("Pixel Ratio"): off, cheap or accurate.
class IV_PixelRatioSelect : public IV_StateSelect
{
public:
    explicit IV_PixelRatioSelect(IV_State *state, UI_Value *widthGroup = nullptr);
    ~IV_PixelRatioSelect() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Shows the state's value.
    virtual void update();

protected:
    void itemChosen(int item) override;

private:
    void onPixelRatioMode(const IV_Notify &notice);
    static const MSG_Handlers<IV_PixelRatioSelect> theHandlers;

    IV_PixelRatioMenu &menu() const;
};

#endif
