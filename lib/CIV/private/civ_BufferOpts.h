#ifndef civ_BufferOpts_h
#define civ_BufferOpts_h

#include "SI_DynMenuList.h"

// The menu of a buffer drop: its one item "Clear Buffer".
class civ_BufferOpts : public SI_DynMenuList
{
public:
    civ_BufferOpts();
    ~civ_BufferOpts() override;
    int getNumItems() override { return 1; }
    const char *getItemLabel(int) override { return "Clear Buffer"; }
};

#endif
