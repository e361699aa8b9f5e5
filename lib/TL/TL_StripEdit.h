#ifndef TL_StripEdit_h
#define TL_StripEdit_h

#include "TL_StripPick.h"

class FC_SampleRemap;

// What a press on a clip strip does to the clip's timing, applied again
// from the stored curve with the total frame delta of the drag so far.
class TL_StripEdit
{
public:
    enum Mode
    {
        NONE = 0,
        MOVE = 1,         // the whole clip
        MOVE_START = 2,   // the start of the edit segment (keys before follow)
        MOVE_END = 3,     // its end (keys after follow)
        INSERT_HOLD = 4   // a hold before the edit segment, or after the one before it
    };

    struct Edit
    {
        int mode = NONE;
        unsigned segment = 0;
        // Shift at the press: a trimmed edge keeps its source frames
        // anchored to the segment's rate.
        bool adjustSource = false;
    };

    // The edited curve becomes the stored one with the edit applied by
    // delta frames. A start or end dragged onto the other removes the
    // segment; the only segment keeps one frame.
    static void apply(FC_SampleRemap &edited, const FC_SampleRemap &stored, const Edit &edit,
                      float delta);

    // What a left press on the part means, from the stored curve; Shift
    // and Ctrl as held, the column under the pointer for a Ctrl-press
    // beside the clip. A Ctrl-press inside the clip splits the segment
    // after the pressed frame (at the frame after a start handle's gap)
    // and then drags the second part's start; one beside the clip or on a
    // boundary inserts a hold reaching to the pointer and then drags its
    // outer edge. True when the edited curve changed at once and goes to
    // the node now; the edit is left for the drag that follows. A plain
    // press beside the clip leaves the mode at NONE.
    static bool press(FC_SampleRemap &edited, const FC_SampleRemap &stored,
                      const TL_StripPick::Part &part, bool shift, bool ctrl, int pointerColumn,
                      Edit &edit);

    // The segment holding the frame offset from the curve's first key
    // (key index after the frame less one, halved); 0 without keys.
    static unsigned segmentAt(const FC_SampleRemap &curve, float offset);
};

#endif
