/*
 * Works out the size menu's rows on each call from the preferences: with n factors, row 0 is full
 * size, rows 1 to n are the factors and row n + 1 is the fit. Only the image and viewer sizes are
 * stored here, so the fit row's index moves when the number of factors changes.
 */
#include "IV_SizeMenu.h"

#include "IV_Settings.h"

#include <algorithm>
#include <cmath>

namespace {

int
numFactors()
{
    const IV_Settings *settings = IV_Settings::get();
    return settings ? settings->getNumScaleFactors() : 0;
}

bool
store(int (&pair)[2], int width, int height)
{
    if (pair[0] == width && pair[1] == height)
        return false;
    pair[0] = width;
    pair[1] = height;
    return true;
}

} // namespace

IV_SizeMenu::~IV_SizeMenu() = default;

int
IV_SizeMenu::getNumItems()
{
    return numFactors() + 2;
}

const char *
IV_SizeMenu::getItemLabel(int index)
{
    const int n = numFactors();
    if (index == 0)
        return "Full";
    if (index == n + 1)
        return "Fit";
    if (index < 0 || index > n)
        return nullptr;
    // The index is 1 to n here, so n is above 0 and the settings instance exists.
    return IV_Settings::get()->getScaleFactorName(index - 1);
}

float
IV_SizeMenu::getItemScale(int index)
{
    const int n = numFactors();
    if (index >= 1 && index <= n)
        return IV_Settings::get()->getScaleFactor(index - 1);
    if (index != n + 1)
        return 1.0f;
    if (!myImageSize[0] || !myImageSize[1] || !myViewerSize[0] || !myViewerSize[1])
        return 1.0f;
    // A 2000 x 1000 image in a 500 x 500 viewer gives min(0.25, 0.5) = 0.25.
    return std::min(float(myViewerSize[0]) / float(myImageSize[0]),
                    float(myViewerSize[1]) / float(myImageSize[1]));
}

bool
IV_SizeMenu::setImageSize(int width, int height)
{
    return store(myImageSize, width, height);
}

bool
IV_SizeMenu::setViewerSize(int width, int height)
{
    return store(myViewerSize, width, height);
}

int
IV_SizeMenu::findScale(float scale)
{
    for (int i = 0, n = getNumItems(); i < n; ++i)
        if (std::fabs(getItemScale(i) - scale) < 0.00001f)
            return i;
    return -1;
}
