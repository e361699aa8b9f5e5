#ifndef OS_BigAlloc_h
#define OS_BigAlloc_h

#include <cstddef>
#include <cstdint>

// Large blocks of zeroed memory mapped straight from the system (image
// pixel memory). Each block starts with a header of OS_BIG_ALLOC_HEADER
// bytes whose first 8 bytes hold the size of the whole mapping; the caller
// gets the address just after it, so the caller's bytes keep the 64-byte
// alignment that vector loads want.
constexpr size_t OS_BIG_ALLOC_HEADER = 64;

// Called before every large allocation with the number of bytes about to
// be mapped, so that its owner can make room first. Must be safe to call
// from any thread.
typedef void (*OS_BigAllocHook)(uint64_t bytes);

// The usable address of a new zeroed block of size bytes, or null.
void *OS_BigAlloc(uint64_t size);
// Unmaps a block made by OS_BigAlloc; null does nothing.
void OS_BigFree(void *address);
// Sets the one hook (null removes it).
void OSsetBigAllocHook(OS_BigAllocHook hook);

#endif
