#ifndef np_LayerButton_h
#define np_LayerButton_h

#include "UI_Button.h"
#include "UT_CharString.h"

// A push button of the add-layer strip; it keeps its help tag's text.
class np_LayerButton : public UI_Button
{
public:
    np_LayerButton(LO_Look *look, const char *helpTag);
    ~np_LayerButton() override;

    const char *getTag() const { return myTag.buffer() ? myTag.buffer() : ""; }

private:
    UT_CharString myTag;
};

#endif
