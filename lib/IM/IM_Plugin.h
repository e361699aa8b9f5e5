#ifndef IM_Plugin_h
#define IM_Plugin_h

#include "IM_ShareOp.h"
#include "OS_Mutex.h"
#include "vonk_plugin.h"

#include <utility>
#include <vector>

class IM_Img;
class PI_ImageOp;
class UT_ErrorList;

// Runs an image-operation plug-in as an engine operation: the descriptor
// and region questions go to the plug-in's callbacks, and its line
// callback gets the result and input images as plug-in records, one band
// of lines per worker when the plug-in is threadable.
//
// Plug-in lines are numbered downwards from the top of the frame: with
// H = floor(yScale * frameHeight + 0.5), engine row y is plug-in line
// H - 1 - y. A band's records point straight into the images; only the
// address, y and height differ from band to band.
//
// Without the full-result flag the lines run over the common window of
// the result and every input (intersecting mode); with it over the whole
// result, each input record cut to the lines that input holds.
//
// Errors the plug-in raises on the workers are collected per band and
// added to the executing thread's list when the execution ends; a band
// that answers 0 or raises an error fails the execution.
class IM_Plugin : public IM_ShareOp
{
public:
    // Makes the handle for the name and has the plug-in create its
    // private data.
    explicit IM_Plugin(const char *name);
    // Takes over private data made earlier (the registry's path).
    IM_Plugin(const char *name, void *privateData);
    // Has the plug-in destroy its private data.
    ~IM_Plugin() override;

    // Registers every image-operation plug-in of the plug-in manager in the
    // operation registry under its own name; a name the registry already
    // holds keeps its first owner. Always true.
    static bool start();
    static void stop();
    // The registry's functions for plug-in operations: the private data is
    // the argument record.
    static void *createDataCallback(const char *name);
    static bool destroyDataCallback(const char *name, void *data);
    static IM_Op *createOpCallback(const char *name, void *data);

    // The result frame, set by the creator before execution.
    void setFrameSize(int width, int height);
    void setScale(float xScale, float yScale);
    // The frame of an input; the list grows with (0, 0) up to the index.
    void setInputFrameSize(int index, int width, int height);
    void *getPrivateData() const;

    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    // The plug-in's declared number (0 for a negative one).
    int getNumInputs() const override;
    bool prepare() override;
    bool finish(bool success) override;
    // Runs the line callback on plug-in lines first to last, which must be
    // rows of the (working) result.
    virtual bool processLines(int first, int last);

    // Runs the line callback over the result of the execution in progress;
    // the execute path and fpiCompute come here.
    bool computeLines();

    // The frame height in plug-in lines at the current scale.
    int getLineCount() const;

protected:
    // The band of plug-in lines of that worker, for a threadable plug-in.
    bool processShare(int index) override;

private:
    // The rows of the band for plug-in lines first to last of an image
    // whose frame is h lines high, cut to the rows the image holds.
    static void lineRecord(const IM_Img *image, int h, int first, int last, CPI_Image &record);
    // Deletes the sub-images of an intersecting run and ends it.
    void releaseWorkImages();

    IM_Img *myResult = nullptr;
    IM_Img *myWorkResult = nullptr;
    std::vector<IM_Img *> myInputs;
    std::vector<IM_Img *> myWorkInputs;
    PI_ImageOp *myHandle = nullptr;
    int myFrameWidth = 0;
    int myFrameHeight = 0;
    float myXScale = 1.0f;
    float myYScale = 1.0f;
    std::vector<std::pair<int, int>> myInputFrames;
    UT_ErrorList *myErrors = nullptr;
    OS_Mutex myLock;
    bool myIntersecting = false;
};

#endif
