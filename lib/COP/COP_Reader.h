#ifndef COP_Reader_h
#define COP_Reader_h

#include "COP_BaseReader.h"

// The node reader every client of project text makes: the base reader with
// the conversions of older versions of the text.
class COP_Reader : public COP_BaseReader
{
public:
    explicit COP_Reader(OP_Node *network) : COP_BaseReader(network) {}
    ~COP_Reader() override;
};

#endif
