#ifndef FM_Frames_h
#define FM_Frames_h

// The frames the motion analysis reads: every file goes through the image
// reading operation, the image-format plug-ins and a named file manager.

#include "IM_ImgDesc.h"

#include <cstdint>
#include <memory>
#include <vector>

class FM_Analysis;
class IM_Img;
class IM_Op;
class IM_Read;
struct FM_DerData;
struct FM_ImgData;

// A prepared reader of the file, with its description; null after
// "Unable to open file '%s'\n". The caller finishes and releases it.
IM_Read *openAnalysisImage(const char *path, const char *fileMgr, IM_ImgDesc &desc);

// The size and channel count of a frame, opened through the source file
// manager, and its whole description when asked.
bool probeImage(FM_Analysis &analysis, const char *path, int &width, int &height, int &bands,
                IM_ImgDesc *description = nullptr);

// True when the mask frame opens through the mask file manager and has one
// channel.
bool readAnalysisMask(FM_Analysis &analysis, const char *path);

// Makes ahead what reading frames of that description needs once per run,
// so that analyses that start at once find it made; through the pool's
// workers when called from outside them.
void prepareFrameReading(const IM_ImgDesc &desc);

// Reads the frame into the fg planes of the first nch channel records as
// 16-bit log samples (top row first) and labels every pixel layer 1.
bool readAnalysisSource(FM_Analysis &analysis, FM_DerData *const *records, FM_ImgData &frame,
                        const char *maskPath, int x, int y, int width, int height, int nch);

// Runs a one-input operation (taking it over) into a new image labelled
// "Flowmotic Source Image" of the descriptor it gives; further inputs
// follow the image. The new image replaces the old one only when the run
// succeeded. 1 when replaced, 0 when the operation gives no descriptor
// (the image is kept), -1 when the run failed.
int FMconvertImage(IM_Op *op, std::unique_ptr<IM_Img> &image,
                   const std::vector<IM_Img *> &extra = {});

// The largest sample kept in an fg plane.
const uint16_t FM_MAX_SAMPLE = 1023;

#endif
