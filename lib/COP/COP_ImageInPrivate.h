#ifndef COP_ImageInPrivate_h
#define COP_ImageInPrivate_h

// The names the image input node's source files share: the first frame,
// the proxy level names, the owned file metadata and the level members of
// the file information.

#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

#include <memory>

namespace {

const UT_Frame theFrameOne(1.0f);
const char *const theLevels[] = {"full", "medium", "low"};

struct MetadataDeleter
{
    void operator()(PI_Metadata *m) const { fpiDeleteMetadata(m); }
};
typedef std::unique_ptr<PI_Metadata, MetadataDeleter> MetadataPtr;

inline UT_CharString
member(int level, const char *name)
{
    UT_CharString path(theLevels[level]);
    path.append(".");
    path.append(name);
    return path;
}

} // namespace

#endif
