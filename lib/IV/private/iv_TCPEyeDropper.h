#ifndef iv_TCPEyeDropper_h
#define iv_TCPEyeDropper_h

#include "SI_IconButton.h"

class IV_ToolColorPicker;

// The colour picker's eye-dropper button: a toggle whose release, when it
// leaves the button selected, starts the picker's pick at the release
// position in the picker's coordinates.
class iv_TCPEyeDropper : public SI_IconButton
{
public:
    explicit iv_TCPEyeDropper(IV_ToolColorPicker *picker);
    ~iv_TCPEyeDropper() override;

    void leftRelease(RE_Event &event) override;

    IV_ToolColorPicker *getPicker() const { return myPicker; }

private:
    IV_ToolColorPicker *myPicker;
};

#endif
