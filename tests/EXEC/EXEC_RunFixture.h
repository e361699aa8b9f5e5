#ifndef EXEC_RunFixture_h
#define EXEC_RunFixture_h

// Brings up, around the message system of EXEC_Fixture, a worker pool of a
// fixed size and an image cache that sees a roomy machine, and owns the
// operations a test makes.

#include "EXEC_ProbeOps.h"
#include "EXEC_TestSupport.h"
#include "IM_Cache.h"
#include "IM_CacheList.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

// The memory files of a roomy machine (16 GB, nearly all free, no swap)
// and of a small process, for an image cache that is never short.
inline void
EXECwriteRoomyMachine(const std::string &meminfo, const std::string &statm)
{
    std::ofstream(meminfo) << "MemTotal: 16777216 kB\nMemFree: 16000000 kB\n"
                              "Buffers: 0 kB\nCached: 0 kB\nSwapTotal: 0 kB\n"
                              "SwapFree: 0 kB\n";
    std::ofstream(statm) << "1000 100 0 0 0 0 0\n";
}

class EXEC_RunFixture : public EXEC_Fixture
{
protected:
    void SetUp() override
    {
        EXEC_Fixture::SetUp();
        ASSERT_TRUE(IM_Op::start(2));
        char dir[] = "/tmp/vonk_exec_testXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        myDir = dir;
        myMeminfo = myDir + "/meminfo";
        myStatm = myDir + "/statm";
        EXECwriteRoomyMachine(myMeminfo, myStatm);
        ASSERT_TRUE(IM_Cache::start(myMeminfo.c_str(), myStatm.c_str()));
    }
    void TearDown() override
    {
        for (IM_Op *op : myOps)
            IM_Op::decRef(op);
        for (IM_CacheList *list : myLists)
            IM_Cache::releaseList(list);
        IM_Cache::stop();
        IM_Op::stop();
        EXEC_ProcessList::clearStop();
        IM_Op::clearAbort();
        std::remove(myMeminfo.c_str());
        std::remove(myStatm.c_str());
        rmdir(myDir.c_str());
        EXEC_Fixture::TearDown();
    }
    template <class T, class... Args> T *make(Args... args)
    {
        T *op = new T(args...);
        myOps.push_back(op);
        return op;
    }
    IM_CacheList *cacheList(const char *name)
    {
        IM_CacheList *list = new IM_CacheList(name);
        myLists.push_back(list);
        return list;
    }

    std::vector<IM_Op *> myOps;
    std::vector<IM_CacheList *> myLists;
    std::string myDir, myMeminfo, myStatm;
};

#endif
