#ifndef OP_ActionExport_h
#define OP_ActionExport_h

#include "OP_ActionInputOutput.h"

// "exportinput" and "exportoutput": export an input or output of a node out
// of its group, or withdraw the export:
//     op_action exportinput 12 0 true
class OP_ActionExport : public OP_ActionInputOutput
{
public:
    // Address 0, index -1, not exported.
    explicit OP_ActionExport(int code);
    OP_ActionExport(const MSG_Address &sender, int code);
    OP_ActionExport(int code, const MSG_Address &node, int index, bool exported);
    OP_ActionExport(const MSG_Address &sender, int code, const MSG_Address &node, int index,
                    bool exported);
    ~OP_ActionExport() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword, address, index and the exported flag. A bad
    // address or index is reported but the action is still made when the
    // flag reads.
    bool loadFromString(const MSG_WordList &words) override;

    bool getExported() const { return myExported; }
    void setExported(bool exported) { myExported = exported; }

private:
    bool myExported;
};

#endif
