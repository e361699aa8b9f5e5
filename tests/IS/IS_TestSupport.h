#ifndef IS_TestSupport_h
#define IS_TestSupport_h

// What the image-source tests share: around the message system, worker
// pool and image cache of the executioner's tests, the "is_notify" type,
// the executioner and the plug-in manager (the linear look-up-table
// stand-in, the tiff reader) brought up around each test; a listener that records the notifications it gets; a
// fake source of solid images and a fake converter to 8 bits; and TIFF
// files written with libtiff.

#include "EXEC_RunFixture.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IS_ImgConverter.h"
#include "IS_ImgSource.h"
#include "MSG_OwnedInterface.h"
#include "UT_ErrorList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class IS_Fixture : public EXEC_RunFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Whether the look-up-table stand-in is loaded.
    virtual bool withLut() const { return true; }

    // Delivers until the predicate holds; false only after a minute, which
    // only a hang reaches.
    bool waitUntil(const std::function<bool()> &pred);
    // A file of the test's own folder, removed with everything in it.
    std::string path(const std::string &name) const { return myFiles + "/" + name; }

    std::string myFiles;
};

// An operation of one input whose result has the input's description and
// window: the base of the tests' converter operations.
class IS_UnaryTestOp : public IM_Op
{
public:
    bool threadedExecute(int) override { return true; }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputs, IM_ImgDesc &result) override;
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
};

// Records the text of every message it gets ("is_notify image_ready").
class IS_Recorder
{
public:
    IS_Recorder() : myInterface(this) {}
    MSG_Message *handleMessage(MSG_Message *msg);
    const MSG_Address &address() const { return myInterface.getAddress(); }
    int count(const std::string &text) const;

    std::vector<std::string> myReceived;

private:
    MSG_OwnedInterface<IS_Recorder> myInterface;
};

// The text form of a message, type word first.
std::string ISmessageText(const MSG_Message *msg);

// A source of solid images of one description: every pixel of channel c
// holds myValues[c]. Its operation counts its runs and may wait on a gate
// (polling the executioner's abort) or fail.
class IS_FakeSource : public IS_ImgSource
{
public:
    explicit IS_FakeSource(const IM_ImgDesc &desc, std::vector<float> values = {});
    ~IS_FakeSource() override;

    const char *getName() const override { return "fake"; }
    bool getImageDesc(IM_ImgDesc &desc, const IM_Context &context) override;
    bool getImageSize(int &width, int &height, const IM_Context &context) override;
    bool getFrameRange(UT_FrameRange &range, int referenceKind, int referenceIndex) override;
    EXEC_ProcessNode *buildSteps(const IM_Context &context, EXEC_ProcessList *list) override;

    IM_ImgDesc myDesc;
    std::vector<float> myValues;
    // Set by the tests: the source may deliver, and its operation succeeds.
    bool myCanBuild = true;
    std::atomic<bool> myFails{false};
    std::atomic<bool> myGated{false};
    std::atomic<bool> myOpen{false};
    std::atomic<int> myRuns{0};
    int myBuilds = 0;
    // Frames and scales of the contexts built for.
    std::vector<float> myFrames, myScales;
    bool *myDeleted = nullptr;
};

// Converts to 8 bits by v * 255 rounded; counts its builds.
class IS_FakeConverter : public IS_ImgConverter
{
public:
    bool convertDesc(const IM_ImgDesc &source, IM_ImgDesc &converted) override;
    EXEC_ProcessNode *buildSteps(const IM_Context &context, const IM_ImgDesc &source,
                                 EXEC_ProcessNode *input, EXEC_ProcessList *list) override;
    int myBuilds = 0;
};

// The plug-in manager with the built-ins, the look-up-table stand-in (when
// asked for) and the tiff reader; false, with what the start printed, when
// it did not start. The stop forgets what it prints.
bool ISstartPlugins(bool withLut, std::string &output);
void ISstopPlugins();

// A TIFF file of w x h pixels of the channels at 8, 16 or 32 (float) bits;
// value(x, y, c) in 0..1, y counted from the top row of the file.
void ISwriteTiff(const std::string &path, int w, int h, int channels, int bits,
                 const std::function<float(int, int, int)> &value);

// Channel c of pixel (x, y) of an image as a float (0..1 for integers).
float ISpixel(const IM_Img &img, int x, int y, int c);

#endif
