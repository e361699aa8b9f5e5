#ifndef IV_TimeSnap_h
#define IV_TimeSnap_h

#include <vector>

// What the flipbook's time slider does with frames, without a widget: the
// spans of frames that every buffer has cached, and where a dragged time
// lands with Shift (on the play step from the press time), Ctrl (in a
// cached span) or both.
class IV_TimeSnap
{
public:
    // A cached span on the slider: it starts half a frame before its first
    // frame and is one frame longer than its last minus its first.
    struct Span
    {
        float start;
        float length;
        float first() const { return start + 0.5f; }
        float last() const { return start + length - 0.5f; }
    };

    // The frames common to every set (each sorted, ascending), merged into
    // runs whose neighbouring frames differ by at most 1. No sets give no
    // spans.
    static std::vector<Span> cachedSpans(const std::vector<std::vector<float>> &frameSets);

    // The time x snapped to the grid of step from the press time, brought
    // into [low, high] by steps and then held to it. A step below 1 counts
    // as 1.
    static float snapToStep(float x, float press, int step, float low, float high);
    // x when it lies in a span, else the nearest span end; x without spans.
    static float snapToCached(float x, const std::vector<Span> &spans);
    // The slider's constraint for the keys held at the press.
    static float constrain(float x, float press, int step, float low, float high, bool ctrl,
                           bool shift, const std::vector<Span> &spans);

private:
    static bool inSpan(float x, const Span &span);
};

#endif
