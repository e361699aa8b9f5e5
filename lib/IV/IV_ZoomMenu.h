#ifndef IV_ZoomMenu_h
#define IV_ZoomMenu_h

#include "SI_DynMenuList.h"

#include <string>

// The viewer's zoom menu: "16 X" down to "Normal" and "1/16" (a negative
// zoom n shows 1/-n). A zoom not in the table becomes the other zoom,
// shown as an extra first item.
class IV_ZoomMenu : public SI_DynMenuList
{
public:
    IV_ZoomMenu() = default;
    ~IV_ZoomMenu() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;
    // 1 for an index out of range.
    int getItemZoom(int index);
    int getOtherZoom() const { return myOtherZoom; }
    void setOtherZoom(int zoom) { myOtherZoom = zoom; }

    // Chooses the item of the zoom, making it the other zoom when the
    // table has no item for it.
    void showZoom(int zoom);

private:
    int myOtherZoom = 0;
    std::string myLabel;
};

#endif
