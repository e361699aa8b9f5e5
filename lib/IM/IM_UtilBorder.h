#ifndef IM_UtilBorder_h
#define IM_UtilBorder_h

#include "IM_Border.h"
#include "IM_Img.h"
#include "IM_UtilPixel.h"

#include <cstring>

// The border strategy for sources of pixel type T. Rows and columns
// outside the source's window map, by the mode, to the edge (REPEAT), to
// their mirror image about the edge (MIRROR) or to the backing colour
// (CONSTANT, and MIRROR beyond one reflection); a row that maps to the
// backing colour makes the whole line backing colour. Backing values are
// converted to T by the engine's quantisers. A line that lies wholly beside
// the window, and a source without pixels or with an empty window, are
// taken as lying outside: such pixels follow the same rules (the backing
// colour where no pixel exists).
template <typename T>
class IM_UtilBorder : public IM_Border
{
public:
    explicit IM_UtilBorder(int mode) : IM_Border(mode) {}

    void makeLine(void *const *lines, const IM_Img *source, int centreRow, int x, int width,
                  int lineCount) const override
    {
        int mode = getMode();
        if (mode < CONSTANT || mode > MIRROR || width <= 0)
            return;
        const IM_Region &w = source->getWindow();
        const int nch = source->getChannels();
        const bool pixels = source->getData() && !w.isEmpty();
        const int x0 = w.getX(), x1 = w.getLastX();
        // The three runs: columns left of the window, inside it, right of it.
        int left = x0 - x;
        left = left < 0 ? 0 : (left > width ? width : left);
        int right = (x + width - 1) - x1;
        right = right < 0 ? 0 : (right > width - left ? width - left : right);
        int inside = width - left - right;
        for (int j = 0; j < lineCount; ++j)
        {
            T *out = static_cast<T *>(lines[j]);
            int y = pixels ? mapRow(centreRow + lineCount / 2 - j, w) : NO_ROW;
            if (y == NO_ROW)
            {
                fillBacking(out, source, width, nch);
                continue;
            }
            for (int i = 0; i < left; ++i)
                pixel(out + ptrdiff_t(i) * nch, source, mapColumn(x + i, x0, x1), y, nch);
            if (inside > 0)
                memcpy(out + ptrdiff_t(left) * nch, source->getPixelAddr(x + left, y),
                       sizeof(T) * size_t(inside) * size_t(nch));
            for (int i = left + inside; i < width; ++i)
                pixel(out + ptrdiff_t(i) * nch, source, mapColumn(x + i, x0, x1), y, nch);
        }
    }

    void getRows(const void **rowAddrs, const IM_Img *source, const void *constantLine,
                 int centreRow, int x, int count) const override
    {
        int mode = getMode();
        if (mode < CONSTANT || mode > MIRROR || count <= 0)
            return;
        const IM_Region &w = source->getWindow();
        const bool pixels = source->getData() && !w.isEmpty();
        for (int i = 0; i < count; ++i)
        {
            int y = pixels ? mapRow(centreRow + count / 2 - i, w) : NO_ROW;
            rowAddrs[i] = y == NO_ROW ? constantLine : source->getPixelAddr(x, y);
        }
    }

private:
    enum : int
    {
        NO_ROW = -2147483647 - 1
    };

    // The source row a row reads, or NO_ROW for the backing colour.
    int mapRow(int y, const IM_Region &w) const
    {
        int y0 = w.getY(), y1 = w.getTopY();
        if (y >= y0 && y <= y1)
            return y;
        switch (getMode())
        {
        case REPEAT:
            return y > y1 ? y1 : y0;
        case MIRROR:
        {
            int64_t m = y > y1 ? 2 * int64_t(y1) - y : 2 * int64_t(y0) - y;
            return m >= y0 && m <= y1 ? int(m) : NO_ROW;
        }
        default:
            return NO_ROW;
        }
    }

    // The source column a column outside the window reads, or NO_ROW.
    int mapColumn(int c, int x0, int x1) const
    {
        switch (getMode())
        {
        case REPEAT:
            return c < x0 ? x0 : x1;
        case MIRROR:
        {
            int64_t m = c < x0 ? 2 * int64_t(x0) - c : 2 * int64_t(x1) - c;
            return m >= x0 && m <= x1 ? int(m) : NO_ROW;
        }
        default:
            return NO_ROW;
        }
    }

    static void pixel(T *out, const IM_Img *source, int column, int y, int nch)
    {
        if (column == NO_ROW)
        {
            const std::vector<float> &b = source->getBackingColor();
            for (int c = 0; c < nch; ++c)
                out[c] = backing(b, c);
            return;
        }
        memcpy(out, source->getPixelAddr(column, y), sizeof(T) * size_t(nch));
    }

    static T backing(const std::vector<float> &b, int c)
    {
        return IMfromFloat<T>(size_t(c) < b.size() ? b[size_t(c)] : 0.0f);
    }

    static void fillBacking(T *out, const IM_Img *source, int width, int nch)
    {
        const std::vector<float> &b = source->getBackingColor();
        for (int c = 0; c < nch; ++c)
            out[c] = backing(b, c);
        for (int i = 1; i < width; ++i)
            memcpy(out + ptrdiff_t(i) * nch, out, sizeof(T) * size_t(nch));
    }
};

#endif
