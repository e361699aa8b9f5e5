#ifndef COP_Roto_h
#define COP_Roto_h

#include "COP_Node.h"

#include <vector>

class OP_Notify;
template <class Owner>
class MSG_Handlers;

class OP_Operator;

// Fills animated closed Bezier shapes into its input, in list order, each
// with its own colour, opacity, soft edge, channel selection and
// combining operation, over a base image: the input itself, the input
// with a replaced or added alpha, or only an alpha channel.
class COP_Roto : public COP_Node
{
public:
    // How the base image under the shapes is made.
    struct Base
    {
        enum
        {
            INPUT = 0,    // input 0 unchanged
            CONSTANT = 1, // a one-channel image of the value
            COMBINE = 2,  // input channels and constants by the entries
            INVERT = 3    // input 0 with one channel inverted
        };
        int kind = INPUT;
        float value = 0.0f;
        // IM_Combine entries for COMBINE.
        std::vector<int> entries;
        // The channel inverted after the base (-1 none).
        int invert = -1;
    };

    COP_Roto(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Roto() override;

    // The base, then one Bezier fill per active shape of at least six
    // points. COP error 7 and no step when "output", "alpha" or
    // "add_alpha" cannot be evaluated.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // "add_alpha" for three-channel inputs, "alpha" and "output" where
    // they change something.
    void updateParmFlags() override;
    // An input change or a new shape sets the defaults that follow the
    // input: the channel selections and "alpha" the user has not set.
    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Appends a shape of the name, as one undoable step.
    void addSpline(const char *name);

    // The base for an input of the channel count and the output, alpha
    // and add-alpha settings.
    static Base getBase(int channels, int output, int alpha, bool addAlpha);
    // The anti-aliasing level of an edge of the width in pixels, then as
    // the context's quality gives it.
    static int getAntialiasLevel(int edgePixels);
    static int getQualityLevel(int level, int quality);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    // The input's channel count at frame 1 (0 without one).
    int getInputChannels();
    void setInputDefaults();

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_Roto> theHandlers;
    void onInputChanged(const OP_Notify &) { setInputDefaults(); }
    void onListItemAdded(const OP_Notify &) { setInputDefaults(); }
};

#endif
