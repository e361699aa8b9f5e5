#ifndef PJ_NodeReader_h
#define PJ_NodeReader_h

#include "COP_Reader.h"
#include "FRD_Value.h"
#include "UT_CharString.h"

#include <deque>

class PJ_Project;

// The node reader of a whole project text: it reads the nodes into the
// project's top network and gives the selection, time range and current
// time statements their effect on the project. The parameters of a
// "filegroup" node, other than its "file", are held back until the node's
// block ends, when the file group has loaded its file (and so has its
// ports and imported parameters); they are then applied in text order.
class PJ_NodeReader : public COP_Reader
{
public:
    // The project may be null: the project statements then change nothing.
    explicit PJ_NodeReader(PJ_Project *project);
    ~PJ_NodeReader() override;

    void beginNode(const char *name, const char *type, const FRD_Value &inputs) override;
    void endNode() override;
    void beginParm(const char *component) override;
    void endParm() override;
    void setParmValue(const FRD_Value &value) override;
    void setParmFlags(const FRD_Value &flags) override;
    void addSelected(const char *node) override;
    void setTimeRange(float start, float end) override;
    void setCurrentTime(float time) override;
    bool checkVersion(const FRD_Version &version) override;

    // Whether the text held a version statement or a node: a text with
    // neither (an empty file, one of zero bytes) is no project text.
    bool sawProject() const { return mySawProject; }

private:
    struct Call
    {
        enum Kind
        {
            BEGIN = 0,
            VALUE = 1,
            FLAGS = 2,
            END = 3
        };
        Kind kind;
        UT_CharString name;
        FRD_Value value;
    };

    // True when the call is held back: while deferring, with no parameter
    // of the node open.
    bool holding() const;

    PJ_Project *myProject;
    std::deque<Call> myCalls;
    int myHeldDepth = 0;    // components opened by held-back calls
    bool myDeferring = false;
    bool mySawProject = false;
};

#endif
