#ifndef LO_Thumb_h
#define LO_Thumb_h

#include "LO_Look.h"

// The plain handle of a slider: drawn as the plain look, one pixel wider.
class LO_Thumb : public LO_Look
{
public:
    LO_Thumb(LO_Attributes *attributes, unsigned kind);
    ~LO_Thumb() override;

    void getNaturalSize(int &width, int &height) override;
};

#endif
