#ifndef si_HSLAEyeDropper_h
#define si_HSLAEyeDropper_h

#include "SI_IconButton.h"

class SI_HSLArc;

// The eye-dropper button of an HSL range editor: released over itself, it
// starts the editor's pick at the release position.
class si_HSLAEyeDropper : public SI_IconButton
{
public:
    explicit si_HSLAEyeDropper(SI_HSLArc *editor);
    ~si_HSLAEyeDropper() override;

    void leftRelease(RE_Event &event) override;

private:
    SI_HSLArc *myEditor;
};

#endif
