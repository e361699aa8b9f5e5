#ifndef RE_Render_h
#define RE_Render_h

#include "RE_FloatRender.h"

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

private:
    RE_Render() = default;
};

#endif
