#ifndef CE_Viewport_h
#define CE_Viewport_h

class RE_FloatRender;

// The window of a curve editor onto curve space: the pixel rectangle of the
// curve canvas (pixel y grows downwards, row 0 shows the top value), the
// frames shown across it and the values shown up it, and the least pixel
// spacing of tick labels, from which the tick steps of grids and axes are
// chosen. Plain data, held by value in the editor's state.
class CE_Viewport
{
public:
    CE_Viewport() = default;

    void getTimeRange(float &start, float &end) const
    {
        start = myStart;
        end = myEnd;
    }
    void setTimeRange(float start, float end)
    {
        myStart = start;
        myEnd = end;
    }
    void getValueRange(float &top, float &bottom) const
    {
        top = myTop;
        bottom = myBottom;
    }
    void setValueRange(float top, float bottom)
    {
        myTop = top;
        myBottom = bottom;
    }

    void setPixelRect(int x, int y, int width, int height);
    void getPixelRect(int &x, int &y, int &width, int &height) const
    {
        x = myX;
        y = myY;
        width = myWidth;
        height = myHeight;
    }
    int getPixelWidth() const { return myWidth; }
    int getPixelHeight() const { return myHeight; }

    // Relative to the rectangle's corner, rounded to the nearest pixel. A
    // collapsed range (or rectangle) maps everything to 0.
    void toPixel(float time, float value, int &px, int &py) const;
    void fromPixel(int px, int py, float &time, float &value) const;
    // Float forms, for vertices placed between pixels.
    void fromPixelF(float px, float py, float &time, float &value) const;
    void deltaFromPixels(float dx, float dy, float &dtime, float &dvalue) const;

    // The rectangle as the render's viewport, the ranges as its projection
    // (start, top) to (end, bottom); popFrom undoes both.
    void pushOnto(RE_FloatRender *r) const;
    void popFrom(RE_FloatRender *r) const;

    // Each least spacing becomes the larger of itself and the value.
    void raiseTickSpacing(int x, int y);
    void getTickSpacing(int &x, int &y) const
    {
        x = mySpacingX;
        y = mySpacingY;
    }

    // The step between ticks and the decimals its labels print.
    void getTimeStep(float &step, int &decimals) const;
    void getValueStep(float &step, int &decimals) const;
    // The step for a raw spacing: the first step of the table at or above
    // it, or a multiple of 1000 from 500 up.
    static void chooseStep(float raw, float &step, int &decimals);

private:
    int myX = 0;
    int myY = 0;
    int myWidth = 1;
    int myHeight = 1;
    float myStart = -5.0f;
    float myEnd = 100.0f;
    float myTop = 2.0f;
    float myBottom = -2.0f;
    int mySpacingX = 1;
    int mySpacingY = 1;
};

#endif
