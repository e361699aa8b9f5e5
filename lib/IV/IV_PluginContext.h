#ifndef IV_PluginContext_h
#define IV_PluginContext_h

#include "PI_RenderContext.h"

class RE_Render;
class UI_Feel;

// The drawing of an overlay plug-in during one call: the host's drawing
// functions land here in frame coordinates and go to the render the
// overlay object is drawn into. Without a render (pointer and image calls)
// only the redraw request and the pointer lock act on the object.
class IV_PluginContext : public PI_RenderContext
{
public:
    IV_PluginContext(RE_Render *render, UI_Feel *object);
    ~IV_PluginContext() override;

    // In a pick pass, the next shapes answer to the object with the id.
    void startNewObject(int id) override;
    void drawLine(float x1, float y1, float x2, float y2) override;
    // Boxes are given by a corner, a width and a height.
    void drawRect(float x, float y, float width, float height) override;
    void drawFilledRect(float x, float y, float width, float height) override;
    void drawCircle(float x, float y, float radius) override;
    void drawFilledCircle(float x, float y, float radius) override;
    void drawEllipse(float x, float y, float xRadius, float yRadius) override;
    void drawFilledEllipse(float x, float y, float xRadius, float yRadius) override;
    void drawArc(float x, float y, float radius, float start, float extent) override;
    void drawFilledArc(float x, float y, float radius, float start, float extent) override;
    void beginLine() override;
    void lineVertex(float x, float y) override;
    void endLine() override;
    void beginPoly() override;
    void beginFilledPoly() override;
    void polyVertex(float x, float y) override;
    void endPoly() override;
    void beginBezier() override;
    void bezierVertex(float x, float y) override;
    void endBezier() override;
    // The box's lower-left corner is (x, y); alignments 3-5 sit at its
    // bottom and 6-8 at its top as seen.
    void drawText(int alignment, float x, float y, float width, float height,
                  const char *text) override;
    // Components 0 to 1.
    void setColor(float red, float green, float blue) override;
    void startLineStyle(int style) override;
    void endLineStyle() override;
    void doRedraw() override;
    void setSelectLock(bool lock) override;

    RE_Render *getRender() const { return myRender; }

private:
    RE_Render *myRender;
    UI_Feel *myObject;
};

#endif
