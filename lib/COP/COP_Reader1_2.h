#ifndef COP_Reader1_2_h
#define COP_Reader1_2_h

#include "COP_Reader2_2.h"

#include <vector>

// Reads text of versions before 1.2 (and before the two dated 1.2
// releases of September 2001): renamed types and parameters, channel
// numbers that became channel words, the old render-output node that is
// now one image output node per input, entries of old lists addressed by
// index, and values whose meaning was inverted.
class COP_Reader1_2 : public COP_Reader2_2
{
public:
    explicit COP_Reader1_2(OP_Node *network) : COP_Reader2_2(network) {}
    ~COP_Reader1_2() override;

    void beginNode(const char *name, const char *type, const FRD_Value &inputs) override;
    void endNode() override;
    void beginParm(const char *component) override;
    void endParm() override;
    void setParmValue(const FRD_Value &value) override;

private:
    // Sets a parameter path of the current node as a statement would.
    void setPath(std::initializer_list<const char *> path, const FRD_Value &value);
    bool renderOutParm(const char *name);
    bool listParm(const char *name);
    bool channelValue(const char *type, const char *parm, const FRD_Value &value);

    bool myEntryName = false;
    bool myRenderOut = false;
    int myRenderOutDepth = 0;
    bool myRedirect = false;
    int myRedirectCount = 0;
    std::vector<MSG_Address> myOutputs;
    bool myFilterMode = false;
};

#endif
