#ifndef COP_Transform_h
#define COP_Transform_h

#include "COP_TransformBase.h"

class OP_NotifyInputOutput;
template <class Owner>
class MSG_Handlers;

class OP_Operator;

// Moves, rotates and scales its input about a pivot in one of six orders.
// While a reference image is connected a viewer may show the result over
// it (the pre-comp view).
class COP_Transform : public COP_TransformBase
{
public:
    COP_Transform(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Transform() override;

    // Input 1 connected or disconnected: viewers switch to the pre-comp
    // view or back to the output.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // One more, "Temp Pre-comp" (the default view), while input 1 is
    // connected and the node is enabled.
    int getNumViewerOutputs() const override;
    void getViewerDefault(int &index, int &kind) const override;
    void getViewerOutputLabel(int index, UT_CharString &out) const override;
    // The matrix of order, offset, pivot, rotate and scale at the context's
    // frame; COP error 7 when one cannot be evaluated. An order outside
    // the menu counts as "srt".
    bool computeTransform(UT_Matrix3 &matrix, const IM_Context &context, float aspect) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_Transform> theHandlers;
    // The pre-comp viewer switches with the reference input.
    void onInputChanged(const OP_NotifyInputOutput &note) { postPreCompSwitch(note, 1); }
};

#endif
