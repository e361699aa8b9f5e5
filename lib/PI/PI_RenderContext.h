/*
 * Defines the drawing calls of an overlay as pure virtual functions, so that the code issuing them
 * does not depend on how the viewer draws. Simple shapes take one call each, while lines, polygons
 * and Bezier curves are built up as a begin call, its vertices and an end call. Colour and line
 * style have calls of their own and are not passed with a shape.
 */
#ifndef PI_RenderContext_h
#define PI_RenderContext_h

// The drawing of a viewer-overlay plug-in. The viewer makes one the plug-in
// manager's current render context around each overlay call; the drawing
// host functions forward to it and do nothing without one.
class PI_RenderContext
{
public:
    // Has to be declared, since the deleted copy constructor below suppresses the implicit default
    // one.
    PI_RenderContext() = default;
    // Virtual so that an implementation can be destroyed through a pointer to this class.
    virtual ~PI_RenderContext() = default;

    PI_RenderContext(const PI_RenderContext &) = delete;
    PI_RenderContext &operator=(const PI_RenderContext &) = delete;

    virtual void startNewObject(int id) = 0;
    virtual void drawLine(float x1, float y1, float x2, float y2) = 0;
    virtual void drawRect(float x1, float y1, float x2, float y2) = 0;
    virtual void drawFilledRect(float x1, float y1, float x2, float y2) = 0;
    virtual void drawCircle(float x, float y, float radius) = 0;
    virtual void drawFilledCircle(float x, float y, float radius) = 0;
    virtual void drawEllipse(float x, float y, float xRadius, float yRadius) = 0;
    virtual void drawFilledEllipse(float x, float y, float xRadius, float yRadius) = 0;
    // Angles in degrees.
    virtual void drawArc(float x, float y, float radius, float start, float extent) = 0;
    virtual void drawFilledArc(float x, float y, float radius, float start, float extent) = 0;
    virtual void beginLine() = 0;
    virtual void lineVertex(float x, float y) = 0;
    virtual void endLine() = 0;
    virtual void beginPoly() = 0;
    // Shares polyVertex and endPoly with beginPoly, so an implementation must remember which of
    // the two opened the polygon.
    virtual void beginFilledPoly() = 0;
    virtual void polyVertex(float x, float y) = 0;
    virtual void endPoly() = 0;
    virtual void beginBezier() = 0;
    virtual void bezierVertex(float x, float y) = 0;
    virtual void endBezier() = 0;
    virtual void drawText(int alignment, float x, float y, float width, float height,
                          const char *text) = 0;
    virtual void setColor(float red, float green, float blue) = 0;
    virtual void startLineStyle(int style) = 0;
    // Takes no style, so an implementation has to know by itself which one startLineStyle began.
    virtual void endLineStyle() = 0;
    virtual void doRedraw() = 0;
    virtual void setSelectLock(bool lock) = 0;
};

#endif
