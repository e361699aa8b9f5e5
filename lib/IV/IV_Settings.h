#ifndef IV_Settings_h
#define IV_Settings_h

#include "PREF_Singleton.h"
#include "UT_CharString.h"
#include "UT_Color.h"

#include <utility>
#include <vector>

class PREF_Template;

// The image viewer's preferences, "User Interface/Settings/Image Viewer":
// the MagniZoom factor (2 to 10) and lens size (50 to 200 viewer pixels),
// the colour drawn around the image, and the scale factors the size menu
// offers ("ScaleFactors", each 0.01 to 1), kept in the order of their
// values, smallest first. Every change of the group reads them all again;
// a missing group or item leaves what the fields hold, and the factor and
// size are held to their ranges whatever the tree says.
//
// One instance, between start and stop. Main thread only.
class IV_Settings : public PREF_Singleton<IV_Settings>
{
public:
    // Declares the group (making it and its missing items) and makes the
    // instance; true when it exists.
    static bool start();

    ~IV_Settings() override;

    void prefChanged() override;

    const UT_Color &getOutsideColor() const { return myOutsideColor; }
    int getNumScaleFactors() const { return int(myScaleFactors.size()); }
    // 0 for an index out of range.
    float getScaleFactor(int index) const;
    // The preference's name ("Low"); null for an index out of range.
    const char *getScaleFactorName(int index) const;
    int getMagniZoomFactor() const { return myMagniZoomFactor; }
    int getMagniZoomSize() const { return myMagniZoomSize; }

    // The MagniZoom factor of the instance, or its default before start.
    static int magniZoomFactor();

private:
    explicit IV_Settings(const PREF_Template &groupTemplate);

    UT_Color myOutsideColor;
    std::vector<std::pair<float, UT_CharString>> myScaleFactors;
    int myMagniZoomFactor = 4;
    int myMagniZoomSize = 100;
};

#endif
