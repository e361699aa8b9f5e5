#ifndef WS_Locations_h
#define WS_Locations_h

#include "MSG_Address.h"
#include "SI_State.h"

#include <map>

class UI_Feel;

// Where the items of one kind (node tiles, or underlays) lie on the
// worksheet canvas: one rectangle per item, in canvas coordinates, and the
// bounds of them all. The bounds are kept while items only grow them; an
// item that touched the border and moves or goes makes them be computed
// again at the next getBounds. Items are ordered by their message address.
// Listeners hear "state_changed" at every change.
class WS_Locations : public SI_State
{
public:
    struct Rect
    {
        float x, y, width, height;
    };
    typedef std::map<MSG_Address, Rect> Map;

    WS_Locations();
    ~WS_Locations() override;

    // Records the item's requested position and size.
    void setLocation(UI_Feel &item);
    // The same with a rectangle given for the item's address.
    void setLocation(const MSG_Address &item, const Rect &rect);
    // Forgets the item; an unknown one only notifies.
    void removeLocation(const UI_Feel &item);
    void removeLocation(const MSG_Address &item);

    // False, writing nothing, when no item is recorded.
    bool getBounds(float &xMin, float &xMax, float &yMin, float &yMax);

    Map::const_iterator begin() const { return myLocations.begin(); }
    Map::const_iterator end() const { return myLocations.end(); }
    size_t size() const { return myLocations.size(); }

private:
    bool touchesBorder(const Rect &r) const;
    void grow(const Rect &r);

    Map myLocations;
    float myXMin = 0, myXMax = 0, myYMin = 0, myYMax = 0;
    bool myBoundsValid = false;
};

#endif
