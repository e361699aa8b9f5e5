#ifndef COP_ImageOut_h
#define COP_ImageOut_h

#include "COP_ImageIO.h"
#include "MSG_Address.h"

class IM_Write;
class OP_Notify;
class OP_NotifyParmFlag;
class PI_FileMgr;
class PI_Metadata;
class OP_Operator;
template <class Owner>
class MSG_Handlers;

// The image output node ("imageout"): names an output file sequence, the
// frames to render with their increment, the proxy scale and quality of a
// render and the conversion and format options of the file. Its cook
// prepares the image to write (the input, optionally stripped to RGB,
// flipped and converted); the render manager asks it for each frame's
// writing operation and appends that after the cooked steps.
class COP_ImageOut : public COP_ImageIO
{
public:
    COP_ImageOut(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_ImageOut() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void setOutOfDate(const UT_FrameRange &range, uint64_t stamp) override;
    void updateParmFlags() override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    void formatParmChanged(PRM_List *list, PRM_Base *parm) override;
    void updateMaxLog() override;

    // range.begin, range.end and range.increment at frame 1.
    bool getRange(UT_Frame &begin, UT_Frame &end, UT_Frame &increment) const;
    // Each rounded to the nearest frame; false when begin or end is missing.
    bool setRange(const UT_Frame &begin, const UT_Frame &end, const UT_Frame &increment);
    // True when the format writes a whole sequence into one file.
    bool keepsWriter() const;
    // The writing operation of the context's frame (one reference for the
    // caller), or null.
    IM_Write *getWriteOp(const IM_Context &context, const IM_ImgDesc &desc);
    // A writing operation of the record's file in the format through the
    // file manager, for images of the descriptor, not yet prepared (one
    // reference for the caller); null when the file cannot be set.
    static IM_Write *newWriteOp(const PI_FileMgr &manager, PI_Metadata *record,
                                const char *format, const IM_ImgDesc &desc);
    void releaseWriter();
    IM_Write *getWriter() const { return myWriter; }
    // The IM_Context quality of the quality menu; 2 when it cannot be read.
    int getQuality() const;
    bool getScaleFactorName(UT_CharString &name) const;
    bool getPath(const UT_Frame &time, UT_CharString &file, UT_CharString &fileMgr,
                 UT_CharString &format) const;
    // Posts "renderstart" naming this node to its render manager, unless
    // the node is disabled.
    void render();
    void setRenderManager(const MSG_Address &address) { myRenderManager = address; }
    const MSG_Address &getRenderManager() const { return myRenderManager; }

    // The look-up-table step of the conversion on the way out, or the step
    // itself when none is needed; null when the conversion cannot be read.
    EXEC_ProcessNode *buildOutputConversion(EXEC_ProcessNode *step, const IM_Context &context,
                                            IM_ImgDesc &desc, EXEC_ProcessList &list);

    void updateRangeFromInput();
    void updateConversionFromInput();

    // The render button's action, given the address of the button's owner.
    static void renderPressed(const MSG_Address &owner);

private:
    PRM_List *conversionGroup() const;
    PRM_List *formatGroups() const;

    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_ImageOut> theHandlers;
    // A new input brings its frame range and conversion.
    void onInputChanged(const OP_Notify &note);
    // The file's format or a conversion parameter changed.
    void onChanged(const OP_NotifyParmFlag &note);

    MSG_Address myRenderManager;
    IM_Write *myWriter = nullptr;
};

#endif
