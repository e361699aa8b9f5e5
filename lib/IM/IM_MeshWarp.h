#ifndef IM_MeshWarp_h
#define IM_MeshWarp_h

#include "IM_UnaryLines.h"

// Resamples its source (input 0) through a warp map (input 1): a float
// image of two channels whose pixel (x, y) holds the source position (x in
// channel 0, y in channel 1) for result pixel (x, y). The map is smoothed
// by the cubic B-spline of its 3 x 3 neighbourhood; the source is sampled
// bilinearly or at one pixel, positions clamped to its window.
class IM_MeshWarp : public IM_UnaryLines
{
public:
    IM_MeshWarp() = default;
    ~IM_MeshWarp() override;

    void setBilinear(bool bilinear) { myBilinear = bilinear; }
    bool getBilinear() const { return myBilinear; }

    // Fails with IM error 2 for a missing result or source, 6 for different
    // depths, 8 for different channel counts, 10 ("mesh", 2) for a missing
    // mesh or one without two channels, 9 ("mesh", "Float") for a mesh that
    // is not float and 15 for an undetermined depth or an empty source or
    // mesh; nothing is written.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The source's descriptor; false without two descriptors.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The wanted region from the source, and grown by one pixel on every
    // side from the mesh.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override;

    // The mesh of the current run.
    const IM_Img *getMesh() const { return myMesh; }

protected:
    // The mesh's channels and depth, and source and mesh not empty.
    bool checkRun(const IM_Img &result, const IM_Img &source) override;

private:
    const IM_Img *myMesh = nullptr;
    bool myBilinear = true;
};

#endif
