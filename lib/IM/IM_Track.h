#ifndef IM_Track_h
#define IM_Track_h

#include "IM_Op.h"
#include "IM_Region.h"

// The base of the feature trackers. A tracker computes no pixels: it looks
// for one feature in the search image (input 0, the current frame) and
// reports where it found it and how well it matched; the correlation
// tracker also reads a reference image (input 1, the frame the feature was
// defined in). It runs on the executing thread, never on the worker pool,
// and its result is never cached.
//
// Positions are in the images' own pixel coordinates (not relative to a
// window), rows counting upwards. Both images are one-channel float
// images; outside its data window an image reads as its backing value.
class IM_Track : public IM_Op
{
public:
    IM_Track();
    ~IM_Track() override;

    // Trackers do not run on the pool.
    bool threadedExecute(int threadIndex) override;
    // Nothing to do in the base.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The first input's description with an empty window; false unless
    // there is one description per input.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The search region, then the reference region, whatever is wanted.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override;
    bool canCache() const override;

    // Whether the tracker reads a reference image (input 1).
    virtual bool needsReference() const;

    void setStartPosition(float x, float y)
    {
        myStartX = x;
        myStartY = y;
    }
    void setSearchRegion(const IM_Region &r) { mySearchRegion = r; }
    void setReferenceRegion(const IM_Region &r) { myReferenceRegion = r; }
    void setReferencePosition(float x, float y)
    {
        myReferenceX = x;
        myReferenceY = y;
    }
    void setPatternSize(int width, int height)
    {
        myPatternWidth = width;
        myPatternHeight = height;
    }
    void setReferenceSize(int width, int height)
    {
        myReferenceWidth = width;
        myReferenceHeight = height;
    }
    void setPrecision(float precision) { myPrecision = precision; }

    // The settings as given.
    void getStartPosition(float &x, float &y) const
    {
        x = myStartX;
        y = myStartY;
    }
    const IM_Region &getSearchRegion() const { return mySearchRegion; }
    const IM_Region &getReferenceRegion() const { return myReferenceRegion; }
    void getReferencePosition(float &x, float &y) const
    {
        x = myReferenceX;
        y = myReferenceY;
    }
    void getPatternSize(int &width, int &height) const
    {
        width = myPatternWidth;
        height = myPatternHeight;
    }
    void getReferenceSize(int &width, int &height) const
    {
        width = myReferenceWidth;
        height = myReferenceHeight;
    }
    float getPrecision() const { return myPrecision; }

    // The found position and the match error (0 a perfect match, 1 none);
    // always true.
    bool getPosition(float &x, float &y) const;
    bool getMatchError(float &error) const;

    // The search image at the pixel holding (x, y). 0 outside a run.
    float sampleSearchNearest(float x, float y) const;
    // Bilinear between the pixel holding (x, y) and its upper-right
    // neighbours, each read on its own. 0 outside a run.
    float sampleSearchBilinear(float x, float y) const;
    float sampleReferenceBilinear(float x, float y) const;

protected:
    static float sampleBilinear(const IM_Img *image, float x, float y);

    float myFoundX = 0.5f;
    float myFoundY = 0.5f;
    float myMatchError = 1.0f;
    float myStartX = 0.5f;
    float myStartY = 0.5f;
    IM_Region mySearchRegion;
    float myReferenceX = 0.5f;
    float myReferenceY = 0.5f;
    IM_Region myReferenceRegion;
    int myPatternWidth = 0;
    int myPatternHeight = 0;
    int myReferenceWidth = 0;
    int myReferenceHeight = 0;
    float myPrecision = 1.0f;
    // Borrowed for one execute; null otherwise.
    const IM_Img *myReference = nullptr;
    const IM_Img *mySearch = nullptr;
};

#endif
