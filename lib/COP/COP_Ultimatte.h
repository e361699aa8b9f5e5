#ifndef COP_Ultimatte_h
#define COP_Ultimatte_h

#include "COP_Node.h"

class OP_NotifyParmFlag;
template <class Owner>
class MSG_Handlers;

class OP_Operator;

// The screen keyer: keys an image off its reference (screen) colour, with
// optional garbage and holdout mattes (inputs 1 and 2). Picking the screen
// colour shows the node's output and, until the user sets it, gives gate 2
// its value for a green (50) or a blue (0) screen.
class COP_Ultimatte : public COP_Node
{
public:
    COP_Ultimatte(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Ultimatte() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    const char *getInputLabel(unsigned index) const override;
    // The matte channel menus follow their mattes.
    void updateParmFlags() override;
    // The node's first input while no screen colour is picked.
    void getViewerDefault(int &index, int &kind) const override;
    // One key step. COP error 7 when a parameter cannot be evaluated.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_Ultimatte> theHandlers;
    // A new reference colour shows the output and sets the flare gate.
    void onFlagChanged(const OP_NotifyParmFlag &note);
};

// The keyer of a foreground over a background (inputs 0 and 1) with an
// optional garbage matte (input 2); its image has the background's size
// and frames.
class COP_UltimatteAE : public COP_Node
{
public:
    COP_UltimatteAE(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_UltimatteAE() override;

    const char *getInputLabel(unsigned index) const override;
    void updateParmFlags() override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // The background's full size; the foreground's while disabled.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;
    // The background's frames for the output and the viewer outputs.
    bool computeSampleRange(UT_FrameRange &range, int kind, int index) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

// Level, gamma, black and saturation per colour channel of a keyed image.
class COP_UltimatteCC : public COP_Node
{
public:
    COP_UltimatteCC(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_UltimatteCC() override;

    // The required input; then COP error 16 ("A", 4) for an image of three
    // channels or fewer.
    bool checkInputs(const IM_Context &context) override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

// Screen correction of an image by its clean plate (inputs 0 and 1).
class COP_UltimatteCSC : public COP_Node
{
public:
    COP_UltimatteCSC(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_UltimatteCSC() override;

    const char *getInputLabel(unsigned index) const override;
    // The required inputs; then COP error 11 for unlike bit depths and 16
    // ("A" or "B", 3) for an image of two channels or fewer.
    bool checkInputs(const IM_Context &context) override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

// Grain filtering of the screen area in one or more chained passes, with
// a "Filter Area" viewer output that shows the classes of the pixels.
class COP_UltimatteGK : public COP_Node
{
public:
    COP_UltimatteGK(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_UltimatteGK() override;

    int getNumViewerOutputs() const override;
    // The node's first input while no sample colour is picked.
    void getViewerDefault(int &index, int &kind) const override;
    void getViewerOutputLabel(int index, UT_CharString &out) const override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // The output's full size, also for the filter-area view.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
