/*
 * Allocates pixel memory that matches an X visual and works out where each colour byte lies in it.
 * The screen constructor first tries createShared and, if that leaves no X image, falls back to
 * heap memory; it then reads the byte offsets from the image's masks. A constructor cannot return
 * failure, so null myData is the sign of it, and the create functions turn that into a null
 * result. The destructor releases the memory according to myShared.
 */
#include "RE_DisplayImg.h"

#include "OS_Printf.h"
#include "RE_Server.h"
#include "RE_XLib.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
bool
attachSegment(Display *display, XShmSegmentInfo *info)
{
    return XShmAttach(display, info);
}

// Null selects the real attach through attachSegment.
RE_BaseDisplayImg::AttachHook theAttach = nullptr;
// Set by the temporary error handler when the server refuses the attach.
bool theAttachFailed = false;

// Xlib's default error handler ends the process, so a refused attach is only recorded here and
// createShared reads the flag afterwards.
int
attachErrorHandler(Display *, XErrorEvent *)
{
    theAttachFailed = true;
    return 0;
}

// Byte index, counted from the most significant end, of an 8-bit mask on a
// byte boundary; -1 for any other mask.
int
maskByte(unsigned long mask)
{
    switch (mask)
    {
    case 0x000000FFUL: return 3;
    case 0x0000FF00UL: return 2;
    case 0x00FF0000UL: return 1;
    case 0xFF000000UL: return 0;
    default: return -1;
    }
}

// width x height x 4 when it fits a size_t and is not 0.
bool
imageBytes(int width, int height, size_t &bytes)
{
    if (width <= 0 || height <= 0)
        return false;
    size_t w = size_t(width), h = size_t(height);
    // Dividing instead of multiplying keeps the test itself from overflowing; h is known to be
    // above zero here.
    if (w > SIZE_MAX / 4 / h)
        return false;
    bytes = w * h * 4;
    return true;
}
} // namespace

void
RE_BaseDisplayImg::setAttachHook(AttachHook hook)
{
    theAttach = hook;
}

bool
RE_BaseDisplayImg::computeOffsets(unsigned long red, unsigned long green, unsigned long blue,
                                  int byteOrder, int offsets[4])
{
    bool ok = true;
    const unsigned long masks[3] = { red, green, blue };
    static const char *const names[3] = { "red", "green", "blue" };
    // The loop goes on after a bad mask so that each one is reported. Example: masks FF0000, FF00
    // and FF give 1, 2, 3, and together they leave byte 0 as the spare; with LSBFirst the four
    // offsets become 2, 1, 0, 3, which is blue, green, red, spare in memory.
    for (int i = 0; i < 3; ++i)
    {
        int byte = maskByte(masks[i]);
        if (byte < 0)
        {
            OSprintf("Unable to determine appropriate %s mask (%lx)!\n", names[i], masks[i]);
            ok = false;
        }
        else
            offsets[i] = byte;
    }
    unsigned long all = red | green | blue;
    switch (all)
    {
    case 0xFFFFFF00UL: offsets[3] = 3; break;
    case 0xFFFF00FFUL: offsets[3] = 2; break;
    case 0xFF00FFFFUL: offsets[3] = 1; break;
    case 0x00FFFFFFUL: offsets[3] = 0; break;
    default:
        OSprintf("Unable to determine appropriate alpha mask (%lx)!\n", all);
        ok = false;
    }
    // The offsets so far count from the most significant byte, which comes last in memory in this
    // byte order.
    if (byteOrder == LSBFirst)
        for (int i = 0; i < 4; ++i)
            offsets[i] = 3 - offsets[i];
    return ok;
}

// Defined here, so the header needs only a forward declaration and no X shared memory type.
struct RE_BaseDisplayImg::Segment
{
    XShmSegmentInfo info;
};

int
RE_BaseDisplayImg::getShmId() const
{
    return myShared && mySegment ? mySegment->info.shmid : -1;
}

RE_BaseDisplayImg *
RE_BaseDisplayImg::create(int width, int height, int screen)
{
    RE_BaseDisplayImg *image = new RE_DisplayImg(width, height, screen);
    if (!image->myData)
    {
        delete image;
        return nullptr;
    }
    return image;
}

RE_BaseDisplayImg *
RE_BaseDisplayImg::createUnshared(int width, int height, int screen)
{
    RE_BaseDisplayImg *image = new RE_BaseDisplayImg(width, height, screen, false);
    if (!image->myData)
    {
        delete image;
        return nullptr;
    }
    return image;
}

RE_BaseDisplayImg *
RE_BaseDisplayImg::create(int width, int height, const RE_BaseDisplayImg *like)
{
    return like ? create(width, height, like->getScreen()) : nullptr;
}

RE_BaseDisplayImg::RE_BaseDisplayImg(int width, int height, int screen, bool shared)
    : myWidth(width), myHeight(height), myScreen(screen)
{
    RE_Server *server = RE_Server::get();
    Display *display = server ? server->getDisplay() : nullptr;
    if (!display)
        return;
    // Only numbers that are too high are changed; -1 goes on to getVisualInfo as it is.
    if (myScreen >= server->getNumXScreens())
        myScreen = server->getNumXScreens() - 1;
    XVisualInfo *info = RE_xlib(server->getVisualInfo(myScreen));
    size_t bytes = 0;
    if (!info || !imageBytes(width, height, bytes))
        return;
    myBytesPerPixel = 4;

    // A failed attempt leaves myImage and myData null, which sends control into the heap branch
    // below.
    if (shared && server->hasSharedMemory())
        createShared(display, myScreen);

    if (!myImage)
    {
        // Passing 0 as the last argument lets Xlib work out the row length from the width and the
        // 32-bit padding; the allocation below uses that length.
        myImage = XCreateImage(display, info->visual, unsigned(info->depth), ZPixmap, 0,
                               nullptr, unsigned(width), unsigned(height), 32, 0);
        if (!myImage)
            return;
        size_t line = size_t(myImage->bytes_per_line);
        void *data = line && line <= SIZE_MAX / size_t(height) ? std::malloc(line * size_t(height))
                                                                : nullptr;
        if (!data)
        {
            XDestroyImage(myImage);
            myImage = nullptr;
            return;
        }
        // Touched once here, on one thread: the first blit would otherwise
        // fault every page in from all the display pool's workers at once,
        // which can stall the first frame for seconds, and the pad bytes the
        // converters leave alone would reach the server uninitialised.
        std::memset(data, 0, line * size_t(height));
        myData = static_cast<unsigned char *>(data);
        myImage->data = static_cast<char *>(data);
        myShared = false;
    }
    computeOffsets(myImage->red_mask, myImage->green_mask, myImage->blue_mask,
                   myImage->byte_order, myOffsets);
}

void
RE_BaseDisplayImg::createShared(Display *display, int xscreen)
{
    XVisualInfo *info = RE_xlib(RE_Server::get()->getVisualInfo(xscreen));
    // On the heap because the X image keeps a pointer to the record beyond this call.
    mySegment = new Segment;
    XShmSegmentInfo &segment = mySegment->info;
    segment.shmseg = 0;
    segment.shmid = -1;
    segment.shmaddr = nullptr;
    segment.readOnly = False;
    myImage = XShmCreateImage(display, info->visual, unsigned(info->depth), ZPixmap, nullptr,
                              &segment, unsigned(myWidth), unsigned(myHeight));
    if (!myImage)
    {
        delete mySegment;
        mySegment = nullptr;
        return;
    }
    size_t bytes = size_t(myWidth) * size_t(myHeight) * 4;
    // Only this process and the server (which attaches as the same user on
    // a local display) need the segment.
    int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
    {
        XDestroyImage(myImage);
        myImage = nullptr;
        delete mySegment;
        mySegment = nullptr;
        return;
    }
    void *address = shmat(id, nullptr, 0);
    // shmat reports failure with the address -1, not with null.
    if (address == reinterpret_cast<void *>(-1))
    {
        XDestroyImage(myImage);
        myImage = nullptr;
        shmctl(id, IPC_RMID, nullptr);
        delete mySegment;
        mySegment = nullptr;
        return;
    }
    segment.shmid = id;
    segment.shmaddr = static_cast<char *>(address);
    myImage->data = static_cast<char *>(address);
    myData = static_cast<unsigned char *>(address);

    // The flag must be cleared before the handler is installed, or an earlier failure would count
    // against this attach.
    theAttachFailed = false;
    XErrorHandler previous = XSetErrorHandler(attachErrorHandler);
    if (!(theAttach ? theAttach(display, id) : attachSegment(display, &segment)))
        theAttachFailed = true;
    // The attach is only a queued request. Waiting for the server here makes its error arrive
    // while the temporary handler is still in place; without the wait it would reach the previous
    // handler later, and the refusal would go unnoticed.
    XSync(display, False);
    XSetErrorHandler(previous);

    if (theAttachFailed)
    {
        shmdt(address);
        myData = nullptr;
        myImage->data = nullptr;
        XDestroyImage(myImage);
        myImage = nullptr;
        delete mySegment;
        mySegment = nullptr;
        // The constructor asks hasSharedMemory before each attempt, so the refusal is recorded
        // there for later images.
        RE_Server::get()->setSharedMemory(false);
    }
    else
        myShared = true;
    // Marked for removal now: it goes when both sides have detached.
    shmctl(id, IPC_RMID, nullptr);
}

RE_BaseDisplayImg::RE_BaseDisplayImg(int width, int height, int bytesPerPixel, const int offsets[4])
    : myWidth(width), myHeight(height), myScreen(-1)
{
    // Stored before the size checks, so the offsets are set even when no memory is allocated.
    for (int i = 0; i < 4; ++i)
        myOffsets[i] = offsets[i];
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return;
    size_t w = size_t(width), h = size_t(height), b = size_t(bytesPerPixel);
    if (w > SIZE_MAX / h || w * h > SIZE_MAX / b)
        return;
    myData = static_cast<unsigned char *>(std::calloc(w * h, b));
    // Without memory the pixel size stays 0, so getDataSize gives 0 too.
    if (myData)
        myBytesPerPixel = bytesPerPixel;
}

RE_BaseDisplayImg::~RE_BaseDisplayImg()
{
    RE_Server *server = RE_Server::get();
    Display *display = server ? server->getDisplay() : nullptr;
    // Shared memory was not made by malloc, so it is detached here and myData is cleared, which
    // turns the free at the end into a no-op.
    if (myData && myShared)
    {
        // Sent now: the server keeps the segment (which is already marked
        // for removal) until the detach reaches it.
        if (display)
        {
            XShmDetach(display, &mySegment->info);
            XFlush(display);
        }
        shmdt(mySegment->info.shmaddr);
        shmctl(mySegment->info.shmid, IPC_RMID, nullptr);
        myData = nullptr;
    }
    if (myImage)
    {
        // XDestroyImage also frees the data of an ordinary image. Clearing the pointer first
        // leaves heap pixels to the single free below.
        myImage->data = nullptr;
        XDestroyImage(myImage);
        myImage = nullptr;
    }
    // Deleted after the X image, which may still refer to the record until it is destroyed.
    delete mySegment;
    mySegment = nullptr;
    std::free(myData);
    myData = nullptr;
}
