#ifndef E2E_Labels_h
#define E2E_Labels_h

// The node-menu icons' names found on the screen: a name is drawn alone by
// icongen with the icons' fonts at the icon's size and looked for among
// the pixels read back.

#include <string>
#include <vector>

namespace E2E_Labels
{
// A picture as 0xRRGGBB pixels; magenta where nothing is drawn.
struct Picture
{
    int width = 0, height = 0;
    std::vector<unsigned long> rgb;
};

// The program and fonts that draw a label.
struct Drawer
{
    std::string icongen, symbolFont, textFont;
};

// The label alone, drawn by icongen at the size into a file of the
// directory; false when icongen failed.
bool drawLabel(const Drawer &drawer, const std::string &dir, const std::string &label,
               int width, int height, Picture &pic);
// Where the label's (nearly) fully drawn pixels are white on the screen
// and the undrawn pixels between them are not: the label's top left corner
// in the screen picture, or false.
bool findLabel(const Picture &screen, const Picture &label, int &atX, int &atY);
} // namespace E2E_Labels

#endif
