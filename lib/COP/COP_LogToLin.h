#ifndef COP_LogToLin_h
#define COP_LogToLin_h

#include "COP_Log.h"

class OP_Operator;

// Film log code values into linear light at the bit depth "conversion"
// chooses, with an optional soft clip of the highlights per channel.
class COP_LogToLin : public COP_Log
{
public:
    COP_LogToLin(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_LogToLin() override;

    // One look-up step converting red, green and blue. COP error 7 when a
    // parameter cannot be evaluated or "conversion" is outside its menu.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // Always true.
    bool usesLogParms() override;
    // The film parameters' rule; then the soft-clip master while soft clip
    // is on and as many of its members as input 0 has channels.
    void updateParmFlags() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
