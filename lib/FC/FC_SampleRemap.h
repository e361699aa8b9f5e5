#ifndef FC_SampleRemap_h
#define FC_SampleRemap_h

#include "FC_Curve.h"

// A time remap: which source frame a node shows at each of its output
// frames. Keys come in pairs: span i runs from key 2i to key 2i + 1 and
// plays source frames the way its segment (2i) says: Hold (constant),
// Linear, Ease, Ease In, Ease Out, or Gap (undefined: nothing shown).
// Segment 2i + 1 joins a span to the next one; it is a gap segment, of
// zero length where two spans touch.
//
// Times are output frames, values source positions, both in frames. Output
// frame f covers f - 0.5 to f + 0.5, so span boundaries lie on half
// frames, and a span's end value is the source position just after its
// last frame. Both extrapolation modes are undefined: nothing is shown
// outside the keys.
//
// Index arguments are span indexes unless a name says key or segment. Span
// operations with an index outside the spans do nothing; read access
// answers the default value, time 0 or null there.
class FC_SampleRemap : public FC_Curve
{
public:
    FC_SampleRemap();
    FC_SampleRemap(const FC_SampleRemap &other) = default;
    FC_SampleRemap &operator=(const FC_SampleRemap &other) = default;
    ~FC_SampleRemap() override;

    // The braced text forms are identical.
    bool operator==(const FC_SampleRemap &other) const;
    bool operator!=(const FC_SampleRemap &other) const { return !(*this == other); }

    unsigned getNumSpans() const { return getNumKeys() / 2; }
    // getNumSpans() - 1 (a huge number without spans).
    unsigned getLastSpan() const { return getNumSpans() - 1; }
    // The span that holds the time; a huge number before the first key.
    unsigned findSpan(const UT_Frame &time) const;
    static unsigned getStartKeyIndex(unsigned i) { return 2 * i; }
    static unsigned getEndKeyIndex(unsigned i) { return 2 * i + 1; }
    static unsigned getSpanSegmentIndex(unsigned i) { return 2 * i; }

    UT_Frame getSpanStartTime(unsigned i) const;
    UT_Frame getSpanEndTime(unsigned i) const;
    // The key's value; the default value where the key does not exist.
    UT_Value getSpanStartValue(unsigned i) const;
    UT_Value getSpanEndValue(unsigned i) const;
    // The span's segment, or null.
    FC_Interp *getSpanInterp(unsigned i) const;
    // From the start time over |end time - start time|.
    UT_FrameRange getSpanRange(unsigned i) const;
    // End time - start time.
    float getSpanLength(unsigned i) const;
    // End value - start value.
    float getSpanValueSpan(unsigned i) const;
    // Value span over length; 0 for a span of zero length.
    float getSpanSlope(unsigned i) const;
    // "Hold 12 X 5", "Linear 1 - 24", "Ease ...", "Ease In ...",
    // "Ease Out ...", "Gap" or "Unknown"; false (out untouched) for an
    // index beyond the spans.
    bool getSpanLabel(unsigned i, UT_CharString &out) const;
    // From the first key (or -1000000 when the before mode is constant) to
    // the last key (or 1000000); false with fewer than two keys.
    bool getFrameRange(UT_FrameRange &out) const;

    // The identity remap over the frames of the range: one linear span.
    bool reset(const UT_FrameRange &range);

    // The span takes the segment; a Hold also sets the end value to the
    // start value plus one. False when the span's segment does not exist;
    // the caller then keeps the segment.
    bool setSpanInterp(unsigned i, FC_Interp *segment);
    // Without keys the default value takes the value; otherwise the key,
    // when it exists.
    void setSpanStartValue(unsigned i, const UT_Value &value);
    void setSpanEndValue(unsigned i, const UT_Value &value);
    // Moves the cut in front of (after) the span: the keys on both sides of
    // it take the time, each clamped by its neighbours.
    void setSpanStart(unsigned i, const UT_Frame &time);
    void setSpanEnd(unsigned i, const UT_Frame &time);
    // Moves the span's start (end) and everything before (after) it by the
    // amount. With adjust the start (end) value follows the slope, so that
    // the remaining frames keep their source frames. A remap of one span
    // keeps at least one frame.
    void trimSpanStart(unsigned i, float amount, bool adjust);
    void trimSpanEnd(unsigned i, float amount, bool adjust);

    // Inserts a span before span i, or appends it for i at or beyond the
    // spans; the segment is owned by the curve afterwards. Keys make room
    // when the new span's start lies at or after span i's start.
    void insertSpan(unsigned i, const FC_KeyPoint &start, FC_Interp *segment,
                    const FC_KeyPoint &end);
    // Removes a span and its gap segment; the last remaining span stays.
    void removeSpan(unsigned i);
    // Cuts the span (or gap) that holds the time in two at the time;
    // returns the index of the span that now starts there.
    unsigned splitAt(const UT_Frame &time);

    // Moves the keys from index a to index b (counting down when b < a) by
    // the amount, each clamped by its neighbours.
    void shiftKeys(unsigned a, unsigned b, float amount);
    void shiftAll(float amount);

private:
    // A new empty segment for the gap between two spans.
    static FC_Interp *makeGap();
    void setKeyValue(unsigned key, const UT_Value &value);
};

#endif
