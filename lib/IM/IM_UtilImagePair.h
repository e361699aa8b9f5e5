#ifndef IM_UtilImagePair_h
#define IM_UtilImagePair_h

#include <vector>

class IM_CopyOutside;
class IM_Img;

// Brings the images of an operation to a common window before it runs.
// Each utility hands out either the caller's images or sub-images of them
// (sharing their pixels); its release step deletes the sub-images it made
// and leaves the caller's images alone. A sub-image is only ever made for a
// window its image holds: callers clip first.
class IM_UtilImagePair
{
public:
    // Same image or equal windows: the outputs are the inputs. Overlapping
    // windows: the result is filled around the overlap with the source's
    // backing colour and the outputs show the overlap of both. No overlap:
    // the whole result is filled with the source's backing colour. True
    // when the outputs are ready to process; false (outputs null) when
    // there is nothing to process or a fill or sub-image failed.
    static bool cropToOverlap(IM_Img *result, IM_Img *source, IM_Img *&outResult,
                              IM_Img *&outSource);
    static void releaseOverlap(IM_Img *result, IM_Img *source, IM_Img *&outResult,
                               IM_Img *&outSource);

    // Outputs are the inputs when nothing needs restricting (cropSource off
    // or equal windows, and no mask or a mask with the result's window).
    // With a mask, the source is copied into the result outside the mask's
    // window (with copyOutside, or an operation of its own), then result
    // and mask (and the source when cropSource is set) are restricted to
    // mask, result and source windows together; without one, result and
    // source are restricted to their overlap. False (outputs null) when the
    // copy failed, the common window is empty or a sub-image failed.
    static bool cropToMask(IM_Img *result, IM_Img *source, IM_Img *mask, IM_Img *&outResult,
                           IM_Img *&outSource, IM_Img *&outMask, bool cropSource,
                           IM_CopyOutside *copyOutside);
    static bool cropToMask(IM_Img *result, IM_Img *source, IM_Img *mask, IM_Img *&outResult,
                           IM_Img *&outSource, IM_Img *&outMask, bool cropSource);
    static void releaseMask(IM_Img *result, IM_Img *source, IM_Img *mask, IM_Img *&outResult,
                            IM_Img *&outSource, IM_Img *&outMask);

    // out is the image itself when it is the reference or has the same
    // window, else its sub-image for the reference's window, which the
    // image must hold (IM error 5 otherwise, out null). Answers the
    // sub-image made (for release), or null.
    static IM_Img *matchRegion(const IM_Img *reference, IM_Img *image, IM_Img *&out);
    static void release(IM_Img *made);

    // Every input matched like matchRegion to the result's window; null
    // inputs (and inputs that cannot be matched) stay null.
    static void matchRegions(const IM_Img *result, const std::vector<IM_Img *> &inputs,
                             std::vector<IM_Img *> &out);
    static void releaseRegions(const std::vector<IM_Img *> &inputs, std::vector<IM_Img *> &out);
};

#endif
