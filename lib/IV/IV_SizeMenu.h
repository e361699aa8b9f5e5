#ifndef IV_SizeMenu_h
#define IV_SizeMenu_h

#include "SI_DynMenuList.h"

// The viewer's computation-size menu: "Full", one item per scale factor of
// the viewer preferences (by its name), and "Fit", whose scale fits the
// image into the viewer.
class IV_SizeMenu : public SI_DynMenuList
{
public:
    IV_SizeMenu() = default;
    ~IV_SizeMenu() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;
    // 1 for "Full" and out of range; the factor; for "Fit" the smaller of
    // the two ratios of viewer to image size, or 1 when a size is 0.
    float getItemScale(int index);
    // Whether the pair differed from the stored one.
    bool setImageSize(int width, int height);
    bool setViewerSize(int width, int height);
    // The first item whose scale is the factor (within 0.00001); -1 when
    // none.
    int findScale(float scale);

private:
    int myImageSize[2] = {0, 0};
    int myViewerSize[2] = {0, 0};
};

#endif
