#ifndef CE_CurveBounds_h
#define CE_CurveBounds_h

// The values a shown curve takes between its first and its last key, for
// the fit command. Each segment is bounded from its own form, so the cost
// follows the number of segments and not the frames they span:
// - constant, linear, gamma and ease segments are monotonic, so their
//   values lie between the segment's start and the value just before its
//   end;
// - cubic, quintic and Bezier segments are sampled at a fixed count of
//   points and their greatest and least samples refined to the extremes;
// - expression segments and segments of unknown form are sampled on the
//   frame grid of the whole curve: every frame (a twentieth of a span
//   under 20 frames), never finer than one sample per canvas column.
// Every key is sampled at its own frame. A curve with more segments than
// an eighth of the canvas columns is sampled on that grid as a whole,
// which shows it as finely as the canvas can. A curve with one key or
// none is sampled once, at its first frame.

class CE_AbsCurve;

// Widens [vmin, vmax] by the values found; any tells whether the range
// already holds a value and is set once a value is found.
void CEcurveValueBounds(const CE_AbsCurve &curve, int canvasWidth, bool &any, float &vmin,
                        float &vmax);

#endif
