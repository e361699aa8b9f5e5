#ifndef COP_CornerPin_h
#define COP_CornerPin_h

#include "COP_Node.h"

class OP_NotifyInputOutput;
template <class Owner>
class MSG_Handlers;

class OP_Operator;

// Maps its input onto a quadrilateral: the four corners of the input frame
// go to four positions given as fractions of the output frame, through a
// perspective transform. A reference image on input 1 sets the output
// size; while one is connected, viewers are offered "Temp Pre-comp", the
// pinned image over the reference.
class COP_CornerPin : public COP_Node
{
public:
    COP_CornerPin(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_CornerPin() override;

    // Connecting or disconnecting the reference switches the viewers.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // "Input Image", and "Reference" for any other index.
    const char *getInputLabel(unsigned index) const override;
    int getNumViewerOutputs() const override;
    void getViewerDefault(int &index, int &kind) const override;
    void getViewerOutputLabel(int index, UT_CharString &out) const override;
    // The perspective transform of input 0, and for the pre-comp the
    // result over the reference. COP error 7 for a parameter that cannot
    // be evaluated, 20 for corners that make no proper quadrilateral.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // For the output and the viewer outputs: the reference's size when an
    // enabled node has one, else input 0's.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;

    // 0 point sampling (always at low and medium quality), 1 bilinear.
    // COP error 7 when "filter" cannot be evaluated or lies outside its
    // menu.
    bool getFilter(int &filter, const IM_Context &context);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_CornerPin> theHandlers;
    // The pre-comp viewer switches with the reference input.
    void onInputChanged(const OP_NotifyInputOutput &note) { postPreCompSwitch(note, 1); }
};

#endif
