#ifndef NP_ParmSampleRemap_h
#define NP_ParmSampleRemap_h

#include "NP_Base.h"

#include <memory>

class FC_SampleRemap;
class UI_Event;
class UI_Value;
class np_OutRangeWidget;
class np_SourceRangeWidget;

// A sample remap shown as whole frames: where the output starts and how
// long it runs ("Start At", "Length"), and which source frames it plays
// ("Source Begin", "End"). Every accepted edit changes a working copy of
// the remap and sends it to the node whole. A remap that is more than one
// straight one-for-one run can only be shifted here (Start At); the rest
// is the curve editor's.
class NP_ParmSampleRemap : public NP_Base
{
public:
    NP_ParmSampleRemap(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_ParmSampleRemap() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    // The copy read again, the fields enabled and shown, then the base.
    void update(const OP_Notify *note) override;
    const char *getClassName() const override { return "NP_ParmSampleRemap"; }

    // One linear span whose output and source lengths agree.
    static bool isSimple(const FC_SampleRemap &remap);
    // The four field values of a remap.
    static void fieldValues(const FC_SampleRemap &remap, int &startAt, int &length, int &begin,
                            int &end);

    UI_Value *getStartAt() const { return myStartAt; }
    UI_Value *getLength() const { return myLength; }
    UI_Value *getSourceBegin() const { return mySourceBegin; }
    UI_Value *getEnd() const { return myEnd; }
    np_OutRangeWidget *getOutRow() const { return myOutRow; }
    np_SourceRangeWidget *getSourceRow() const { return mySourceRow; }
    const FC_SampleRemap &getWorkingCopy() const { return *myRemap; }

private:
    void readRemap();
    void showValues();
    void enableFields();
    void send();
    bool isFinal(const UI_Event *event) const;
    void startAtChanged(UI_Event *event);
    void lengthChanged(UI_Event *event);
    void sourceBeginChanged(UI_Event *event);
    void endChanged(UI_Event *event);

    UI_Value *myStartAt;
    UI_Value *myLength;
    UI_Value *mySourceBegin;
    UI_Value *myEnd;
    UI_Value *myFirstPartner;
    UI_Value *mySecondPartner;
    np_OutRangeWidget *myOutRow = nullptr;
    np_SourceRangeWidget *mySourceRow = nullptr;
    std::unique_ptr<FC_SampleRemap> myRemap;
    // The values shown last, against which an edit is measured.
    int myShown[4] = {0, 0, 0, 0};
};

#endif
