#ifndef IM_FontStream_h
#define IM_FontStream_h

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

// A FreeType stream that reads a font file through the file layer. The face
// path is a file manager's name, "|" and the file; the file is opened with
// that manager's metadata and device, so fonts come from wherever files do.
//
// Hand the stream to FT_Open_Face with openArgs. FreeType closes it with
// the face, or at once when the face fails to open; a stream FreeType never
// took is closed here. The object must outlive the face.
class IM_FontStream
{
public:
    IM_FontStream();
    ~IM_FontStream();

    IM_FontStream(const IM_FontStream &) = delete;
    IM_FontStream &operator=(const IM_FontStream &) = delete;

    // Opens the file of the face path, closing any earlier one. Null on
    // success, else why it failed: "File Manager Missing for font file"
    // without "|", "Unable to get metadata for font file" for an unknown
    // manager or one that gives no metadata, "Unable to open font file".
    const char *open(const std::string &facePath);
    // The arguments that open a face from the stream.
    FT_Open_Args openArgs();
    // Closes the file unless FreeType already did.
    void close();

private:
    static unsigned long read(FT_Stream stream, unsigned long offset, unsigned char *buffer,
                              unsigned long count);
    static void closeStream(FT_Stream stream);

    std::unique_ptr<FT_StreamRec> myStream;
};

#endif
