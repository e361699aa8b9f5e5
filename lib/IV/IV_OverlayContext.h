#ifndef IV_OverlayContext_h
#define IV_OverlayContext_h

#include "PI_EvalContext.h"

#include <string>
#include <vector>

class IV_State;
class UI_Object;

// The evaluation context of an overlay plug-in's calls. Parameter calls
// name a toolbar parameter as "tag.param" and go to the plug-in's open
// toolbar of that tag; the node-only requests are refused with a line on
// standard output and answer false.
class IV_OverlayContext : public PI_EvalContext
{
public:
    IV_OverlayContext(UI_Object *dock, IV_State *state, const std::vector<int> &toolbars);
    ~IV_OverlayContext() override;

    bool setParmValue(const UT_Value &value, const char *name, const UT_Frame &time,
                      bool notify) override;
    bool setBinaryParm(const void *data, int64_t size, int flag, const char *name) override;
    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) override;
    bool getBinaryParm(void **data, int64_t *size, unsigned char *flag,
                       const char *name) override;
    bool setSequenceParmRange(int start, int end) override;
    bool getSequenceParmRange(int &start, int &end) override;
    bool isParmUserSet(const char *name) override;
    bool enableParm(bool enable, const char *name) override;
    bool canSetParameter(const char *name, const UT_Frame &time) override;
    bool getNumInputs(int &count) override;
    bool addInput() override;
    bool removeInput(int index) override;
    bool addVarListGroup(const char *listName, const char *second) override;
    bool removeVarListGroup(const char *listName, int index) override;
    bool moveVarListGroup(const char *listName, int from, int to) override;
    bool getVarListSize(const char *listName, int &count) override;
    bool isInputConnected(int index) override;
    bool getGlobalFrameRange(int &start, int &end) override;
    bool getInputDesc(CPI_ImageDesc &desc, int index, float time) override;
    bool getInputFullSize(int &width, int &height, int index, float time) override;
    bool getInputRange(UT_FrameRange &range, int index) override;
    PI_EvalContext *clone() const override;

    UI_Object *getDock() const { return myDock; }
    IV_State *getState() const { return myState; }
    const std::vector<int> &getToolbars() const { return myToolbars; }

    // Splits "tag.param" at its first "."; false without one.
    static bool splitName(const char *name, std::string &tag, std::string &parm);

private:
    // Whether the name addresses a toolbar this context can reach; the
    // toolbar strips answer the forwarded calls once they are open.
    bool reachesToolbar(const char *name) const;

    UI_Object *myDock;
    IV_State *myState;
    std::vector<int> myToolbars;
};

#endif
