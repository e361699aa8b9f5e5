#ifndef COP_ChannelSwap_h
#define COP_ChannelSwap_h

#include "COP_Node.h"
#include "PRM_Name.h"

class OP_Notify;
class OP_NotifyParm;
template <class Owner>
class MSG_Handlers;

class IM_ImgDesc;
class OP_Operator;

// Builds each output channel from a chosen source: black, white, one of
// the first ten channels or the luminance of input 1, or the same of
// input 2. "channel_list" keeps one source entry per output channel and
// follows "channels_out". Both inputs are brought to the deeper bit depth
// and to the union of their windows, then combined in one step.
class COP_ChannelSwap : public COP_Node
{
public:
    // The menu positions of the sources.
    enum
    {
        BLACK = 0,
        WHITE = 1,
        INPUT1_FIRST = 2,
        INPUT1_LUMINANCE = 12,
        INPUT2_FIRST = 13,
        INPUT2_LUMINANCE = 23,
        NUM_SOURCES = 24
    };

    COP_ChannelSwap(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_ChannelSwap() override;

    // Input changes, a change of "channels_out" and an entry added beyond
    // it bring the entries up to date, unless a bloc of parameter changes
    // is open (its end does it).
    MSG_Message *handleMessage(MSG_Message *msg) override;
    void blocEnded(int type) override;
    // Only the inputs the entries read are required, each with the
    // channels they read: OP error 1, COP error 16 ("1" or "2" and the
    // count); COP error 18 for more than ten output channels and COP
    // error 7 when the parameters cannot be read.
    bool checkInputs(const IM_Context &context) override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    // Adds entries (red, green and blue of input 1, then white) or removes
    // the last ones until there are "channels_out" of them; existing
    // entries keep their values. Undo recording is off meanwhile.
    void updateChannels();
    // The descriptor of the connected inputs merged: the union of their
    // windows, the higher bit depth, not premultiplied. False when a
    // connected input's descriptor cannot be had.
    bool computeOutputDesc(const IM_Context &context, IM_ImgDesc &desc);
    // The combine entry of a source value; false above the last source.
    static bool sourceEntry(int value, int &entry);

    static PRM_NameList *buildChannelMenu();
    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_ChannelSwap> theHandlers;
    // Outside a bloc, what changes the channels updates them.
    void onInputAdded(const OP_Notify &) { updateChannelsOutsideBloc(); }
    void onInputChanged(const OP_Notify &) { updateChannelsOutsideBloc(); }
    void onInputRemoved(const OP_Notify &) { updateChannelsOutsideBloc(); }
    void onChanged(const OP_NotifyParm &note);
    void onListItemAdded(const OP_Notify &);
    void updateChannelsOutsideBloc();
};

#endif
