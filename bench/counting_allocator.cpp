// The benchmark programs' own allocator entry points: each allocation is counted, then glibc
// does the work. Linked only into the benchmark programs.
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "bench_support.h"

// ---- Counting allocator ----
// The benchmark programs define the C allocator's entry points themselves and pass every call on
// to glibc's own, counting each allocation; operator new, SDL and the game all come through here.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {
uint64_t allocations = 0;  // one thread allocates during a measurement; a plain counter is enough
}  // namespace

uint64_t bench::allocation_count() { return allocations; }

extern "C" {
void* malloc(size_t size) {
    ++allocations;
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    ++allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
    ++allocations;
    return __libc_realloc(block, size);
}
void free(void* block) { __libc_free(block); }
void* memalign(size_t alignment, size_t size) {
    ++allocations;
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    ++allocations;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, size_t alignment, size_t size) {
    ++allocations;
    void* block = __libc_memalign(alignment, size);
    if (!block) return ENOMEM;
    *result = block;
    return 0;
}
}
