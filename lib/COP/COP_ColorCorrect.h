#ifndef COP_ColorCorrect_h
#define COP_ColorCorrect_h

#include "COP_MaskSimple.h"

class OP_Notify;
class OP_NotifyParm;
template <class Owner>
class MSG_Handlers;

class IM_ApplyLUT;
class IM_ImgDesc;
class OP_Operator;
class PRM_List;
struct UT_PopupHelpEntry;

// Corrects the colours of its input through a stack of layers, the items
// of "adjustments", applied in list order under one shared mask: per tone
// range brightness, contrast and gamma, hue adjustment, colour curves,
// monochrome, channel swap, contrast stretch, invert, f-stops and printer
// lights. Only active layers take part; a node without any passes its
// input through.
class COP_ColorCorrect : public COP_MaskSimple
{
public:
    COP_ColorCorrect(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_ColorCorrect() override;

    // An input change or a change of a swap layer's "channels_out" runs
    // the upkeep of the layers.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The mask rules; then, layer by layer, the channel members of the
    // contrast-stretch, f-stops and printer-lights lists follow the
    // channels reaching them (a swap layer sets how many leave it), and
    // the swap layers' entries follow their "channels_out".
    void updateParmFlags() override;
    // The swap entries' defaults follow the input at once: the cook reads
    // them.
    void updateInputDependentParms() override
    {
        COP_MaskSimple::updateInputDependentParms();
        updateParmFlags();
    }
    // The required inputs; then an input of two channels or fewer fails
    // once (COP error 16) per active monochrome or hue-adjust layer.
    bool checkInputs(const IM_Context &context) override;
    // Input 1's step, then the steps of every active layer in order. A
    // layer that cannot be built, or an item of no known kind, gives the
    // node no image (COP error 7 unless a more precise error was given).
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    // Brings the swap layer's entries to its "channels_out": new entries
    // and those the user did not set take the default mapping (input 1's
    // red, green and blue, then white). Returns the count, 0 when it
    // cannot be read.
    int updateSwapChannels(PRM_List *layer);

    // The popup-help rows of the type, one per declared parameter, ending
    // with a null key.
    static const UT_PopupHelpEntry *getHelpTable();

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    // What every layer builder gets: the running step, the mask step, the
    // context, input 1's descriptor and the list.
    struct Walk;

    bool buildLayer(Walk &walk, PRM_List *layer);
    bool buildBrightContrastGamma(Walk &walk, PRM_List *layer);
    bool buildHueAdjust(Walk &walk, PRM_List *layer);
    bool buildCurves(Walk &walk, PRM_List *layer);
    bool buildMonochrome(Walk &walk, PRM_List *layer);
    bool buildSwap(Walk &walk, PRM_List *layer);
    bool buildContrastStretch(Walk &walk, PRM_List *layer);
    bool buildInvert(Walk &walk, PRM_List *layer);
    bool buildFStops(Walk &walk, PRM_List *layer);
    bool buildPrinterLights(Walk &walk, PRM_List *layer);
    // The look-up-table step of one tone range; null when its lists are at
    // their defaults, or (failed set) when it cannot be built.
    IM_ApplyLUT *buildToneRangeOp(PRM_List *tone, PRM_List *toneRange, const char *toneName,
                                  const char *curveName, const UT_Frame &frame,
                                  float pivotScale, int select, bool &failed);
    // Adds the operation after the running step with the mask and makes
    // it the running step.
    void addMasked(Walk &walk, IM_Op *op);

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_ColorCorrect> theHandlers;
    void onInputChanged(const OP_Notify &) { updateParmFlags(); }
    void onChanged(const OP_NotifyParm &note);
};

#endif
