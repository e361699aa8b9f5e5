// The plug-in manager choosing between the two formats for a file: by the
// file's format entry, by its extension, then by trying every reader. A
// reader turning down a file of the other format must not stop the search
// or leave a trace.

#include "ImgfmtEnv.h"

#include "PI_ImageReader.h"
#include "PI_Metadata.h"
#include "PI_PluginImageReader.h"

#include <cstring>
#include <memory>

using namespace imgfmt;

namespace
{
class ImgfmtChoice : public Env
{
protected:
    // Opens the file as the image-reading operation does when no format is
    // chosen; the name of the reader that took it, or "" for none.
    std::string choose(const std::string &name, const char *format = nullptr)
    {
        PI_Metadata *file = fpiGetMetadataForOpen(name.c_str(), "filemanager", 0.0f);
        EXPECT_NE(file, nullptr);
        if (format)
            file->setImageFormat(format);
        PI_Metadata *info = fpiCreateMetadata();
        std::unique_ptr<PI_ImageReader> reader(
            PI_PluginMgr::get()->openImageReader(file, info, "filemanager", nullptr));
        std::string chosen;
        if (reader && reader->isOpen())
        {
            chosen = reader->getRecord()->getName();
            int channels = 0;
            EXPECT_TRUE(fpiGetImageChannels(info, &channels));
            EXPECT_EQ(channels, 3);
            std::vector<unsigned char> pixels(size_t(9) * 7 * 3);
            CPI_Image image = record(9, 7, 0, 0, 3, 8, pixels.data());
            EXPECT_TRUE(reader->readRegion(image));
            EXPECT_TRUE(pixels == pattern(9, 7, 3, 8, 11));
            EXPECT_TRUE(reader->close());
        }
        reader.reset();
        fpiDeleteMetadata(info);
        fpiDeleteMetadata(file);
        return chosen;
    }
};
} // namespace

TEST_F(ImgfmtChoice, EachFileFindsItsReaderWhateverItsName)
{
    std::vector<unsigned char> pixels = pattern(9, 7, 3, 8, 11);
    ASSERT_TRUE(writeImage("tiff", path("real.tif"), 9, 7, 3, 8, pixels));
    ASSERT_TRUE(writeImage("png", path("real.png"), 9, 7, 3, 8, pixels));
    writeFile(path("png_named.tif"), readFile(path("real.png")));
    writeFile(path("tiff_named.png"), readFile(path("real.tif")));
    writeFile(path("tiff_named.TIFF"), readFile(path("real.tif")));
    writeFile(path("png_no_extension"), readFile(path("real.png")));
    writeFile(path("noise.tif"), "II*\0 this is no directory");
    writeFile(path("text.png"), "not a picture at all");
    std::string tiff = readFile(path("real.tif"));
    writeFile(path("cut.tif"), tiff.substr(0, tiff.size() / 2));
    takeErrors();

    int blocks = trackedBlocks();
    int files = openFiles();
    struct Case
    {
        const char *file;
        const char *chosen;
    } cases[] = {
        {"real.tif", "tiff"},
        {"real.png", "png"},
        {"png_named.tif", "png"},
        {"tiff_named.png", "tiff"},
        {"tiff_named.TIFF", "tiff"},
        {"png_no_extension", "png"},
        // Damaged or foreign files: every reader is tried and none takes
        // them; their complaints stay out of the caller's errors.
        {"noise.tif", ""},
        {"text.png", ""},
        {"cut.tif", ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(choose(path(c.file)), c.chosen);
        EXPECT_EQ(takeErrors(), std::vector<std::string>());
        EXPECT_EQ(trackedBlocks(), blocks);
        EXPECT_EQ(openFiles(), files);
    }
}

// A format named in the file's record is the only one tried.
TEST_F(ImgfmtChoice, AFormatNamedInTheFileIsTheOnlyOneTried)
{
    std::vector<unsigned char> pixels = pattern(9, 7, 3, 8, 11);
    ASSERT_TRUE(writeImage("tiff", path("real.tif"), 9, 7, 3, 8, pixels));
    EXPECT_EQ(choose(path("real.tif"), "tiff"), "tiff");
    EXPECT_EQ(choose(path("real.tif"), "png"), "");
    EXPECT_EQ(takeErrors(), std::vector<std::string>());
}
