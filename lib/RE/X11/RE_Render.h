#ifndef RE_Render_h
#define RE_Render_h

#include "RE_FloatRender.h"

class RE_ImageWindow;

// The one drawing context of the program, reused for every pass.
class RE_Render : public RE_FloatRender
{
public:
    // Creates the render and makes it the singleton.
    static bool start();
    static void stop();
    static RE_Render *get();
    // The font of an X font name from the server's font list (created on
    // first use); null without a font list.
    static RE_Font *getFont(const char *name);

    ~RE_Render() override;

    // On an image or full-screen window the pass starts by painting it: the
    // background, the two backing colours and the image rectangles of its
    // display image within the clip, timed by the window's draw timer,
    // which the end of the pass stops.
    bool begin(RE_BaseWindow *window, const RE_Rect &rect, bool includeInferiors) override;
    void end() override;

private:
    RE_Render() = default;
    void paintImageWindow(RE_ImageWindow *window);

    RE_ImageWindow *myTimedWindow = nullptr;
};

#endif
