#ifndef UI_TestViewerWindow_h
#define UI_TestViewerWindow_h

// The test bed's viewer window type "TestViewer" (one window, 320 x 240):
// one viewer canvas, with no dock, on a viewer state whose front buffer
// shows a solid red 8-bit image and whose reference buffer a solid blue
// one, 320 x 240 each, split by a vertical wipe at 0.5. So the pixel tests
// of the canvas can open a viewer by a message text alone.
class TEST_ViewerWindow
{
public:
    // Starts what the viewer's image generators need (the worker pool,
    // the image cache, the executioner and the viewer preferences) and
    // registers the type; false when a step failed.
    static bool registerType();
    static void unregisterType();
};

#endif
