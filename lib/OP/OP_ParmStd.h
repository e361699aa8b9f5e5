#ifndef OP_ParmStd_h
#define OP_ParmStd_h

class UT_FrameRange;

// Where the node layer asks the image-node layer for a frame range
// registered under a name. One instance exists; the image-node layer makes
// it and installs it when it starts.
class OP_ParmStd
{
public:
    OP_ParmStd() = default;
    virtual ~OP_ParmStd();

    OP_ParmStd(const OP_ParmStd &) = delete;
    OP_ParmStd &operator=(const OP_ParmStd &) = delete;

    // The range stored under the name, or null.
    virtual const UT_FrameRange *getFrameRange(const char *name) const = 0;

    // The installed instance, or null.
    static OP_ParmStd *get();
    // Installs an instance (null removes it); the caller keeps ownership.
    static void install(OP_ParmStd *instance);
};

#endif
