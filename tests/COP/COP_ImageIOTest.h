#ifndef COP_ImageIOTest_h
#define COP_ImageIOTest_h

// The image input and output nodes as a program runs them: the plug-in
// manager with the build tree's tiff and png plug-ins and the raw test
// formats ("rawvid", "rawlog") and the engine tests' recording writers
// ("recmulti" writes a whole sequence into one file), a project network "proj" with the frame
// range 1 to 100, a scratch directory, and helpers that write test files,
// run a node's cook and read the result back.

#include "COP_Network.h"
#include "IM_ImgDesc.h"
#include "UT_ErrorList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class COP_ImageIn;
class COP_ImageOut;
class EXEC_ProcessList;
class IM_Context;
class IM_Write;
class OP_Node;

class COP_ImageIOFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string &name) const { return myDir + "/" + name; }
    // Messages reported since the last call, joined by "\n".
    std::string errors();

    // A raw file: header line and samples (1, 2 or 4 bytes by bits).
    void writeRaw(const std::string &file, int width, int height, int channels, int bits,
                  int kind, const std::vector<double> &samples, int first = 1, int last = 1,
                  int tag = 0);
    // Header fields and samples of a raw file; false when unreadable.
    struct Raw
    {
        int width = 0, height = 0, channels = 0, bits = 0, kind = 0, tag = 0;
        std::vector<double> samples;
    };
    bool readRaw(const std::string &file, Raw &raw);

    COP_ImageIn *makeIn(const char *name = "imagein1");
    COP_ImageOut *makeOut(OP_Node *input, const char *name = "imageout1");
    // Takes a node out of the project and deletes it.
    void drop(OP_Node *node);
    // Sets a parameter by path as the user does (user-set flag on).
    bool set(OP_Node *node, const char *parm, const UT_Value &value, bool userSet = true);
    int evalInt(OP_Node *node, const char *parm);
    float evalFloat(OP_Node *node, const char *parm);
    std::string evalString(OP_Node *node, const char *parm);

    // Cooks the node for the context and runs the list; the final
    // result's samples as doubles (0 to 1 for integers), top row first, with its
    // descriptor. False when no step or a failed run.
    bool run(OP_Node *node, const IM_Context &context, std::vector<double> &samples,
             IM_ImgDesc *desc = nullptr);
    // Cooks the output node's input chain and runs it into the writer,
    // as one frame of a render.
    bool render(COP_ImageOut *out, const IM_Context &context);

    std::unique_ptr<COP_Network> myProject;
    std::string myDir;
    UT_ErrorList myErrors;
};

#endif
