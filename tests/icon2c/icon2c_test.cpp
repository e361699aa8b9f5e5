// Runs the icon2c program on TIFF files made here with libtiff and checks
// the exact text it appends and prints.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// How a fixture is stored.
struct TiffForm
{
    // Fixtures below fill this struct by position, so the field order matters: {"tiles", true}
    // sets label and tiled. The label goes into failure messages and never into the file.
    const char *label;
    bool tiled = false;
    bool separate = false;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    uint16_t compression = COMPRESSION_NONE;
    // Used for strips alone. An image of 17 rows stored 4 to a strip makes five strips, the last
    // with a single row.
    uint32_t rowsPerStrip = 1;
};

// An image to store: RGB pixels top to bottom, or palette indices with
// their colour map.
struct TiffImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t photometric = PHOTOMETRIC_RGB;
    uint16_t samples = 3;
    // With a depth other than 8, writeTiff makes up the sample bytes and does not read pixels.
    uint16_t bits = 8;
    std::vector<uint8_t> pixels;  // width * height * samples bytes (8-bit)
    std::vector<uint16_t> colormap;  // 3 * 256 entries for palette images
};

// Pixels are handed in top to bottom whatever the form; for strips with a bottom-left origin this
// function reorders the rows itself. Returns false when the file cannot be opened or a strip or
// tile write fails.
bool
writeTiff(const std::string &path, const TiffImage &img, const TiffForm &form)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    const uint16_t spp = img.samples;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, img.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, img.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, img.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, img.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG,
                 form.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, form.orientation);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, form.compression);
    // RGB accounts for three samples, so the fourth has to be declared as an extra one.
    if (spp == 4)
    {
        uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    // libtiff takes three separate tables, so the one vector is split into 256 reds, then 256
    // greens, then 256 blues.
    if (img.photometric == PHOTOMETRIC_PALETTE)
        TIFFSetField(tif, TIFFTAG_COLORMAP, img.colormap.data(),
                     img.colormap.data() + 256, img.colormap.data() + 512);

    const size_t bps = img.bits / 8;
    // Byte b of sample s of pixel (x, y) as stored, for any bit depth.
    auto sample = [&](uint32_t x, uint32_t y, uint16_t s, size_t b) -> uint8_t {
        // Pixels are interleaved row by row. In an image 3 wide, sample 2 of pixel (1, 1) is at (1
        // * 3 + 1) * 3 + 2 = 14.
        if (img.bits == 8)
            return img.pixels[(size_t(y) * img.width + x) * spp + s];
        // The vector holds one byte per sample, too few for deeper images, so the bytes are
        // computed from the position instead.
        return uint8_t(x + y + s + b);
    };
    // Separate RGB is three planes of one sample per pixel, contiguous RGB one plane of three. The
    // loops below run over both counts, so either layout stores the same samples.
    const uint16_t planes = form.separate ? spp : 1;
    const uint16_t perPixel = form.separate ? 1 : spp;
    // Once a write fails this stays false and the && skips the remaining writes, but the file is
    // still closed.
    bool ok = true;

    if (form.tiled)
    {
        // TIFF wants tile sides in multiples of 16, so this is the smallest tile and lets small
        // images need several.
        const uint32_t tw = 16, tl = 16;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tw);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, tl);
        // One 8-bit RGB tile takes 16 * 16 * 3 = 768 bytes when contiguous and 256 per plane when
        // separate.
        std::vector<uint8_t> tile(size_t(tw) * tl * perPixel * bps);
        for (uint16_t p = 0; p < planes; ++p)
            for (uint32_t y = 0; y < img.height; y += tl)
                for (uint32_t x = 0; x < img.width; x += tw)
                {
                    // The buffer is reused, so without clearing it the part of an edge tile
                    // outside the image would keep pixels of the tile before.
                    std::fill(tile.begin(), tile.end(), 0);
                    // Both loops stop at the image edge: for 18 x 17 pixels the tile at (16, 16)
                    // gets 2 columns of 1 row.
                    for (uint32_t j = 0; j < tl && y + j < img.height; ++j)
                        for (uint32_t i = 0; i < tw && x + i < img.width; ++i)
                            for (uint16_t c = 0; c < perPixel; ++c)
                                for (size_t b = 0; b < bps; ++b)
                                    tile[((size_t(j) * tw + i) * perPixel + c) * bps + b] =
                                        sample(x + i, y + j, form.separate ? p : c, b);
                    // x and y are pixel coordinates, from which libtiff finds the tile. Rows are
                    // not flipped here: a bottom-left tiled fixture carries the tag alone, which
                    // is enough for the case that expects it to be refused.
                    ok = ok && TIFFWriteTile(tif, tile.data(), x, y, 0, p) >= 0;
                }
    }
    else
    {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, form.rowsPerStrip);
        std::vector<uint8_t> line(size_t(img.width) * perPixel * bps);
        // Rows go out in ascending order, plane by plane, because libtiff cannot write rows of a
        // compressed strip out of order.
        for (uint16_t p = 0; p < planes; ++p)
            for (uint32_t r = 0; r < img.height; ++r)
            {
                // File row r holds the image row counted from the bottom
                // when the origin is bottom-left.
                uint32_t y = form.orientation == ORIENTATION_BOTLEFT ? img.height - 1 - r : r;
                // With 17 rows and a bottom-left origin, file row 0 takes y = 16 and file row 16
                // takes y = 0.
                for (uint32_t i = 0; i < img.width; ++i)
                    for (uint16_t c = 0; c < perPixel; ++c)
                        for (size_t b = 0; b < bps; ++b)
                            line[(size_t(i) * perPixel + c) * bps + b] =
                                sample(i, y, form.separate ? p : c, b);
                ok = ok && TIFFWriteScanline(tif, line.data(), r, p) >= 0;
            }
    }
    // Closing writes out the last strip and the directory, so it has to happen before icon2c is
    // started on the file.
    TIFFClose(tif);
    return ok;
}

// An RGB image whose every byte tells where it sits.
TiffImage
patternImage(uint32_t w, uint32_t h)
{
    TiffImage img;
    img.width = w;
    img.height = h;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            // Each channel has its own formula, so swapped channels, rows or columns change the
            // text. Sums wrap at 256: pixel (17, 16) is 237, 276 - 256 = 20, and 17 ^ 128 = 145.
            img.pixels.push_back(uint8_t(x * 13 + y));
            img.pixels.push_back(uint8_t(y * 11 + 100));
            img.pixels.push_back(uint8_t(x ^ (y << 3)));
        }
    return img;
}

// The caller supplies w * h * 3 bytes in top-to-bottom order; the count is not checked here.
TiffImage
rgbImage(uint32_t w, uint32_t h, std::vector<uint8_t> pixels)
{
    TiffImage img;
    img.width = w;
    img.height = h;
    img.pixels = std::move(pixels);
    return img;
}

struct RunResult
{
    // Stays -2 if no pipe could be made and becomes -1 if the program did not exit normally. Exit
    // codes are 0 to 255, so neither can be mistaken for one.
    int status = -2;
    std::string out;  // standard output
};

// Runs the program as a child process with its standard output going into a pipe, collects that
// output to its end and then fetches the exit status. Standard error is not captured.
RunResult
runIcon2c(const std::vector<std::string> &args)
{
    RunResult result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    pid_t pid = fork();
    if (pid == 0)
    {
        // After dup2 standard output is itself the write end and survives execv, so both original
        // descriptors can be closed.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char *> argv;
        // The program name comes first, as usual for argv; the usage test expects this same path
        // back in the text.
        argv.push_back(const_cast<char *>(ICON2C_PATH));
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(ICON2C_PATH, argv.data());
        // Reached only when execv fails. _exit ends the child without running the test program's
        // exit handlers or flushing its copied stdio buffers.
        _exit(127);
    }
    // The parent's copy of the write end must go, or read would never report the end of the output
    // after the child exits.
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    // Reading comes before waitpid because a child that fills the pipe blocks until someone reads;
    // waiting first could hang both.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        result.out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The status keeps just the low eight bits of the exit value, so -1 arrives as 255.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A file that does not exist reads as an empty string, so a test that cares about the difference
// has to check for existence as well.
std::string
readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// text is on file before a child starts.
void
writeFile(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Exit status -1 as the parent sees it.
const int theFailure = 255;

// Gives each test its own temporary directory, so output left by one test cannot be appended to by
// another.
class Icon2cTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/icon2c_test.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        myDir = tmpl;
        myIn = myDir + "/in.tif";
        myOut = myDir + "/out.c";
    }
    void TearDown() override { fs::remove_all(myDir); }

    // Writes the image in the given form as myIn and converts it into a
    // fresh output file; returns the generated text.
    std::string convert(const TiffImage &img, const TiffForm &form,
                        const std::string &icon = "icon.tiff")
    {
        // convert returns a value, and gtest's ASSERT macros work only in void functions, hence
        // EXPECT throughout.
        EXPECT_TRUE(writeTiff(myIn, img, form)) << form.label;
        // icon2c appends, so without this a second conversion in the same test would return both
        // texts.
        fs::remove(myOut);
        RunResult r = runIcon2c({myIn, icon, myOut});
        EXPECT_EQ(r.status, 0) << form.label << ": " << r.out;
        EXPECT_EQ(r.out, "") << form.label;
        return readFile(myOut);
    }

    // The generated text quotes the input path. Using the same myIn for each conversion keeps
    // texts within a test comparable.
    std::string myDir, myIn, myOut;
};

// The baseline form: uncompressed, one row per strip. Tests that are not about storage use it.
const TiffForm thePlain{"strips, contiguous, top-left"};

TEST_F(Icon2cTest, UsageOnWrongArgumentCount)
{
    const std::string usage =
        std::string("\nUsage: ") + ICON2C_PATH
        + " <inputfilename> <iconfilename> <outputfilename>\n\n"
          "   <inputfilename>  - Full path to icon file to read\n"
          "   <iconfilename>   - File name for use in constructing #defines, etc.\n"
          "   <outputfilename> - Full path to output file name for data to be put in\n"
          "\n\n";
    // No arguments, one too few and one too many; three are required.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{}, {"a", "b"}, {"a", "b", "c", "d"}})
    {
        RunResult r = runIcon2c(args);
        EXPECT_EQ(r.status, theFailure) << args.size();
        EXPECT_EQ(r.out, usage) << args.size();
    }
}

// Six pixels: the line breaks after the fifth; bytes are lower-case hex
// without leading zeros.
TEST_F(Icon2cTest, WritesExactSourceWithLineBreakAfterFivePixels)
{
    TiffImage img = rgbImage(3, 2, {0, 0, 0, 255, 255, 255, 1, 2, 3,
                                    16, 32, 48, 10, 171, 205, 128, 127, 0});
    // The first line quotes the input path, while the identifiers come from the icon name, with
    // its slash turned into an underscore and its extension cut.
    std::string text = convert(img, thePlain, "Icons/zoomSel.tiff");
    // The image is 3 wide, yet the first line carries five pixels: breaks count pixels and ignore
    // image rows. The bytes 10, 171, 205 come out as 0xa,0xab,0xcd.
    EXPECT_EQ(text, "// Filename: '" + myIn + "'\n"
                    "#define Icons_zoomSel_SIZEX 3\n"
                    "#define Icons_zoomSel_SIZEY 2\n"
                    "\n"
                    "const unsigned char Icons_zoomSel_data[] = \n"
                    "{\n"
                    "\t0x0,0x0,0x0,0xff,0xff,0xff,0x1,0x2,0x3,0x10,0x20,0x30,0xa,0xab,0xcd,\n"
                    "\t0x80,0x7f,0x0\n"
                    "};\n"
                    "\n");
}

// The boundary case: a fifth pixel that is also the last gets no comma and no empty line after it.
TEST_F(Icon2cTest, FivePixelsStayOnOneLine)
{
    TiffImage img = rgbImage(5, 1, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5});
    std::string text = convert(img, thePlain, "five");
    EXPECT_EQ(text, "// Filename: '" + myIn + "'\n"
                    "#define five_SIZEX 5\n"
                    "#define five_SIZEY 1\n"
                    "\n"
                    "const unsigned char five_data[] = \n"
                    "{\n"
                    "\t0x1,0x1,0x1,0x2,0x2,0x2,0x3,0x3,0x3,0x4,0x4,0x4,0x5,0x5,0x5\n"
                    "};\n"
                    "\n");
}

// Eleven pixels: breaks after the fifth and the tenth, none after the last.
TEST_F(Icon2cTest, BreaksEveryFivePixels)
{
    // Red holds the pixel's index, so the expected text shows which pixel starts each line: 0, 5
    // and 10 (0xa).
    std::vector<uint8_t> px;
    for (int i = 0; i < 11; ++i)
        px.insert(px.end(), {uint8_t(i), 0, 0});
    std::string text = convert(rgbImage(11, 1, px), thePlain, "r");
    EXPECT_NE(text.find("{\n"
                        "\t0x0,0x0,0x0,0x1,0x0,0x0,0x2,0x0,0x0,0x3,0x0,0x0,0x4,0x0,0x0,\n"
                        "\t0x5,0x0,0x0,0x6,0x0,0x0,0x7,0x0,0x0,0x8,0x0,0x0,0x9,0x0,0x0,\n"
                        "\t0xa,0x0,0x0\n"
                        "};\n\n"),
              std::string::npos)
        << text;
}

// Every storage form of the same picture gives the same text as plain
// top-left strips. 18 x 17 needs four 16 x 16 tiles, three of them clipped.
TEST_F(Icon2cTest, EveryStorageFormGivesTheSameText)
{
    const TiffImage img = patternImage(18, 17);
    const std::string expected = convert(img, thePlain);
    // The loop below only compares texts with each other, so this makes sure that the reference is
    // a real conversion with the right size.
    ASSERT_NE(expected.find("#define icon_SIZEX 18\n#define icon_SIZEY 17\n"), std::string::npos);

    // In the compressed strip forms 17 rows do not divide evenly: strips of 4 leave a last one of
    // 1 row, strips of 5 a last one of 2.
    TiffForm forms[] = {
        {"strips, separate", false, true},
        {"strips, contiguous, bottom-left", false, false, ORIENTATION_BOTLEFT},
        {"strips, separate, bottom-left", false, true, ORIENTATION_BOTLEFT},
        {"strips of 4 rows, LZW", false, false, ORIENTATION_TOPLEFT, COMPRESSION_LZW, 4},
        {"strips of 5 rows, deflate, bottom-left", false, false, ORIENTATION_BOTLEFT,
         COMPRESSION_ADOBE_DEFLATE, 5},
        {"tiles, contiguous", true, false},
        {"tiles, separate", true, true},
        {"tiles, contiguous, LZW", true, false, ORIENTATION_TOPLEFT, COMPRESSION_LZW},
    };
    for (const TiffForm &form : forms)
        EXPECT_EQ(convert(img, form), expected) << form.label;
}

TEST_F(Icon2cTest, MinIsWhiteIsInverted)
{
    TiffImage img = rgbImage(2, 1, {0, 255, 16, 1, 128, 254});
    // Three samples are kept, and each byte v is expected as 255 - v: 16 gives 0xef and 254 gives
    // 0x1.
    img.photometric = PHOTOMETRIC_MINISWHITE;
    for (const TiffForm &form : {thePlain, TiffForm{"tiles", true}})
    {
        std::string text = convert(img, form, "w");
        EXPECT_NE(text.find("{\n\t0xff,0x0,0xef,0xfe,0x7f,0x1\n};\n\n"), std::string::npos)
            << form.label << "\n" << text;
    }
}

TEST_F(Icon2cTest, PaletteIndicesTakeTheHighByteOfTheColourMap)
{
    TiffImage img;
    img.width = 2;
    img.height = 2;
    img.photometric = PHOTOMETRIC_PALETTE;
    img.samples = 1;
    // The two rows differ, {0, 255} and {7, 0}, so a missed flip in the bottom-left form would
    // show.
    img.pixels = {0, 255, 7, 0};
    img.colormap.assign(768, 0);
    auto set = [&](int i, uint16_t r, uint16_t g, uint16_t b) {
        img.colormap[i] = r;
        img.colormap[256 + i] = g;
        img.colormap[512 + i] = b;
    };
    set(0, 0x1234, 0xff00, 0x00ff);
    set(7, 0xabcd, 0x0100, 0x8000);
    set(255, 0xffff, 0x0000, 0x7fff);
    // Index 0 maps to 0x1234, 0xff00, 0x00ff and gives 0x12,0xff,0x0. The entries 0x00ff and
    // 0x7fff show that the low byte is dropped, not rounded: they give 0x0 and 0x7f.
    const std::string expected = "{\n\t0x12,0xff,0x0,0xff,0x0,0x7f,0xab,0x1,0x80,0x12,0xff,0x0\n};\n\n";
    for (const TiffForm &form :
         {thePlain, TiffForm{"bottom-left", false, false, ORIENTATION_BOTLEFT}})
    {
        std::string text = convert(img, form, "p");
        EXPECT_NE(text.find(expected), std::string::npos) << form.label << "\n" << text;
    }
}

TEST_F(Icon2cTest, IconNames)
{
    const TiffImage img = rgbImage(1, 1, {1, 2, 3});
    // Longer than the 255 characters a name may have.
    const std::string longBase(300, 'a');
    struct Case
    {
        // The icon argument, the identifier prefix it must give, and the exact standard output.
        std::string icon, name, out;
    } cases[] = {
        {"Icons/zoomSel.tiff", "Icons_zoomSel", ""},
        {"spinner.0001.tiff", "spinner_0001", ""},
        {"Nodes\\blur.tiff", "Nodes_blur", ""},
        {"dir.d/sub\\noext", "dir", ""},  // cut at the last "."
        {"a/b\\c", "a_b_c", ""},          // no "." at all: everything kept
        {"x-y z.tif", "x-y z", ""},
        {longBase + ".tiff", std::string(255, 'a'), "WARNING: Truncating iconfilename\n"},
        {std::string(255, 'b') + ".tiff", std::string(255, 'b'), ""},
    };
    // Only the last extension is cut, and remaining dots and both kinds of slash become
    // underscores, while "-" and spaces stay. The limit applies after the cut: 255 letters plus
    // ".tiff" pass silently, whereas 300 letters are shortened with a warning and still succeed.
    for (const Case &c : cases)
    {
        ASSERT_TRUE(writeTiff(myIn, img, thePlain));
        fs::remove(myOut);
        RunResult r = runIcon2c({myIn, c.icon, myOut});
        EXPECT_EQ(r.status, 0) << c.icon;
        EXPECT_EQ(r.out, c.out) << c.icon;
        EXPECT_EQ(readFile(myOut), "// Filename: '" + myIn + "'\n"
                                   "#define " + c.name + "_SIZEX 1\n"
                                   "#define " + c.name + "_SIZEY 1\n"
                                   "\n"
                                   "const unsigned char " + c.name + "_data[] = \n"
                                   "{\n\t0x1,0x2,0x3\n};\n\n")
            << c.icon;
    }
}

TEST_F(Icon2cTest, RunsAppendToTheOutputFile)
{
    // A second input path makes the two blocks differ in their first line as well as in name and
    // size.
    const std::string second = myDir + "/second.tif";
    ASSERT_TRUE(writeTiff(myIn, rgbImage(1, 1, {1, 2, 3}), thePlain));
    ASSERT_TRUE(writeTiff(second, rgbImage(2, 1, {4, 5, 6, 7, 8, 9}), thePlain));
    writeFile(myOut, "/* earlier */\n");

    EXPECT_EQ(runIcon2c({myIn, "one.tiff", myOut}).status, 0);
    EXPECT_EQ(runIcon2c({second, "two.tiff", myOut}).status, 0);
    EXPECT_EQ(readFile(myOut), "/* earlier */\n"
                               "// Filename: '" + myIn + "'\n"
                               "#define one_SIZEX 1\n#define one_SIZEY 1\n\n"
                               "const unsigned char one_data[] = \n{\n\t0x1,0x2,0x3\n};\n\n"
                               "// Filename: '" + second + "'\n"
                               "#define two_SIZEX 2\n#define two_SIZEY 1\n\n"
                               "const unsigned char two_data[] = \n{\n\t0x4,0x5,0x6,0x7,0x8,0x9\n};\n\n");
}

// A TIFF whose single strip or 16 x 16 tile is cut short after the
// directory: written by hand, since libtiff puts the directory after the
// pixel data.
std::string
truncatedTiff(uint16_t w, uint16_t h, bool tiled)
{
    std::string b;
    // Numbers go in low byte first, which is the order the "II" mark announces.
    auto u16 = [&](uint16_t v) { b += char(v & 0xff); b += char(v >> 8); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v & 0xffff)); u16(uint16_t(v >> 16)); };
    // One directory entry of 12 bytes: tag, type, a count of one and the value. A type 3 value
    // takes two bytes at the front of the four-byte field and is padded with zeros.
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
        u16(tag);
        u16(type);
        u32(1);
        if (type == 3)
        {
            u16(uint16_t(value));
            u16(0);
        }
        else
            u32(value);
    };
    // Must equal the number of entry calls below: six are shared, the strip form adds three and
    // the tiled form four.
    const uint16_t count = tiled ? 10 : 9;
    // The pixel data follows the 8-byte header, the 2-byte entry count, the entries and the 4-byte
    // link to the next directory: 8 + 2 + 9 * 12 + 4 = 122 for strips, 134 for tiles.
    const uint32_t dataOffset = 8 + 2 + count * 12 + 4;
    // The full size that the directory promises. A tile is stored whole whatever the image size,
    // so 4 x 4 pixels need 768 bytes in a tile but 48 in a strip.
    const uint32_t bytes = tiled ? 16 * 16 * 3 : uint32_t(w) * h * 3;
    b += "II";
    u16(42);
    u32(8);
    u16(count);
    entry(256, 3, w);
    entry(257, 3, h);
    entry(258, 3, 8);
    entry(259, 3, 1);
    entry(262, 3, 2);
    // TIFF wants entries in ascending tag order, which is why the strip offset comes here, apart
    // from the other strip entries.
    if (!tiled)
        entry(273, 4, dataOffset);
    entry(277, 3, 3);
    if (tiled)
    {
        entry(322, 3, 16);
        entry(323, 3, 16);
        entry(324, 4, dataOffset);
        entry(325, 4, bytes);
    }
    else
    {
        entry(278, 3, h);
        entry(279, 4, bytes);
    }
    // A zero link ends the chain of directories.
    u32(0);
    b.append(bytes / 2, '\x40');  // half the pixel data
    return b;
}

// Every failure prints its message, ends with status -1 and leaves what the
// output file held untouched.
TEST_F(Icon2cTest, FailuresLeaveTheOutputUntouched)
{
    const std::string earlier = "/* earlier */\n";
    struct Case
    {
        // A case sets either message or fragment. Hand-made inputs leave the image empty, and the
        // form is then not used.
        const char *label;
        std::string input;        // written to myIn unless empty
        TiffImage image;          // else this image in this form
        TiffForm form;
        std::string message;      // exact standard output, or
        std::string fragment;     // a part of it
    };

    TiffImage rgba = patternImage(2, 2);
    rgba.samples = 4;
    // Four samples for each of 2 x 2 pixels; the pattern's 12 bytes would be too few.
    rgba.pixels.assign(16, 9);
    TiffImage deep = patternImage(2, 2);
    deep.bits = 16;
    TiffImage gray = patternImage(2, 2);
    gray.samples = 1;
    gray.photometric = PHOTOMETRIC_MINISBLACK;
    gray.pixels.assign(4, 1);
    // Copied from gray, so it already has one sample per pixel, and its four bytes now act as
    // indices.
    TiffImage palette = gray;
    palette.photometric = PHOTOMETRIC_PALETTE;
    palette.colormap.assign(768, 0x8000);
    TiffImage cmyk = patternImage(2, 2);
    // The three samples stay, so the image is refused for its photometric value and not for its
    // channel count.
    cmyk.photometric = PHOTOMETRIC_SEPARATED;

    std::vector<Case> cases = {
        {"16 bit", "", deep, thePlain,
         "Only 8 bit TIFF files are supported ('" + myIn + "' is 16 bit)\n", ""},
        {"4 channels", "", rgba, thePlain,
         "File '" + myIn + "' is not a 3 channel TIFF file.\n", ""},
        {"1 channel grey", "", gray, thePlain,
         "File '" + myIn + "' is not a 3 channel TIFF file.\n", ""},
        {"tiled palette", "", palette, TiffForm{"tiles", true},
         "Palette images are unsupported in tiled TIFF files (in filename '" + myIn + "')\n", ""},
        {"tiled bottom-left", "", patternImage(2, 2),
         TiffForm{"tiles", true, false, ORIENTATION_BOTLEFT},
         "ORIENTATION_BOTLEFT tag is unsupported in tiled TIFF files (in filename '" + myIn + "')\n",
         ""},
        {"bottom-right", "", patternImage(2, 2),
         TiffForm{"strips", false, false, ORIENTATION_BOTRIGHT},
         "Unsupported TIFF Orientation value '3' in filename '" + myIn + "'\n", ""},
        {"separated", "", cmyk, thePlain,
         "Found PHOTOMETRIC_SEPARATED, but that is a 4 channel format thing\n", ""},
        {"truncated strip", truncatedTiff(4, 4, false), {}, thePlain, "",
         "Unable to read the image data of '" + myIn + "'\n"},
        {"truncated tile", truncatedTiff(4, 4, true), {}, thePlain, "",
         "Unable to read the image data of '" + myIn + "'\n"},
        {"not a TIFF", "just some text\n", {}, thePlain, "",
         "Unable to alloc memory for the TIFF reader\n"},
    };
    for (const Case &c : cases)
    {
        fs::remove(myIn);
        if (!c.input.empty())
            writeFile(myIn, c.input);
        else
            ASSERT_TRUE(writeTiff(myIn, c.image, c.form)) << c.label;
        // Written anew for each case, so nothing an earlier case did can affect the comparison at
        // the end.
        writeFile(myOut, earlier);

        RunResult r = runIcon2c({myIn, "icon.tiff", myOut});
        EXPECT_EQ(r.status, theFailure) << c.label;
        if (!c.message.empty())
            EXPECT_EQ(r.out, c.message) << c.label;
        else
            EXPECT_NE(r.out.find(c.fragment), std::string::npos) << c.label << ": " << r.out;
        // The output is already open for appending when the image is examined, so this shows that
        // not even the filename line is written before the image has been read.
        EXPECT_EQ(readFile(myOut), earlier) << c.label;
    }
}

TEST_F(Icon2cTest, MissingInputOrUnwritableOutput)
{
    const std::string missing = myDir + "/missing.tif";
    RunResult r = runIcon2c({missing, "icon.tiff", myOut});
    EXPECT_EQ(r.status, theFailure);
    EXPECT_EQ(r.out, "File '" + missing + "' does not appear to exist\n\n");
    EXPECT_FALSE(fs::exists(myOut));  // checked before the output is opened

    // The input is valid here, so the output path is the one thing left to fail. Its missing
    // directories are not created.
    ASSERT_TRUE(writeTiff(myIn, rgbImage(1, 1, {1, 2, 3}), thePlain));
    const std::string badOut = myDir + "/no/such/dir/out.c";
    r = runIcon2c({myIn, "icon.tiff", badOut});
    EXPECT_EQ(r.status, theFailure);
    EXPECT_EQ(r.out, "Unable to open '" + badOut + "' for append write\n\n");
}

// The output file is opened, and so made, before the image is looked at.
TEST_F(Icon2cTest, FailedImageStillCreatesTheOutputFile)
{
    writeFile(myIn, "not a tiff");
    RunResult r = runIcon2c({myIn, "icon.tiff", myOut});
    EXPECT_EQ(r.status, theFailure);
    // readFile alone could not tell an empty file from a missing one.
    ASSERT_TRUE(fs::exists(myOut));
    EXPECT_EQ(readFile(myOut), "");
}

} // namespace
