#ifndef IM_ImgDesc_h
#define IM_ImgDesc_h

#include "IM_Region.h"
#include "vonk_plugin.h"

#include <cstdint>
#include <utility>
#include <vector>

class UT_CharString;

// An image without its pixels: the data window, the pixel type, the colour
// outside the window (one backing value per channel) and how the values are
// to be read. Operations compute the descriptor of their result from those
// of their inputs before any pixel exists. The backing colour always has
// one value per channel (setChannels keeps it so).
class IM_ImgDesc
{
public:
    // Data kinds.
    enum
    {
        LINEAR = 0,
        LOG = 1,
        VIDEO = 2,
        UNKNOWN_KIND = 3
    };

    // The most channels an image may have. Channel counts from records,
    // plug-ins and callers above it are refused (IM error 15 naming the
    // field), so that no count can size an allocation or a loop beyond what
    // the engine can hold.
    static constexpr int MAX_CHANNELS = 1024;
    // True for a count from 0 to MAX_CHANNELS; otherwise reports IM error
    // 15 with the field name and answers false.
    static bool checkChannels(int channels, const char *field);

    IM_ImgDesc();
    // A channel count out of range is refused as by setChannels (the
    // descriptor then has no channels).
    IM_ImgDesc(const IM_Region &window, int depth, int channels);
    // Takes the description words of a plug-in record (see fromPluginDesc).
    explicit IM_ImgDesc(const CPI_Image &record);
    IM_ImgDesc(const IM_ImgDesc &other) = default;
    IM_ImgDesc &operator=(const IM_ImgDesc &other) = default;
    ~IM_ImgDesc() = default;

    // Sets the channel count; the backing colour is cut or filled with 0.
    // A count above MAX_CHANNELS is refused (IM error 15, nothing changes)
    // and answers -1.
    int setChannels(int channels);
    // Replaces the backing colour; the channel count is not changed.
    void setBackingColor(const std::vector<float> &color) { myBackingColor = color; }
    void setBackingColor(std::vector<float> &&color) { myBackingColor = std::move(color); }
    // The caller keeps the channel in range.
    void setBackingColor(int channel, float value) { myBackingColor[size_t(channel)] = value; }
    const std::vector<float> &getBackingColor() const { return myBackingColor; }
    // Exchanges the backing colour with other, without copying either.
    void swapBackingColor(std::vector<float> &other) { myBackingColor.swap(other); }
    float getBackingColor(int channel) const { return myBackingColor[size_t(channel)]; }
    // Every backing value of the channels within 0.00001 of 0.
    bool isBackingBlack() const;

    const IM_Region &getWindow() const { return myWindow; }
    void setWindow(const IM_Region &window) { myWindow = window; }
    int getBitDepth() const { return myBitDepth; }
    void setBitDepth(int depth) { myBitDepth = depth; }
    int getChannels() const { return myChannels; }
    float getPixelAspect() const { return myPixelAspect; }
    void setPixelAspect(float aspect) { myPixelAspect = aspect; }
    int getBitsPerChannel() const { return myBitsPerChannel; }
    void setBitsPerChannel(int bits) { myBitsPerChannel = bits; }
    int getDataKind() const { return myDataKind; }
    void setDataKind(int kind) { myDataKind = kind; }
    float getReferenceBlack() const { return myReferenceBlack; }
    float getReferenceWhite() const { return myReferenceWhite; }
    float getLinearWhite() const { return myLinearWhite; }
    float getDisplayGamma() const { return myDisplayGamma; }
    float getFilmGamma() const { return myFilmGamma; }
    float getSoftClip() const { return mySoftClip; }
    void setLogValues(float referenceBlack, float referenceWhite, float linearWhite,
                      float displayGamma, float filmGamma, float softClip);
    int getPremultiplied() const { return myPremultiplied; }
    void setPremultiplied(int premultiplied) { myPremultiplied = premultiplied; }

    // Bytes of the pixels of the window without row padding. A window with
    // a negative extent has none; a product beyond 64 bits gives
    // UINT64_MAX, a size no allocation can serve.
    uint64_t getDataSize() const;

    // Equal backing colours (exactly), windows, depths, channel counts,
    // bits per channel and data kinds; pixel aspects and log values within
    // 0.00001; both premultiplied or both not.
    bool operator==(const IM_ImgDesc &other) const;
    bool operator!=(const IM_ImgDesc &other) const { return !(*this == other); }

    // The bounding window of both and the combined bit depth: 8-bit takes
    // the other's depth, 16-bit becomes float only, float stays, an
    // undetermined depth takes any determined one.
    void merge(const IM_ImgDesc &other);

    // Appends "720 x 486, 4 channels, 8 bit, Linear data" (with
    // "@ (x, y )" after the height when the window is not at the origin).
    void print(UT_CharString &text) const;
    // "linear", "log", "video", "unknown" for kinds 0 to 3; any other kind
    // is an internal error that ends the program.
    static const char *getDataKindName(int kind);

    // The description words of a plug-in record (words 0 to 20 but 5).
    // False for a null record.
    bool toPluginDesc(CPI_ImageDesc *record) const;
    bool toPluginDesc(CPI_Image *record) const;
    // Takes over the description words of a record. False for a null
    // record or a negative channel count (nothing changes then), for a count
    // above MAX_CHANNELS (IM error 15, nothing changes), and for a
    // bits-per-channel or data-kind word that means nothing (the other
    // words are still taken over).
    bool fromPluginDesc(const CPI_ImageDesc *record);
    bool fromPluginDesc(const CPI_Image *record);

private:
    template <typename R> void writeRecord(R &record) const;
    template <typename R> bool readRecord(const R &record);

    std::vector<float> myBackingColor;
    IM_Region myWindow;
    int myBitDepth;
    int myChannels;
    float myPixelAspect;
    int myBitsPerChannel;
    int myDataKind;
    float myReferenceBlack;
    float myReferenceWhite;
    float myLinearWhite;
    float myDisplayGamma;
    float myFilmGamma;
    float mySoftClip;
    int myPremultiplied;
};

#endif
