#ifndef UT_FileHeader_h
#define UT_FileHeader_h

class UT_CharString;

// Replaces out with the header every writer of the sectioned text format
// puts at the top of a file: two comment lines (the title with the
// program's version, then when and by whom the file was saved) and the
// version statement of version 2.2 of 1 May 2002.
void UTmakeFileHeader(const char *title, UT_CharString &out);

#endif
