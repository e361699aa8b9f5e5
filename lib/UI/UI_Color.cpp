#include "UI_Color.h"

#include "IM_Img.h"
#include "IM_Region.h"
#include "IM_UtilStats.h"

#include <algorithm>
#include <cstdlib>

UI_Color::UI_Color() = default;

UI_Color::UI_Color(const UI_Color &other)
    : UI_Object(), myComponents(other.myComponents), myPickStyle(other.myPickStyle),
      myPickMode(other.myPickMode)
{
}

UI_Color::~UI_Color() = default;

void
UI_Color::getColor(float out[5], int *count) const
{
    size_t n = myComponents.size();
    const std::vector<float> &c = myComponents;
    int written = 0;
    switch (n)
    {
    case 0:
        std::fill(out, out + 5, 0.0f);
        break;
    case 1:
        std::fill(out, out + 5, c[0]);
        written = 5;
        break;
    case 2:
    case 3:
    case 4:
    {
        const float rest[5] = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
        for (size_t i = 0; i < 5; i++)
            out[i] = i < n ? c[i] : rest[i];
        written = int(n);
        break;
    }
    default:
    {
        std::copy(c.begin(), c.begin() + 4, out);
        float folded = c[4];
        for (size_t i = 5; i < n; i++)
        {
            if (myPickMode == 1)
                folded = std::min(folded, c[i]);
            else if (myPickMode == 2)
                folded = std::max(folded, c[i]);
            else
                folded += c[i];
        }
        if (myPickMode != 1 && myPickMode != 2)
            folded /= float(n - 4);
        out[4] = folded;
        written = 5;
        break;
    }
    }
    if (count)
        *count = written;
}

void
UI_Color::combineColors(const std::vector<std::vector<float>> &lists)
{
    if (lists.empty() || myPickMode < 0 || myPickMode > 2)
        return;
    myComponents = lists[0];
    // How many lists supplied each component, for the average.
    std::vector<int> supplied(myComponents.size(), 1);
    for (size_t l = 1; l < lists.size(); l++)
    {
        size_t n = std::min(myComponents.size(), lists[l].size());
        for (size_t i = 0; i < n; i++)
        {
            float x = lists[l][i];
            if (myPickMode == 0)
                myComponents[i] += x;
            else if (myPickMode == 1)
                myComponents[i] = std::min(myComponents[i], x);
            else
                myComponents[i] = std::max(myComponents[i], x);
            supplied[i]++;
        }
    }
    if (myPickMode == 0)
        for (size_t i = 0; i < myComponents.size(); i++)
            myComponents[i] /= float(supplied[i]);
}

UI_Color *
UI_Color::lookup(const MSG_Address &address)
{
    return dynamic_cast<UI_Color *>(UI_Object::lookup(address));
}

void
UI_Color::sampleImage(const IM_Img &image, int x1, int y1, int x2, int y2)
{
    if (myPickMode < 0 || myPickMode > 2)
        return;
    IM_Region box(std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1, std::min(x1, x2),
                  std::min(y1, y2));
    const IM_Region &data = image.getWindow();
    std::vector<float> result;
    switch (myPickMode)
    {
    case 0: IM_UtilStats::getAverage(image, data, box, result); break;
    case 1: IM_UtilStats::getMinimum(image, data, box, result); break;
    default: IM_UtilStats::getMaximum(image, data, box, result); break;
    }
    myComponents = result;
}
