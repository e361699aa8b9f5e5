#ifndef COP_LinToLog_h
#define COP_LinToLog_h

#include "COP_Log.h"

class OP_Operator;

// Linear light into film log code values. Automatic conversion takes the
// film values the input's descriptor records (those of its red channel)
// for all three colour channels; manual conversion reads the node's film
// parameters. The result is always 16-bit.
class COP_LinToLog : public COP_Log
{
public:
    COP_LinToLog(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_LinToLog() override;

    // One look-up step converting red, green and blue. COP error 7 when a
    // parameter cannot be evaluated or "conversion" is outside its menu.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // True in manual conversion (at frame 1).
    bool usesLogParms() override;
    // "conversion" at the frame: true for automatic, false for manual;
    // false as the result (no message) for any other value or a failed
    // evaluation.
    bool isAutomatic(const UT_Frame &frame, bool &automatic);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
