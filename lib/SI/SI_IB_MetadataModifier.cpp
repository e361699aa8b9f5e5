/*
 * Reads one image of the chosen file to enrich its metadata, and keeps the opened source until it
 * is taken over, replaced or destroyed.
 */
#include "SI_IB_MetadataModifier.h"

#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IS_ImgSourceDisk.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

SI_IB_MetadataModifier::SI_IB_MetadataModifier() : myFormatName("") {}

SI_IB_MetadataModifier::~SI_IB_MetadataModifier()
{
    delete mySource;
}

IS_ImgSource *
SI_IB_MetadataModifier::takeSource()
{
    IS_ImgSource *source = mySource;
    mySource = nullptr;
    return source;
}

void
SI_IB_MetadataModifier::modifyMetadata(const char *fullPath, PI_Metadata *metadata,
                                       PI_FileMgr *fileManager)
{
    // Done before the argument check, so a refused call does not leave the previous file's source
    // behind.
    delete mySource;
    mySource = nullptr;
    if (!fullPath || !metadata || !fileManager)
        return;
    int frame = 1;
    int start = 0;
    // A sequence starting at 1001 is probed at frame 1001; without a stored start, frame 1 is
    // used.
    if (fpiGetImageRangeStart(metadata, &start))
        frame = start;
    UT_ErrorList errors;
    UT_ErrorMgr *errorMgr = UT_ErrorMgr::get();
    if (errorMgr)
        errorMgr->pushErrorList(&errors);
    const char *manager = fileManager->getName() ? fileManager->getName() : "filemanager";
    auto *source = new IS_ImgSourceDisk(manager, fullPath, metadata);
    IM_ImgDesc desc;
    if (source->getImageDesc(desc, IM_Context(UT_Frame(float(frame)))))
    {
        metadata->setImageFormat(source->getFormatName());
        if (PI_Metadata *own = source->getReaderMetadata())
            fpiMergeMetadata(metadata, own);
    }
    // Kept even when the description could not be read.
    mySource = source;
    if (errorMgr)
        errorMgr->popErrorList();
}
