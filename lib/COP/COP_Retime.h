#ifndef COP_Retime_h
#define COP_Retime_h

#include "COP_Node.h"
#include "UT_CharString.h"

class OP_ActionSampleRange;
template <class Owner>
class MSG_Handlers;

class IM_Context;
class IM_ImgDesc;
class IM_Read;
class IM_Write;
class OP_Operator;
class PRM_Parm;

// The settings of one retiming job: the source sequence, the output
// sequence, the method (motion vectors, frame averaging or frame
// rounding), the motion analysis and interpolation settings and the
// retiming curve, which maps an output frame to a source frame. The node
// never joins a network and is never cooked: the programs that retime
// build its definition themselves, make one node, set its parameters by
// name and read the settings back through the accessors, each evaluated
// at frame 1.
class COP_Retime : public COP_Node
{
public:
    // Construction turns undo off while it sets the enabled parameters.
    COP_Retime(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Retime() override;

    // A new definition of the "retime" type for each call; the caller owns
    // it. The output format defaults to "tiff" when that format is there.
    static OP_Operator *buildOperator();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);

    // Methods of getOperation.
    enum
    {
        FLOWMOTIC = 0,
        FRAME_AVERAGING = 1,
        FRAME_ROUNDING = 2,
        UNKNOWN_OPERATION = 3
    };

    // A new sample range of the source ("setparmsamplerange") makes the
    // retiming curve the identity over it, unless the user set the curve.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The analysis and interpolation settings are enabled only for the
    // motion-vector method, the apertures only with motion blur on.
    void updateParmFlags() override;

    // The retiming curve parameter, or null.
    PRM_Parm *getRetimeParm() const;
    // FLOWMOTIC, FRAME_AVERAGING or FRAME_ROUNDING; UNKNOWN_OPERATION when
    // the method cannot be read or is another value.
    int getOperation() const;
    // The source: file identifier, file manager and format (the disk
    // format when the user chose "automatic"), with the first and last
    // frame of the sequence on disk. False (frames -1) when a value cannot
    // be read or the file manager knows no range for the files.
    bool getInputPath(UT_CharString &fileId, UT_CharString &fileMgr, UT_CharString &format,
                      int &first, int &last) const;
    // The source's file identifier, file manager and format alone.
    bool getInputFile(UT_CharString &fileId, UT_CharString &fileMgr,
                      UT_CharString &format) const;
    // A prepared reading operation of the source at the context's frame
    // (one reference for the caller) and its descriptor; null when the
    // source cannot be read.
    IM_Read *createReadOp(const IM_Context &context, IM_ImgDesc &desc) const;
    bool getOutputPath(UT_CharString &fileId, UT_CharString &fileMgr,
                       UT_CharString &format) const;
    // A prepared writing operation of the output at the context's frame
    // for images of the descriptor (one reference for the caller); null
    // when the output cannot be written.
    IM_Write *createWriteOp(const IM_Context &context, const IM_ImgDesc &desc) const;
    bool getVectorPath(UT_CharString &fileId, UT_CharString &fileMgr) const;
    // The analysis and interpolation settings; the two apertures as
    // fractions of a frame interval (degrees / 360).
    bool getRetimeSettings(float &smoothness, int &breaking, int &quality, int &overwrite,
                           int &motionBlur, float &apertureIn, float &apertureOut) const;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_Retime> theHandlers;
    // A retime curve the user has not set follows the new range.
    void onSetParmSampleRange(const OP_ActionSampleRange &action);
};

#endif
