#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The test bed's viewer window: opened by a message text alone, it shows
// the front (red) and reference (blue) images of its state split by the
// vertical wipe at 0.5, read back from the server.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "UI_TestBedSupport.h"

#include <string>

namespace {

class UITestBedViewer : public TEST_BedFixture
{
};

unsigned long
pixelAt(Display *d, Window w, int x, int y)
{
    XImage *image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

} // namespace

TEST_F(UITestBedViewer, TheViewerWindowShowsBothBuffersSplitByTheWipe)
{
    TEST_Bed bed;
    ASSERT_TRUE(bed.start());
    ASSERT_EQ(bed.line(), "ready");
    bed.send("ui_window_action window_open_internal TestViewer lo 40 40 si 320 240");
    Window w = waitForWindow("TestViewer");
    ASSERT_NE(w, 0u);
    // The front image in the upper half, the reference in the lower one.
    const unsigned long RED = 0xff0000, BLUE = 0x0000ff;
    EXPECT_TRUE(TESTwaitFor(d, [&] {
        return pixelAt(d, w, 160, 20) == RED && pixelAt(d, w, 160, 220) == BLUE;
    })) << std::hex << pixelAt(d, w, 160, 20) << " above, " << pixelAt(d, w, 160, 220)
        << " below";
    EXPECT_EQ(pixelAt(d, w, 10, 100), RED);
    EXPECT_EQ(pixelAt(d, w, 310, 140), BLUE);
    EXPECT_EQ(bed.finish(), 0);
}
