#ifndef SE_SegmentExpandable_h
#define SE_SegmentExpandable_h

#include "MSG_Address.h"
#include "SI_Expandable.h"

class FC_SampleRemap;
class SE_SegmentRange;
class UI_Event;
class UI_Value;

// One segment of a clip's timing: its interpolation as the title, then
// the "Out" row (the project frames it plays at: Begin, End, Len) and the
// "Source" row (the source frames it plays). Source frames are stored as
// half-frame edges: Begin n is the key value n - 0.5, End m is m + 0.5, so
// source frames 10 to 19 are the values 9.5 and 19.5.
//
// Typing a number edits the shared curve (the sequence editor's copy) and
// sends it whole to the node. Out edits retime the segment, clamped to a
// segment of at least one frame: Begin past End becomes End, End before
// Begin becomes Begin, a negative Len is ignored and a Len of 0 removes the
// segment, or restores the length of the only one. Source edits change
// only the segment's key values; a hold always plays one frame.
class SE_SegmentExpandable : public SI_Expandable
{
public:
    enum
    {
        BEGIN = 0,
        END = 1,
        LEN = 2
    };

    // The curve is shared, not owned.
    SE_SegmentExpandable(unsigned segment, FC_SampleRemap *curve, const MSG_Address &node);
    ~SE_SegmentExpandable() override;

    void buildContents(UI_Value *labelWidth);
    // The title and the six numbers again from the curve, all announced.
    using SI_Expandable::refresh;
    void refresh();
    // Forgets the shared curve (its owner is going).
    void forgetCurve() { myCurve = nullptr; }

    unsigned getSegment() const { return mySegment; }
    UI_Value *getTitleValue() const { return myTitle; }
    UI_Value *getSourceValue(int i) const { return mySource[i]; }
    UI_Value *getOutValue(int i) const { return myOut[i]; }
    SE_SegmentRange *getOutRow() const { return myOutRow; }
    SE_SegmentRange *getSourceRow() const { return mySourceRow; }

    // "Hold", "Linear", "Ease", "Ease In", "Ease Out", "Gap" or "Unknown".
    static const char *titleOf(int interpCode);

private:
    void compute();
    bool isHold() const;
    void announce(UI_Value *value, int number);
    void send();
    void sourceChanged(UI_Event *event);
    void outChanged(UI_Event *event);

    unsigned mySegment;
    FC_SampleRemap *myCurve;
    MSG_Address myNode;
    UI_Value *myTitle;
    UI_Value *mySource[3];
    UI_Value *myOut[3];
    UI_Value *myAlign[3];
    SE_SegmentRange *myOutRow = nullptr;
    SE_SegmentRange *mySourceRow = nullptr;
};

#endif
