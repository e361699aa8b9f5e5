#ifndef LO_LookRecorder_h
#define LO_LookRecorder_h

// An inner or label look for the composite looks' tests: a fixed natural
// size, and a record of where it was asked to draw, with which state, and
// whether it was deleted. Draws no pixels.

#include "LO_Look.h"

struct LO_LookRecord
{
    int draws = 0;
    int x = 0, y = 0, width = 0, height = 0;
    unsigned char state = 0;
    bool deleted = false;
};

class LO_LookRecorder : public LO_Look
{
public:
    LO_LookRecorder(LO_LookRecord &record, int width, int height, unsigned kind = 0)
        : LO_Look(nullptr, kind), myRecord(record), myWidth(width), myHeight(height)
    {
    }
    ~LO_LookRecorder() override { myRecord.deleted = true; }

    void getNaturalSize(int &width, int &height) override
    {
        width = myWidth;
        height = myHeight;
    }
    void draw(RE_Render *, int x, int y, int width, int height, void *) override
    {
        ++myRecord.draws;
        myRecord.x = x;
        myRecord.y = y;
        myRecord.width = width;
        myRecord.height = height;
        myRecord.state = getState();
    }

private:
    LO_LookRecord &myRecord;
    int myWidth, myHeight;
};

#endif
