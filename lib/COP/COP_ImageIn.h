#ifndef COP_ImageIn_h
#define COP_ImageIn_h

#include "COP_ImageIO.h"
#include "IM_Context.h"
#include "UT_ErrorList.h"

class OP_ActionSampleRange;
class OP_NotifyParmFlag;
template <class Owner>
class MSG_Handlers;

class IM_Read;
class PI_FileMgr;
class PI_Metadata;
class OP_Operator;

// The image input node ("imagein"): names an image sequence (file
// identifier, file manager, format) with optional half- and
// quarter-resolution proxies, maps node time to file frames, picks the
// proxy that suits the scale of each request and cooks into the reading
// operation, an optional flip, an optional opaque alpha and an optional
// table conversion. It keeps its description parameters, full size and
// frame range in step with the file unless the user set them, and names
// itself after the file while it carries its automatic name.
class COP_ImageIn : public COP_ImageIO
{
public:
    COP_ImageIn(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_ImageIn() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

    enum Level
    {
        LEVEL_FULL = 0,
        LEVEL_MEDIUM = 1,
        LEVEL_LOW = 2,
        LEVEL_NONE = 3
    };

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void blocEnded(int type) override;
    PRM_SampleRemap *getSampleRemap() override;
    bool checkInputs(const IM_Context &context) override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;
    bool computeSampleRange(UT_FrameRange &range, int kind, int index) override;
    void formatParmChanged(PRM_List *list, PRM_Base *parm) override;
    void updateMaxLog() override;

    int chooseProxyLevel(const IM_Context &context) const;
    // True when the level's file identifier is a non-empty text.
    bool levelHasFile(int level, const UT_Frame &time) const;
    // Complete: all four evaluate and neither the identifier nor the
    // file manager is empty.
    bool getFileInfo(int level, const UT_Frame &time, UT_CharString &fileId,
                     UT_CharString &fileMgr, UT_CharString &userFormat,
                     UT_CharString &diskFormat) const;
    // The reading operation for the context (the node keeps the reference)
    // and the image's descriptor; null with the errors in the current list.
    IM_Read *prepareRead(const IM_Context &context, IM_ImgDesc &desc);
    // Whether the full-level file read by the prepared operation has the
    // sequence's full size; an error naming the file and both sizes if not.
    bool fitsSequence(IM_Read &op, const char *name, const UT_Frame &frame);
    // A reading operation of the record's file at the frame through the
    // file manager, not yet prepared (one reference for the caller).
    static IM_Read *newReadOp(const PI_FileMgr &manager, PI_Metadata *record, float frame);

    // Upkeep from the files.
    void updateFromFile();
    void updateFormatUsage(bool refreshAll);
    // Its work, under the quiet error list updateFormatUsage sets up.
    void updateFormatUsageQuietly(bool refreshAll);
    void initSequenceRange();
    void fileParmChanged(PRM_Base *parm);
    void autoName();

    IM_Read *getReadOp() const { return myReadOp; }
    int getProxyLevel() const { return myProxyLevel; }
    const UT_CharString &getAutoName() const { return myAutoName; }

    static const char *levelName(int level);

private:
    void dropReadOp();
    void setUnlessUserSet(const char *name, const UT_Value &value);

    IM_Read *myReadOp = nullptr;
    IM_Context myReadContext;
    int myProxyLevel = LEVEL_NONE;
    UT_CharString myFileId;
    UT_CharString myUserFormat;
    UT_CharString myDiskFormat;
    UT_ErrorList myReadErrors;
    bool myRefreshPending = false;
    bool mySequenceRangeSet = false;
    UT_CharString myAutoName;
    // Set while the full size is taken from the sequence's first frame:
    // that read is not held to the size it is to give.
    bool myTakingSize = false;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_ImageIn> theHandlers;
    // A parameter change updates the file, conversion and format groups in
    // one bloc that no undo records.
    void onChanged(const OP_NotifyParmFlag &note);
    // A new range for the highest level's file sets the remap the user has
    // not set.
    void onSetParmSampleRange(const OP_ActionSampleRange &action);
};

#endif
