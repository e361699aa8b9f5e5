#ifndef si_HSLAEyeDropper_h
#define si_HSLAEyeDropper_h

#include "SI_HSLArc.h"
#include "si_EyeDropperButton.h"

// The eye-dropper button of an HSL range editor.
class si_HSLAEyeDropper : public si_EyeDropperButton<SI_HSLArc>
{
public:
    explicit si_HSLAEyeDropper(SI_HSLArc *editor);
    ~si_HSLAEyeDropper() override;
};

#endif
