/*
 * Describes an image without its pixels: window, depth, channel count, backing colour and the
 * values for log data. It sizes the pixel memory, compares and merges descriptions, prints them,
 * and converts them to and from the plug-in records. One pair of templates, writeRecord and
 * readRecord, serves both record types through their common field names. Channel counts above
 * MAX_CHANNELS are refused by setChannels and readRecord through checkChannels, which raises the
 * error.
 */
#include "IM_ImgDesc.h"

#include "IM_BitDepth.h"
#include "IM_Op.h"
#include "OS_Printf.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <cmath>

namespace {

const float theTolerance = 0.00001f;

// The log-data defaults: reference white is the 10-bit white code 685 on
// the 16-bit scale.
const float theReferenceBlack = 0.0f;
const float theReferenceWhite = 0.0104524f;
const float theLinearWhite = 1.0f;
const float theDisplayGamma = 1.0f;
const float theFilmGamma = 0.6f;
const float theSoftClip = 1.0f;

const char *const theDataKindNames[] = {"linear", "log", "video", "unknown"};

// The bounds are strict and a NaN is near nothing, not even another NaN.
bool
near(float a, float b)
{
    float d = a - b;
    return -theTolerance < d && d < theTolerance;
}

} // namespace

IM_ImgDesc::IM_ImgDesc()
    : myBitDepth(IM_BitDepth::UNKNOWN), myChannels(0), myPixelAspect(1.0f), myBitsPerChannel(0),
      myDataKind(LINEAR), myReferenceBlack(theReferenceBlack),
      myReferenceWhite(theReferenceWhite), myLinearWhite(theLinearWhite),
      myDisplayGamma(theDisplayGamma), myFilmGamma(theFilmGamma), mySoftClip(theSoftClip),
      myPremultiplied(1)
{
}

// With a count above MAX_CHANNELS the description keeps the 0 channels of the default constructor,
// as setChannels then changes nothing; window and depth are set all the same.
IM_ImgDesc::IM_ImgDesc(const IM_Region &window, int depth, int channels) : IM_ImgDesc()
{
    myWindow = window;
    myBitDepth = depth;
    myBitsPerChannel = IM_BitDepth::getBitsPerChannel(depth);
    setChannels(channels);
}

// The answer of readRecord is dropped here: a record refused for its channel count leaves the
// defaults, and a caller that must know uses fromPluginDesc instead.
IM_ImgDesc::IM_ImgDesc(const CPI_Image &record) : IM_ImgDesc()
{
    readRecord(record);
}

bool
IM_ImgDesc::checkChannels(int channels, const char *field)
{
    if (channels >= 0 && channels <= MAX_CHANNELS)
        return true;
    IM_Op::error(IM_Op::ERR_INVALID, field ? field : "Channel count");
    return false;
}

// Answers the new length of the backing colour, or -1 with an error and nothing changed when the
// count is too large. Backing values of channels that remain are kept and added channels start at
// 0: going from 3 to 4 keeps the first three values and appends 0.
int
IM_ImgDesc::setChannels(int channels)
{
    if (channels > MAX_CHANNELS)
    {
        checkChannels(channels, "Channel count");
        return -1;
    }
    myChannels = channels;
    myBackingColor.resize(channels > 0 ? size_t(channels) : 0, 0.0f);
    return int(myBackingColor.size());
}

bool
IM_ImgDesc::isBackingBlack() const
{
    // Bounded by both counts, since the backing colour can hold more values than there are
    // channels: a record with 0 channels still brings five. Without channels the answer is true.
    for (int i = 0; i < myChannels && size_t(i) < myBackingColor.size(); ++i)
    {
        float v = myBackingColor[size_t(i)];
        // Written as a negated range test so that a NaN counts as not black.
        if (!(-theTolerance < v && v < theTolerance))
            return false;
    }
    return true;
}

void
IM_ImgDesc::setLogValues(float referenceBlack, float referenceWhite, float linearWhite,
                         float displayGamma, float filmGamma, float softClip)
{
    myReferenceBlack = referenceBlack;
    myReferenceWhite = referenceWhite;
    myLinearWhite = linearWhite;
    myDisplayGamma = displayGamma;
    myFilmGamma = filmGamma;
    mySoftClip = softClip;
}

// Bytes of the window's pixels without row padding, 0 for a negative dimension or count. A product
// beyond 64 bits answers UINT64_MAX instead of wrapping round to a small size that an allocation
// could satisfy. Example: 1920 x 1080 with 4 channels of 4 bytes gives 33177600.
uint64_t
IM_ImgDesc::getDataSize() const
{
    if (myWindow.getWidth() < 0 || myWindow.getHeight() < 0 || myChannels < 0)
        return 0;
    uint64_t size = uint64_t(myWindow.getWidth());
    if (__builtin_mul_overflow(size, uint64_t(myWindow.getHeight()), &size) ||
        __builtin_mul_overflow(size, uint64_t(myChannels), &size) ||
        __builtin_mul_overflow(size, uint64_t(IM_BitDepth::getBytesPerChannel(myBitDepth)), &size))
        return UINT64_MAX;
    return size;
}

// The backing colour must match exactly, while the pixel aspect and the log values may differ by
// less than the tolerance. Equality is therefore not transitive: two descriptions can each equal a
// third and still differ from each other.
bool
IM_ImgDesc::operator==(const IM_ImgDesc &other) const
{
    if (this == &other)
        return true;
    return myBackingColor == other.myBackingColor && myWindow == other.myWindow &&
           myBitDepth == other.myBitDepth && myChannels == other.myChannels &&
           myBitsPerChannel == other.myBitsPerChannel && myDataKind == other.myDataKind &&
           near(myPixelAspect, other.myPixelAspect) &&
           near(myReferenceBlack, other.myReferenceBlack) &&
           near(myReferenceWhite, other.myReferenceWhite) &&
           near(myLinearWhite, other.myLinearWhite) &&
           near(myDisplayGamma, other.myDisplayGamma) && near(myFilmGamma, other.myFilmGamma) &&
           near(mySoftClip, other.mySoftClip) &&
           (myPremultiplied != 0) == (other.myPremultiplied != 0);
}

// Grows the window to take in the other's and adjusts the depth; channels, backing colour and log
// values stay this description's own. Between known depths the deeper one wins: 16-bit merged with
// 8-bit stays 16-bit, and with float becomes float.
void
IM_ImgDesc::merge(const IM_ImgDesc &other)
{
    myWindow.unionWith(other.myWindow);
    switch (myBitDepth)
    {
    case IM_BitDepth::UINT8:
        myBitDepth = other.myBitDepth;
        break;
    case IM_BitDepth::UINT16:
        if (other.myBitDepth == IM_BitDepth::FLOAT32)
            myBitDepth = IM_BitDepth::FLOAT32;
        break;
    case IM_BitDepth::FLOAT32:
        break;
    default:
        if (other.myBitDepth != IM_BitDepth::UNKNOWN)
            myBitDepth = other.myBitDepth;
        break;
    }
}

void
IM_ImgDesc::print(UT_CharString &text) const
{
    text.append(UTintToText(myWindow.getWidth()));
    text.append(" x ");
    text.append(UTintToText(myWindow.getHeight()));
    // The origin is printed only when it is not (0, 0).
    if (myWindow.getX() != 0 || myWindow.getY() != 0)
    {
        text.append("@ (");
        text.append(UTintToText(myWindow.getX()));
        text.append(", ");
        text.append(UTintToText(myWindow.getY()));
        text.append(" )");
    }
    text.append(", ");
    text.append(UTintToText(myChannels));
    text.append(myChannels == 1 ? " channel, " : " channels, ");
    text.append(IM_BitDepth::getName(myBitDepth));
    switch (myDataKind)
    {
    case LINEAR:
        text.append(", Linear data");
        break;
    case LOG:
        text.append(", Log data");
        break;
    case VIDEO:
        text.append(", Video data");
        break;
    default:
        break;
    }
}

const char *
IM_ImgDesc::getDataKindName(int kind)
{
    if (kind < LINEAR || kind > UNKNOWN_KIND)
        OSnotReachedPlain(__FILE__, __LINE__, "Unknown data type ( %d )\n", kind);
    // The kind is the index itself, so the names must stay in the order of the kind constants.
    return theDataKindNames[kind];
}

template <typename R>
void
IM_ImgDesc::writeRecord(R &record) const
{
    record.width = myWindow.getWidth();
    record.height = myWindow.getHeight();
    record.x = myWindow.getX();
    record.y = myWindow.getY();
    record.channels = myChannels;
    // Taken from the depth and not from myBitsPerChannel, which may hold an unsupported count read
    // from a record.
    record.bitsPerChannel = IM_BitDepth::getBitsPerChannel(myBitDepth);
    record.pixelRatio = myPixelAspect;
    // Any other kind goes out as -1, which readRecord turns into LINEAR with the answer false, so
    // such a kind does not survive a round trip.
    record.dataKind = (myDataKind == LINEAR || myDataKind == LOG || myDataKind == VIDEO) ? myDataKind : -1;
    record.referenceBlack = myReferenceBlack;
    record.referenceWhite = myReferenceWhite;
    record.linearWhite = myLinearWhite;
    record.displayGamma = myDisplayGamma;
    record.filmGamma = myFilmGamma;
    record.videoGamma = mySoftClip;
    record.premultiplied = myPremultiplied;
    for (float &v : record.backing)
        v = 0.0f;
    // A record has five backing words: channels beyond the fifth are left out, and words without a
    // channel keep the 0 set above.
    int n = myChannels < 5 ? myChannels : 5;
    for (int i = 0; i < n && size_t(i) < myBackingColor.size(); ++i)
        record.backing[i] = myBackingColor[size_t(i)];
}

// A channel count out of range is refused before anything is written, a negative one without an
// error. An unknown bit count or data kind also answers false, but the rest of the record is still
// taken, so false does not mean that the description is unchanged.
template <typename R>
bool
IM_ImgDesc::readRecord(const R &record)
{
    if (record.channels < 0)
        return false;
    if (!checkChannels(record.channels, "Channel count of image record"))
        return false;
    bool ok = true;
    myWindow.set(record.width, record.height, record.x, record.y);
    myChannels = record.channels;
    switch (record.bitsPerChannel)
    {
    case 8:
        myBitDepth = IM_BitDepth::UINT8;
        break;
    case 16:
        myBitDepth = IM_BitDepth::UINT16;
        break;
    case 32:
        myBitDepth = IM_BitDepth::FLOAT32;
        break;
    default:
        myBitDepth = IM_BitDepth::UNKNOWN;
        ok = false;
        break;
    }
    // Kept as the record gives it, even when the depth became UNKNOWN.
    myBitsPerChannel = record.bitsPerChannel;
    myPixelAspect = record.pixelRatio;
    if (record.dataKind == LINEAR || record.dataKind == LOG || record.dataKind == VIDEO)
        myDataKind = record.dataKind;
    else
    {
        myDataKind = LINEAR;
        ok = false;
    }
    myReferenceBlack = record.referenceBlack;
    myReferenceWhite = record.referenceWhite;
    myLinearWhite = record.linearWhite;
    myDisplayGamma = record.displayGamma;
    myFilmGamma = record.filmGamma;
    mySoftClip = record.videoGamma;
    myPremultiplied = record.premultiplied != 0 ? 1 : 0;

    // One to four channels take their own backing words; any other count
    // takes all five, and channels from 5 on repeat the last.
    myBackingColor.clear();
    // With 3 channels three words are read. With 7, all five are read and the loop below appends
    // the fifth twice, giving seven values.
    int words = (myChannels >= 1 && myChannels <= 4) ? myChannels : 5;
    for (int i = 0; i < words; ++i)
        myBackingColor.push_back(record.backing[i]);
    for (int i = 5; i < myChannels; ++i)
        myBackingColor.push_back(record.backing[4]);
    return ok;
}

bool
IM_ImgDesc::toPluginDesc(CPI_ImageDesc *record) const
{
    if (!record)
        return false;
    writeRecord(*record);
    return true;
}

bool
IM_ImgDesc::toPluginDesc(CPI_Image *record) const
{
    if (!record)
        return false;
    writeRecord(*record);
    return true;
}

// A null record answers false and changes nothing, the same answer as for a record that readRecord
// finds fault with.
bool
IM_ImgDesc::fromPluginDesc(const CPI_ImageDesc *record)
{
    return record && readRecord(*record);
}

bool
IM_ImgDesc::fromPluginDesc(const CPI_Image *record)
{
    return record && readRecord(*record);
}
