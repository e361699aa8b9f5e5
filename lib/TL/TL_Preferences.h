#ifndef TL_Preferences_h
#define TL_Preferences_h

#include "PREF_Singleton.h"

class PREF_Template;

// The clip editor preferences, "User Interface/Timeline": the frame sizes
// and the vertical spacing of strips. They are offered to the clip
// editor's users; the timeline itself draws with the project's thumbnail
// size, the view scale and a fixed strip gap. Every change of the group
// re-reads all three; an item that cannot be read takes its default.
//
// One instance, between start and stop. Main thread only.
class TL_Preferences : public PREF_Singleton<TL_Preferences>
{
public:
    // Declares the group below "User Interface" (making it and its items
    // when missing) and makes the instance; true when it exists.
    static bool start();

    ~TL_Preferences() override;

    void prefChanged() override;

    int getFrameHorizontalSize() const { return myFrameHorizontalSize; }
    int getFrameVerticalSize() const { return myFrameVerticalSize; }
    int getStripVerticalSpacing() const { return myStripVerticalSpacing; }

private:
    explicit TL_Preferences(const PREF_Template &groupTemplate);

    int myFrameHorizontalSize = 40;
    int myFrameVerticalSize = 30;
    int myStripVerticalSpacing = 6;
};

#endif
