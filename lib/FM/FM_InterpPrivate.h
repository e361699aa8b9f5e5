#ifndef FM_InterpPrivate_h
#define FM_InterpPrivate_h

// The names, image descriptions and writers the interpolation's source
// files share.

#include "FM_Interp.h"

#include "FC_Curve.h"
#include "FM_Frames.h"
#include "FM_OutputFrame.h"
#include "FM_VectorFile.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_Combine.h"
#include "IM_GammaFilter.h"
#include "IM_Img.h"
#include "IM_LinToLogFilter.h"
#include "IM_LogToLinFilter.h"
#include "IM_Read.h"
#include "IM_Write.h"
#include "OS_Printf.h"
#include "PI_DefaultContext.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_Metadata.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"
#include "UT_ThreadPool.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace
{
inline const char *
text(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

inline bool
empty(const UT_CharString &s)
{
    return !s.buffer() || !s.buffer()[0];
}

} // namespace

namespace
{
const char *const theInterpLabel = "Flowmotic Interp Img";

inline void
errorText(const std::string &message)
{
    IM_Op::error(IM_Op::ERR_TEXT, message.c_str());
}

// The window line that holds row r counted from the top.
inline int
lineOf(const IM_Img &image, int r)
{
    const IM_Region &w = static_cast<const IM_ImgDesc &>(image).getWindow();
    return w.getY() + w.getHeight() - 1 - r;
}

inline const IM_ImgDesc &
descOf(const IM_Img &image)
{
    return static_cast<const IM_ImgDesc &>(image);
}

// The descriptor of a frame of the given size: 16-bit log, 10 bits used.
inline IM_ImgDesc
logDesc(int width, int height, int channels)
{
    IM_ImgDesc d(IM_Region(width, height, 0, 0), IM_BitDepth::UINT16, channels);
    d.setBitsPerChannel(10);
    d.setDataKind(IM_ImgDesc::LOG);
    return d;
}

inline IM_Write *
openWriter(FM_Interp &interp, const char *name, const char *formatName, const IM_ImgDesc &desc)
{
    IM_Write *writer = new IM_Write;
    writer->setImgDesc(desc);
    // No node answers the format's parameters: they take their defaults.
    PI_PluginMgr *plugins = PI_PluginMgr::get();
    if (PI_PluginImageReader *plugin = plugins ? plugins->findImageReader(formatName) : nullptr)
        writer->setPluginContext(new PI_DefaultContext(plugin->getOutputDeclarations()));
    if (!writer->setFileName(name, formatName, text(interp.getOutputFileMgr())) ||
        !writer->prepare())
    {
        if (!interp.isQuiet())
            OSprintf("Can't open output file '%s'\n", name);
        writer->finish(false);
        IM_Op::decRef(writer);
        return nullptr;
    }
    return writer;
}

inline bool
formatExists(FM_Interp &interp)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr || !mgr->findImageReader(text(interp.getOutputFormat())))
    {
        IM_Op::error(IM_Op::ERR_TEXT, "Invalid file format specified");
        return false;
    }
    return true;
}

// The descriptor output frames are written with: the first source
// frame's, cut to three channels, else 16-bit log at the frame size.
inline IM_ImgDesc
sourceDesc(IM_Read *const *readers, int width, int height, int channels)
{
    IM_ImgDesc d = logDesc(width, height, channels);
    if (readers && readers[0])
    {
        d = readers[0]->getImgDesc();
        if (d.getChannels() > 3)
            d.setChannels(3);
    }
    return d;
}

inline bool
writeImage(IM_Write *writer, std::unique_ptr<IM_Img> &image)
{
    if (!convertForOutput(image, writer->getImgDesc()) || !writer->writeImage(*image))
    {
        IM_Op::error(IM_Op::ERR_TEXT, "Error writing output image");
        return false;
    }
    return true;
}

} // namespace

#endif
