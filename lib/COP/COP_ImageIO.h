#ifndef COP_ImageIO_h
#define COP_ImageIO_h

#include "COP_Node.h"
#include "PRM_Name.h"
#include "UT_CharString.h"

#include <vector>

class COP_IOEvalContext;
class OP_SetEvalContext;
class PRM_Base;
class PRM_DeclList;
class PRM_List;

// The base of the image input and output nodes: the "conversion" group
// (delivered bit depth, film-log or video conversion and the film values),
// the coupling of the maximum log code with the linear white point, the
// enable rules of those parameters, one parameter group per image-format
// plug-in that declares parameters, and the contexts through which a
// format plug-in reaches its group.
class COP_ImageIO : public COP_Node
{
public:
    COP_ImageIO(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_ImageIO() override;

    // Conversion codes handed to the cooks.
    enum Conversion
    {
        CONVERT_NONE = 0,
        CONVERT_LOG = 1,
        CONVERT_VIDEO = 2
    };
    // Bit depth 3: keep the image's own depth.
    static const int NATIVE_DEPTH = 3;

    // A parameter the conversion logic does not own changed (either may be
    // null); the node hands it to the format plug-in whose group holds it.
    virtual void formatParmChanged(PRM_List *list, PRM_Base *parm) = 0;
    // Recomputes conversion.max_log from the film values.
    virtual void updateMaxLog() = 0;

    // A film value changed inside a bloc: max_log is recomputed once, when
    // the outermost parameter bloc ends.
    void blocEnded(int type) override;

    // Appends the "conversion" group; the input variant has the two
    // soft-clip members and the "From" labels.
    static void addConversionParms(PRM_DeclList *list, bool input);
    // Appends one group per image-format plug-in with reader (input) or
    // writer (output) declarations, in table order.
    static void addFormatParms(PRM_DeclList *list, bool input);

    // Bit depth (0 8-bit, 1 16-bit, 2 float, 3 native) and conversion type,
    // read at frame 1.
    bool getConversion(PRM_List *group, int &depth, int &type) const;
    // The film values at the time; black and white as fractions of 65535.
    bool getLogValues(PRM_List *group, bool softClip, const UT_Frame &time, float &black,
                      float &white, float &linearWhite, float &displayGamma,
                      float &filmGamma, bool &doSoftClip, float &softClipAmount) const;
    bool getVideoGamma(PRM_List *group, const UT_Frame &time, float &gamma) const;

    void updateConversionFlags(PRM_List *group, bool enable, bool softClip);
    // True when the change was the conversion logic's to handle.
    bool conversionParmChanged(PRM_Base *parm, PRM_List *group);
    // The two directions of the coupling. Neither writes anything when a
    // value is missing, a gamma or the linear white is not positive, or the
    // result is not a finite number; max_log stays within 0 to 1023.
    void computeLinearWhite(PRM_List *group);
    void computeMaxLog(PRM_List *group);
    // Enables the format groups in use, collapses the others.
    void enableFormatParms(PRM_List *list, const std::vector<UT_CharString> &inUse);

    // New contexts on the group of that name inside the list; the caller
    // owns them. Null when there is no such group.
    OP_SetEvalContext *createFormatParmContext(PRM_List *list, const char *groupName);
    COP_IOEvalContext *createFormatIOContext(PRM_List *list, const char *groupName);

    // Runs the format plug-in's parameter-changed callback with an editing
    // context on its group made current; nothing without a plug-in or
    // callback.
    void callFormatCallback(PRM_List *group, const char *formatName, const char *parmName);

    // Menus of the image-format table (token and label per entry); the
    // input variant starts with "automatic".
    static void buildFormatMenu(PRM_NameList &items, const MSG_Address *, const char *);
    static void buildInputFormatMenu(PRM_NameList &items, const MSG_Address *, const char *);
    // The format plug-in's descriptor has the capability bits of the mask
    // (CPI_CAP_SEQUENCE_FILE: it writes a whole sequence into one file,
    // CPI_CAP_LOG: it stores film-log data, CPI_CAP_VIDEO: video data).
    static bool formatHasCapability(const char *format, unsigned mask);

    bool isMaxLogPending() const { return myMaxLogPending; }

    // The film conversion of one code with the given values: the linear
    // value of log code c, and the code whose linear value is 1 / lw.
    // False when a value is out of its domain or the result is not finite.
    static bool linearOfLog(double code, double black, double white, double filmGamma,
                            double displayGamma, double &linear);
    static bool logOfLinearWhite(double linearWhite, double black, double white,
                                 double filmGamma, double displayGamma, int &code);

private:
    bool readFilmCodes(PRM_List *group, int &black, int &white, float &filmGamma,
                       float &displayGamma, float &linearWhite) const;

    bool myMaxLogPending = false;
};

#endif
