#pragma once

// Heap allocations of a benchmark program, counted twice over: through the replaced global operator new (the
// standard library and our own objects) and, where the C library allows it, through malloc itself, which Qt's
// strings and containers call directly.
//
// Include it in exactly one source file of a program: it defines the replacements.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

namespace tobrin::bench {

inline std::atomic<std::uint64_t> g_newCalls { 0 };
inline std::atomic<std::uint64_t> g_mallocCalls { 0 };

} // namespace tobrin::bench

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *p, std::size_t size);
void __libc_free(void *p);

void *malloc(std::size_t size)
{
    tobrin::bench::g_mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size)
{
    tobrin::bench::g_mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void *realloc(void *p, std::size_t size)
{
    tobrin::bench::g_mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void free(void *p) { __libc_free(p); }
}

namespace tobrin::bench {
inline constexpr bool kCountsMalloc = true;
inline void *rawMalloc(std::size_t size) { return __libc_malloc(size); }
inline void rawFree(void *p) { __libc_free(p); }
} // namespace tobrin::bench
#else
namespace tobrin::bench {
inline constexpr bool kCountsMalloc = false;
inline void *rawMalloc(std::size_t size) { return std::malloc(size); }
inline void rawFree(void *p) { std::free(p); }
} // namespace tobrin::bench
#endif

namespace tobrin::bench {

inline void *countedNew(std::size_t size)
{
    g_newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void *p = rawMalloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The allocations made since it was taken, per iteration of a benchmark.
struct AllocationCount {
    struct PerIteration {
        double news = 0.0;
        double mallocs = 0.0; // zero where malloc is not counted
    };

    std::uint64_t news = g_newCalls.load(std::memory_order_relaxed);
    std::uint64_t mallocs = g_mallocCalls.load(std::memory_order_relaxed);

    // Sets the counters "new/<unit>" and, where malloc is counted, "malloc/<unit>"; answers the figures.
    PerIteration report(benchmark::State &state, const char *unit) const
    {
        const auto per
            = [&](std::uint64_t calls) { return static_cast<double>(calls) / static_cast<double>(state.iterations()); };
        const PerIteration figures { per(g_newCalls.load(std::memory_order_relaxed) - news),
            kCountsMalloc ? per(g_mallocCalls.load(std::memory_order_relaxed) - mallocs) : 0.0 };
        state.counters[std::string("new/") + unit] = figures.news;
        if (kCountsMalloc)
            state.counters[std::string("malloc/") + unit] = figures.mallocs;
        return figures;
    }
};

} // namespace tobrin::bench

void *operator new(std::size_t size) { return tobrin::bench::countedNew(size); }
void *operator new[](std::size_t size) { return tobrin::bench::countedNew(size); }
void operator delete(void *p) noexcept { tobrin::bench::rawFree(p); }
void operator delete[](void *p) noexcept { tobrin::bench::rawFree(p); }
void operator delete(void *p, std::size_t) noexcept { tobrin::bench::rawFree(p); }
void operator delete[](void *p, std::size_t) noexcept { tobrin::bench::rawFree(p); }
