#ifndef si_CEEyeDropper_h
#define si_CEEyeDropper_h

#include "SI_ColorEditor.h"
#include "si_EyeDropperButton.h"

// The eye-dropper button of a colour editor.
class si_CEEyeDropper : public si_EyeDropperButton<SI_ColorEditor>
{
public:
    explicit si_CEEyeDropper(SI_ColorEditor *editor);
    ~si_CEEyeDropper() override;
};

#endif
