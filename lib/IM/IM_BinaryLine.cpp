/*
 * Picks the depth code to name in an error by lengthening a prefix of the triple until no existing
 * triple of its family matches.
 */
#include "IM_BinaryLine.h"

#include "IM_DepthTable.h"

// The dispatch table's report of a triple of depth codes it has no worker for
// (see IM_BinaryLineTable).

int
IMbinaryLineMissingDepth(int r, int a, int b)
{
    const bool floatFamily = IMisPixelType<float>(a) || IMisPixelType<float>(b);
    const int codes[3] = {r, a, b};
    for (int k = 0; k < 3; ++k)
    {
        bool found = false;
        for (int t = 0; t < 27 && !found; ++t)
        {
            // Reads t as three base-3 digits: 14 gives 1, 1, 2.
            const int triple[3] = {t / 9, t / 3 % 3, t % 3};
            if (!IMbinaryLineExists(triple[0], triple[1], triple[2]))
                continue;
            const bool floatTriple =
                IMisPixelType<float>(triple[1]) || IMisPixelType<float>(triple[2]);
            if (floatFamily != floatTriple)
                continue;
            bool same = true;
            for (int i = 0; i <= k; ++i)
                same = same && triple[i] == codes[i];
            found = same;
        }
        // For 0, 1, 1 the first two codes still match 0, 1, 0, but nothing matches all three, so
        // B's 1 is returned.
        if (!found)
            return codes[k];
    }
    return b;
}
