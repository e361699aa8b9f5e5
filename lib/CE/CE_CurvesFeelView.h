#ifndef CE_CurvesFeelView_h
#define CE_CurvesFeelView_h

// The view arithmetic of the curve canvas, apart from the canvas so that it
// can be checked on a plain viewport: panning, zooming about the press
// point, and the sampling step of the bounds that the fit command uses.

class CE_Viewport;

// Moves the viewport's ranges so that the curves follow a pointer step of
// (dx, dy) pixels. Applied step by step.
void CEpanViewport(CE_Viewport &view, int dx, int dy);

// What a zoom drag remembers at its press.
struct CE_ZoomPress
{
    int x = 0;
    int y = 0;
    float anchorFrame = 0.0f;
    float anchorValue = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

CE_ZoomPress CEzoomPress(const CE_Viewport &view, int x, int y);
// Sets the ranges from the press state for the pointer at (x, y): every 100
// pixels right or up zoom in by one more, left or down zoom out, about the
// point under the pointer at the press. Back at the press point the press
// ranges return exactly.
void CEzoomViewport(CE_Viewport &view, const CE_ZoomPress &press, int x, int y);

// The step at which the bounds sample a curve from first to last frame:
// a twentieth of a span under 20 frames, else one frame, but never so fine
// that a curve takes more samples than the canvas has pixel columns.
float CEboundsStep(float first, float last, int canvasWidth);

#endif
