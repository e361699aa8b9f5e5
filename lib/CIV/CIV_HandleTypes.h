#ifndef CIV_HandleTypes_h
#define CIV_HandleTypes_h

// The node overlay types of the transform family (transform, text,
// multi-composite, corner pin, crop, gradient, match move, stabilize):
// handOver makes their creators and hands them to the viewer dock, which
// registers them at its start; takeBack withdraws and deletes them again.
class CIV_HandleTypes
{
public:
    static void handOver();
    static void takeBack();
};

#endif
