/*
 * Converts between a vector of doubles and a TIFF through libtiff, one scanline at a time. A write
 * takes the sizes, depth and samples as the caller set them, so they must agree with each other. A
 * read replaces them all from the file once it opens. A double holds 8-bit, 16-bit and float
 * samples exactly, so samples can be compared for equality.
 */
#ifndef VRTiff_h
#define VRTiff_h

// The samples of a TIFF file as the tests of the programs write and read
// them: interleaved, rows top first, code values for 8 and 16 bits and the
// floats themselves for 32.

#include <tiffio.h>

#include <cstdint>
#include <string>
#include <vector>

struct VRTiff
{
    int width = 0, height = 0, channels = 0, bits = 8;
    std::vector<double> v;
    double at(int x, int row, int c) const
    {
        // No bounds check. With 7 columns and 4 channels, at(2, 1, 3) is (1 * 7 + 2) * 4 + 3 =
        // index 39.
        return v[(size_t(row) * size_t(width) + size_t(x)) * size_t(channels) + size_t(c)];
    }
};

// Writes the samples: RGB from three channels on (the fourth an alpha,
// straight or premultiplied), grey below.
inline bool
VRwriteTiff(const std::string &path, const VRTiff &t, bool straightAlpha)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(t.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(t.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(t.channels));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(t.bits));
    // Without this tag the samples count as unsigned integers, and VRreadTiff would refuse the
    // 32-bit file.
    if (t.bits == 32)
        TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 t.channels >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    if (t.channels == 4)
    {
        const uint16_t extra = straightAlpha ? EXTRASAMPLE_UNASSALPHA : EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
    }
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(t.height));
    const size_t samples = size_t(t.width) * size_t(t.channels);
    // Bytes, not samples: 7 pixels of 4 channels at 16 bits take 56.
    std::vector<uint8_t> row(samples * size_t(t.bits / 8));
    bool ok = true;
    for (int y = 0; ok && y < t.height; ++y)
    {
        for (size_t i = 0; i < samples; ++i)
        {
            const double v = t.v[size_t(y) * samples + i];
            // The casts drop any fraction and do not clamp, so values must already lie within the
            // depth's range.
            if (t.bits == 8)
                row[i] = uint8_t(v);
            else if (t.bits == 16)
                reinterpret_cast<uint16_t *>(row.data())[i] = uint16_t(v);
            else
                reinterpret_cast<float *>(row.data())[i] = float(v);
        }
        // Rows go out in order from the top, and the first failure ends the loop; the file is
        // still closed below.
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
    }
    TIFFClose(tif);
    return ok;
}

// Reads 8-bit, 16-bit or float samples; false for any other kind.
inline bool
VRreadTiff(const std::string &path, VRTiff &t)
{
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return false;
    uint32_t w = 0, h = 0;
    uint16_t channels = 0, bits = 0, format = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &channels);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    // The defaulted call gives unsigned integer when the tag is absent, so a 32-bit file must say
    // it holds floats to be accepted.
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    t.width = int(w);
    t.height = int(h);
    t.channels = channels;
    t.bits = bits;
    bool ok = bits == 8 || bits == 16 || (bits == 32 && format == SAMPLEFORMAT_IEEEFP);
    const size_t samples = size_t(w) * channels;
    // Sized before the depth check takes effect: on false, t still has the file's sizes, with
    // zeros for the rows not read.
    t.v.assign(samples * h, 0.0);
    std::vector<uint8_t> row(size_t(TIFFScanlineSize(tif)));
    for (uint32_t y = 0; ok && y < h; ++y)
    {
        ok = TIFFReadScanline(tif, row.data(), y, 0) == 1;
        for (size_t i = 0; ok && i < samples; ++i)
            t.v[y * samples + i] = bits == 8    ? row[i]
                                   : bits == 16 ? reinterpret_cast<const uint16_t *>(row.data())[i]
                                                : double(reinterpret_cast<const float *>(
                                                      row.data())[i]);
    }
    TIFFClose(tif);
    return ok;
}

#endif
