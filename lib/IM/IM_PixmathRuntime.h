#ifndef IM_PixmathRuntime_h
#define IM_PixmathRuntime_h

// The scalar functions of per-pixel expressions, called by compiled
// expressions through their addresses: Xpr, the function's name and F
// (single-precision float) or I (32-bit int). Angles are in degrees. They
// keep no state.

float XprAbsF(float v);
int XprAbsI(int v);
float XprACosF(float v);
float XprAngleF(float x1, float y1, float x2, float y2);
float XprAsinF(float v);
float XprAtanF(float v);
float XprAtan2F(float a, float b);
int XprBetweenF(float v, float lo, float hi);
int XprBetweenI(int v, int lo, int hi);
float XprClampF(float v, float lo, float hi);
int XprClampI(int v, int lo, int hi);
int XprContainsF(float v, float lo, float hi);
int XprContainsI(int v, int lo, int hi);
float XprCosF(float d);
float XprDegF(float r);
int XprEvenI(int v);
float XprHypotF(float a, float b);
float XprLogF(float v);
float XprMaxF(float a, float b);
int XprMaxI(int a, int b);
float XprMinF(float a, float b);
int XprMinI(int a, int b);
int XprOddI(int v);
float XprPowF(float a, float b);
float XprRadF(float d);
float XprRadiusF(float x1, float y1, float x2, float y2);
float XprRandF(float v);
int XprRoundF(float v);
float XprSignF(float v);
int XprSignI(int v);
float XprSinF(float d);
float XprSqrtF(float v);
float XprTanF(float d);
float XprWrapF(float v, float lo, float hi);
int XprWrapI(int v, int lo, int hi);

#endif
