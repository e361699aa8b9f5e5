/*
 * Shows two generated images in a viewer canvas through the ordinary image pipeline. Each
 * generator of the window's state gets a SolidSource, whose buildSteps puts a SolidOp on the
 * process list, and an AsIsConverter, which passes that step on. registerType must have started
 * the services before a window is created. Windows must be gone before unregisterType stops those
 * services in the reverse order of their start.
 */
#include "UI_TestViewerWindow.h"

#include "EXEC_Executioner.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_BitDepth.h"
#include "IM_Cache.h"
#include "IM_Context.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IM_Op.h"
#include "IS_ImgConverter.h"
#include "IS_ImgSource.h"
#include "IS_Notify.h"
#include "IV_DockScrollArea.h"
#include "IV_ImgGenerator.h"
#include "IV_Settings.h"
#include "IV_State.h"
#include "MSG_LockedQueue.h"
#include "MSG_Queue.h"
#include "UI_TopLevelWindow.h"
#include "UI_WindowCreator.h"
#include "UI_WindowManager.h"
#include "UT_FrameRange.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const int theWidth = 320, theHeight = 240;

// A solid 8-bit RGBA image of the description.
class SolidOp : public IM_Op
{
public:
    SolidOp(const IM_ImgDesc &desc, const uint8_t rgba[4]) : myDesc(desc)
    {
        std::memcpy(myRGBA, rgba, 4);
    }
    int getNumInputs() const override { return 0; }
    // execute() reads members that stay fixed after construction and writes to its result alone,
    // so calls for different results don't disturb each other.
    bool threadedExecute(int) override { return true; }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result) override
    {
        result = myDesc;
        return true;
    }
    bool computeInputDescs(const IM_Region &, std::vector<IM_Region> &) override { return true; }
    bool execute(IM_Img *result, const std::vector<IM_Img *> &) override
    {
        // Rows are addressed by image coordinates, and the top row is included: a region of 240
        // rows from y = 0 runs from 0 to 239.
        for (int y = result->getY(); y <= result->getTopY(); ++y)
        {
            auto *line = static_cast<uint8_t *>(result->getLineAddr(y));
            // x counts from the start of the row, not from the region's left edge. The factor 4
            // relies on the description made in SolidSource: four channels of one byte each.
            for (int x = 0; x < result->getWidth(); ++x)
                std::memcpy(line + 4 * x, myRGBA, 4);
        }
        return true;
    }

private:
    IM_ImgDesc myDesc;
    uint8_t myRGBA[4];
};

// Gives the same picture for any context, so the IM_Context arguments are ignored throughout.
class SolidSource : public IS_ImgSource
{
public:
    SolidSource(uint8_t r, uint8_t g, uint8_t b)
        : myDesc(IM_Region(theWidth, theHeight), IM_BitDepth::UINT8, 4)
    {
        myRGBA[0] = r;
        myRGBA[1] = g;
        myRGBA[2] = b;
        myRGBA[3] = 255;
    }
    const char *getName() const override { return "solid"; }
    bool getImageDesc(IM_ImgDesc &desc, const IM_Context &) override
    {
        desc = myDesc;
        return true;
    }
    bool getImageSize(int &width, int &height, const IM_Context &) override
    {
        width = theWidth;
        height = theHeight;
        return true;
    }
    bool getFrameRange(UT_FrameRange &range, int, int) override
    {
        // Start and end are equal: the source has the single frame 1.
        range.setStartEnd(UT_Frame(1.0f), UT_Frame(1.0f));
        return true;
    }
    EXEC_ProcessNode *buildSteps(const IM_Context &, EXEC_ProcessList *list) override
    {
        if (!list)
            return nullptr;
        auto *op = new SolidOp(myDesc, myRGBA);
        EXEC_ProcessNode *step = list->addOp(op);
        // Gives up the reference held here since construction, once the list has the operation. op
        // must not be used after this; the caller goes on with the step.
        IM_Op::decRef(op);
        return step;
    }

private:
    IM_ImgDesc myDesc;
    uint8_t myRGBA[4];
};

// The images are 8 bits already: shown as they are.
class AsIsConverter : public IS_ImgConverter
{
public:
    bool convertDesc(const IM_ImgDesc &source, IM_ImgDesc &converted) override
    {
        converted = source;
        return true;
    }
    EXEC_ProcessNode *buildSteps(const IM_Context &, const IM_ImgDesc &, EXEC_ProcessNode *input,
                                 EXEC_ProcessList *) override
    {
        // Handing back the input step itself means that the list gains no conversion step.
        return input;
    }
};

// Owns the viewer state as a member, while the canvas is a child of the window that only refers to
// that state. This decides the order of work in the constructor and the destructor.
class ViewerWindow : public UI_TopLevelWindow
{
public:
    ViewerWindow(UI_WindowCreator *creator, const char *name, int screen)
        : UI_TopLevelWindow(name, name, creator, screen, nullptr, false)
    {
        setName(name);
        setSize(theWidth, theHeight);
        for (int i = 0; i < 2; ++i)
        {
            // Index 0 is the red front image and index 1 the blue reference image. Source and
            // converter are set before the state gets the generator.
            auto *generator = new IV_ImgGenerator(&myState, i);
            generator->setSource(i == 0 ? new SolidSource(255, 0, 0) : new SolidSource(0, 0, 255));
            generator->setConverter(new AsIsConverter);
            myState.setImageGenerator(generator, i);
        }
        myState.setWipeType(1);
        myState.setWipeValue(0.5f);
        myCanvas = new IV_DockScrollArea(theWidth, theHeight);
        myCanvas->setGeometry(0, 0, theWidth, theHeight);
        addChild(myCanvas);
        myCanvas->setState(&myState);
        // Images are requested last, when both generators are complete and the canvas is attached
        // to the state.
        for (int i = 0; i < 2; ++i)
            myState.getImageGenerator(i)->update();
    }
    ~ViewerWindow() override
    {
        // Members are destroyed before the base class part, so myState dies while the window still
        // has its child canvas. The canvas has to let go of it here.
        myCanvas->setState(nullptr);
        // No request may outlive the state its generators serve.
        for (int i = 0; i < 2; ++i)
            if (IS_ImgGenerator *generator = myState.getImageGenerator(i))
                while (generator->isBusy())
                {
                    // This wait holds up the program's main loop, so both queues are served by
                    // hand to let messages about finished work through.
                    MSG_LockedQueue::get()->processEvents();
                    MSG_Queue::get()->dispatch(0);
                }
    }

    static UI_TopLevelWindow *create(UI_WindowCreator *creator, const char *name, int screen,
                                     int)
    {
        return new ViewerWindow(creator, name, screen);
    }

private:
    IV_State myState;
    IV_DockScrollArea *myCanvas;
};

UI_WindowCreator theViewerType("Test Viewer Window", "TestViewer", &ViewerWindow::create,
                               UI_WindowCreator::SINGLE_INSTANCE);
// True only while all the services of registerType are up; unregisterType reads it to decide
// whether there is anything to stop.
bool theStarted = false;

} // namespace

bool
TEST_ViewerWindow::registerType()
{
    // The chain ends at the first start that fails, so a later service never starts without the
    // ones before it.
    theStarted = MSG_LockedQueue::start() && EXEC_Notify::start() && IM_Op::start(2) &&
                 IM_Cache::start() && IS_Notify::start() && EXEC_Executioner::start() &&
                 IV_Settings::start();
    if (!theStarted)
        return false;
    UI_WindowManager::get()->registerCreator(&theViewerType);
    return true;
}

void
TEST_ViewerWindow::unregisterType()
{
    if (UI_WindowManager *manager = UI_WindowManager::get())
        manager->unregisterCreator(&theViewerType);
    // The test bed also calls this after a failed start. Clearing the flag below makes a second
    // call stop nothing.
    if (!theStarted)
        return;
    theStarted = false;
    IV_Settings::stop();
    EXEC_Executioner::stop();
    IS_Notify::stop();
    IM_Cache::stop();
    IM_Op::stop();
    EXEC_Notify::stop();
    MSG_LockedQueue::stop();
}
