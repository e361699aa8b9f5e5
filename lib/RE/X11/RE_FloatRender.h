#ifndef RE_FloatRender_h
#define RE_FloatRender_h

#include "RE_BaseRender.h"
#include "UT_Matrix4.h"

#include <deque>

// Float coordinates on top of the pixel render: a stack of pixel viewports,
// a stack of float ranges mapped onto the current viewport (y grows down, as
// in X; a range with y2 < y1 turns the picture over) and a stack of 4x4
// matrices (row vectors, post-multiplied). Every float point is mapped to a
// pixel once and drawn with the pixel primitives. A pass starts with a zero
// scale until a viewport and a range are pushed; the stacks outlive passes.
class RE_FloatRender : public RE_BaseRender
{
public:
    RE_FloatRender() = default;
    ~RE_FloatRender() override;

    bool begin(RE_BaseWindow *window, const RE_Rect &rect, bool includeInferiors) override;
    bool beginOverlay(RE_BaseWindow *window) override;
    bool beginScreen(int screen) override;
    void end() override;
    bool beginPick(RE_BaseWindow *window, const RE_Rect &rect) override;
    bool endPick(MSG_Address &address, int &value) override;

    void pushViewport(const RE_Rect &rect);
    void popViewport();
    void pushOrtho(float x1, float y1, float x2, float y2);
    void popOrtho();

    // The operations other than pushMatrix do nothing on an empty stack.
    void pushMatrix();
    void popMatrix();
    void loadIdentity();
    void translate(float tx, float ty, float tz);
    void scale(float sx, float sy, float sz);
    bool isIdentity() const { return myIdentity; }

    void toPixel(float x, float y, int &px, int &py) const;
    void toPixelSize(float x1, float y1, float x2, float y2, int &w, int &h) const;
    // A matrix that cannot be inverted leaves the point untransformed.
    void fromPixel(int px, int py, float &x, float &y);
    void getScale(float &sx, float &sy) const
    {
        sx = mySX;
        sy = mySY;
    }
    void getOrthoOrigin(float &ox, float &oy) const
    {
        ox = myOX;
        oy = myOY;
    }
    void getViewportOrigin(int &x, int &y) const
    {
        x = myVX;
        y = myVY;
    }

    using RE_BaseRender::drawText;
    void drawLine(float x1, float y1, float x2, float y2);
    void drawRect(float x, float y, float w, float h);
    void fillRect(float x, float y, float w, float h);
    void drawCircle(float x, float y, float r);
    void fillCircle(float x, float y, float r);
    void drawEllipse(float x, float y, float rx, float ry);
    void fillEllipse(float x, float y, float rx, float ry);
    // Angles in degrees.
    void drawArc(float x, float y, float r, float start, float extent);
    void fillArc(float x, float y, float r, float start, float extent);
    void drawEllipseArc(float x, float y, float rx, float ry, float start, float extent);
    void fillEllipseArc(float x, float y, float rx, float ry, float start, float extent);
    void vertex(float x, float y);
    void polyVertex(float x, float y) { vertex(x, y); }
    void bezierVertex(float x, float y) { vertex(x, y); }
    void drawText(int alignment, float x, float y, float w, float h, const char *text);

private:
    void resetFloat(bool ortho);
    void rescale();
    void transformed(float &x, float &y) const;
    void arc(bool fill, float x, float y, float rx, float ry, int start64, int extent64);
    // Corners of a float rectangle in pixels, ordered, with the origin added.
    void pixelRect(float x, float y, float w, float h, long long &x1, long long &y1,
                   long long &width, long long &height) const;

    int myVX = 0, myVY = 0;
    float mySX = 0, mySY = 0;
    float myOX = 0, myOY = 0;
    UT_Matrix4 myInverse;
    bool myIdentity = true;
    bool myInverseValid = false;
    std::deque<RE_Rect> myViewports;
    struct Range
    {
        float x, y, w, h;
    };
    std::deque<Range> myOrthos;
    std::deque<UT_Matrix4> myMatrices;
};

#endif
