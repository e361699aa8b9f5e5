#ifndef RE_DispImgIO_h
#define RE_DispImgIO_h

#include "UT_CharString.h"

class PI_ImageReader;
class RE_BaseDisplayImg;

// Reads an 8-bit image file of 3 or 4 channels (an icon) into a display
// image through the image-format plug-ins: open, make a display image of
// the size open gave, read. Refused files add IM error 22 naming the reason
// to the calling thread's error list.
class RE_DispImgIO
{
public:
    explicit RE_DispImgIO(const char *filename);
    virtual ~RE_DispImgIO();

    RE_DispImgIO(const RE_DispImgIO &) = delete;
    RE_DispImgIO &operator=(const RE_DispImgIO &) = delete;

    // Opens the file and checks it can be shown; the file's size either way
    // (0 when unknown).
    bool open(int &width, int &height);
    // Reads the whole file into the image, row 0 of the file into memory
    // row 0. The spare byte of each pixel is written only when the file has
    // 4 channels and the image is red, green, blue from byte 0.
    bool read(RE_BaseDisplayImg *image);

    bool isOpen() const { return myReader != nullptr; }
    int getChannels() const { return myChannels; }

private:
    void closeReader();

    UT_CharString myFilename;
    PI_ImageReader *myReader = nullptr;
    int myWidth = 0;
    int myHeight = 0;
    int myChannels = 0;
};

#endif
