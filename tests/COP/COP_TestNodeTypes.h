#ifndef COP_TestNodeTypes_h
#define COP_TestNodeTypes_h

// A fixture for the built-in node types: project text read into a group
// network, with the built-in "color", "channelswap", "dissolve" and
// "difference" types in place of the reader tests' stand-ins and a test
// source "src" whose descriptor a test sets. Helpers cook a node into a
// list and find its steps.

#include "COP_TestNetwork.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"

#include <string>

class COP_NodeTypesFixture : public COP_ReaderFixture
{
protected:
    void SetUp() override;

    // The node of that name, as T (null when it is not one).
    template <class T> T *get(const char *name) { return dynamic_cast<T *>(node(name)); }
    // Sets the test source's image: size, depth, channels, pixel aspect
    // and premultiplied flag.
    void setSource(const char *name, int width, int height, int depth, int channels,
                   float aspect = 1.0f, int premultiplied = 1);
    // The step of the node's output in the list, or null.
    EXEC_ProcessNode *cook(const char *name, EXEC_ProcessList &list,
                           const IM_Context &context = IM_Context(UT_Frame(1.0f)));
    // The operation of the node's output step as T (null when there is no
    // step or it is not one).
    template <class T> T *opOf(const char *name, EXEC_ProcessList &list,
                               const IM_Context &context = IM_Context(UT_Frame(1.0f)))
    {
        EXEC_ProcessNode *step = cook(name, list, context);
        return step ? dynamic_cast<T *>(step->getOp()) : nullptr;
    }
    // Sets a parameter from project text, as a saved project would.
    void setParms(const char *name, const std::string &statements);
};

#endif
