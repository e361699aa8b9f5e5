#ifndef COP_Reader2_2_h
#define COP_Reader2_2_h

#include "COP_BaseReader.h"

#include <map>
#include <string>

// Reads text of versions before 2.2: kernel sizes of convolutions, morph
// spline references, log conversions, turbulence channels, and the track
// points of matchmove and stabilize nodes, which name points of a track
// node since 2.2. The "Turbulence" type name of every version reads as
// "turbulence".
class COP_Reader2_2 : public COP_BaseReader
{
public:
    explicit COP_Reader2_2(OP_Node *network) : COP_BaseReader(network) {}
    ~COP_Reader2_2() override;

    void beginNode(const char *name, const char *type, const FRD_Value &inputs) override;
    void endNode() override;
    void beginParm(const char *component) override;
    void endParm() override;
    void setParmValue(const FRD_Value &value) override;

protected:
    // True when the text's version is before the threshold.
    bool before(const FRD_Version &threshold) const { return getVersion() < threshold; }
    // A words value of one word, and a number leaf written "%g".
    static FRD_Value word(const char *text);
    static FRD_Value number(double value);
    // The value is a leaf whose text reads as a number.
    static bool leafNumber(const FRD_Value &value, double &out);
    // The first word of a value (its text for a leaf); "" for none.
    static const char *firstWord(const FRD_Value &value);
    // Sets a value through the reader's own operations, as the text would.
    void applyValue(const FRD_Value &value) { setParmValue(value); }
    // The reference to the morph node's spline n: "/path:entry path".
    bool splineReference(unsigned index, std::string &out) const;

private:
    bool isTrackType() const;

    std::map<std::string, FRD_Value> myPendingPoints;
    std::string myTrackNode;
    bool myCapture = false;
};

#endif
