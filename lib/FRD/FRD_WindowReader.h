#ifndef FRD_WindowReader_h
#define FRD_WindowReader_h

#include "FRD_KeptEntries.h"
#include "FRD_Reader.h"

#include <cstddef>

class FRD_Value;
class FRD_Version;

// Receives the window sections of a text file: views, docked views, tool
// bars and tool areas, and the state lines of views. Declarations nest:
// endView and endBar close the innermost one. Texts and values are valid
// only during the call.
class FRD_WindowReader : public FRD_Reader
{
public:
    ~FRD_WindowReader() override;

    // name = type ( a , b , c , d [, e] ): the numbers as written, e 0 when
    // only four are given; empty parentheses give -1, -1, -1, -1, 0.
    virtual void createView(const char *name, const char *type, int a, int b,
                            int c, int d, int e) = 0;
    // name = type ( side of view , fraction )
    virtual void createDockedView(const char *name, const char *type,
                                  const char *side, const char *view,
                                  float fraction) = 0;
    // name = type, without parentheses.
    virtual void createPlainView(const char *name, const char *type) = 0;
    virtual void endView() = 0;
    virtual void endBar() = 0;
    // name = type ( side , n )
    virtual void createToolBar(const char *name, const char *type,
                               const char *side, int n) = 0;
    // name = type ( side , a , b [, shutter] )
    virtual void createToolArea(const char *name, const char *type,
                                const char *side, int a, int b,
                                bool shutter) = 0;
    // name.sub : words ;
    virtual void setState(const char *name, const FRD_Value &words) = 0;
    // Every version statement; false refuses the file and stops the read.
    virtual bool checkVersion(const FRD_Version &version) = 0;

    // The text of the declaration about to end, just before endView or
    // endBar, as offsets into what the scanner
    // has read; a statement the grammar could not read, likewise; and text
    // an error skipped that cannot be handed over whole, by its line. So a
    // reader keeps the text of what it could not take; the base takes no
    // note.
    virtual void endStatementText(size_t begin, size_t end);
    virtual void keepStatementText(size_t begin, size_t end);
    virtual void lostText(int line);
    // What the reader kept of the text it could not take.
    const FRD_KeptEntries &getKept() const { return myKept; }

protected:
    FRD_KeptEntries myKept;
};

#endif
