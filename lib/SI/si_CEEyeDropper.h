#ifndef si_CEEyeDropper_h
#define si_CEEyeDropper_h

#include "SI_IconButton.h"

class SI_ColorEditor;

// The eye-dropper button of a colour editor: released over itself, it
// starts the editor's pick at the release position.
class si_CEEyeDropper : public SI_IconButton
{
public:
    explicit si_CEEyeDropper(SI_ColorEditor *editor);
    ~si_CEEyeDropper() override;

    void leftRelease(RE_Event &event) override;

private:
    SI_ColorEditor *myEditor;
};

#endif
