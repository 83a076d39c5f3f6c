/*
 * Counts heap allocations, frees and lock or wait calls per thread by replacing the global
 * operator new and delete and, outside sanitizer builds, the malloc family and several pthread and
 * semaphore calls. Each replacement bumps a thread_local counter only while that thread's counting
 * flag is set. It then forwards to glibc's internal allocator or, for locks, to the next
 * definition found through dlsym. ScopedAllocationCounter sets the flag, snapshots the three
 * counters and reports the differences from those snapshots, restoring the flag when it is
 * destroyed.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// At 0 every malloc and lock replacement below is left out, and operator new and delete forward to
// std::malloc and std::free instead.
#define VELTRANE_COUNT_MALLOC_AND_LOCKS 0
#else
#define VELTRANE_COUNT_MALLOC_AND_LOCKS 1
#endif

#if VELTRANE_COUNT_MALLOC_AND_LOCKS
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#endif

namespace
{
// Per thread, so calls made on other threads never reach these counters; only
// ScopedAllocationCounter sets the flag.
thread_local bool counting = false;
// The counters are never reset; the getters subtract the snapshots taken at construction, and
// unsigned subtraction stays correct even if a counter wraps.
thread_local std::size_t allocations = 0;
thread_local std::size_t deallocations = 0;
thread_local std::size_t locks = 0;

inline void countAllocation() noexcept
{
    if (counting)
        ++allocations;
}

// A null pointer is not counted, so free (nullptr) and delete of a null pointer add no
// deallocation.
inline void countRelease (void* p) noexcept
{
    if (p != nullptr && counting)
        ++deallocations;
}
} // namespace

#if VELTRANE_COUNT_MALLOC_AND_LOCKS
//==============================================================================
// The malloc family, replaced in the test program and forwarded to glibc's own allocator.
extern "C"
{
    // glibc's internal entry points; calling them instead of malloc and free keeps the
    // replacements below from calling themselves.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        // Counted as one allocation whatever the arguments, including a null pointer, where
        // realloc acts as malloc.
        countAllocation();
        return __libc_realloc (p, size);
    }

    void* reallocarray (void* p, std::size_t count, std::size_t size)
    {
        // Overflow check: with size SIZE_MAX / 2 + 1, SIZE_MAX / size is 1, so count 2 fails with
        // ENOMEM. A size of 0 skips the check, which also avoids dividing by zero.
        if (size != 0 && count > SIZE_MAX / size)
        {
            errno = ENOMEM;
            return nullptr;
        }
        // Goes through the replaced realloc, so it is counted once there and not twice.
        return realloc (p, count * size);
    }

    void free (void* p)
    {
        countRelease (p);
        __libc_free (p);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    // Both route through memalign, so each call counts exactly one allocation.
    void* aligned_alloc (std::size_t alignment, std::size_t size) { return memalign (alignment, size); }
    void* valloc (std::size_t size) { return memalign (4096, size); }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        // The alignment must be a power of two no smaller than a pointer: 48 fails because 48 & 47
        // is 32, and 64 passes. On an error *result is left untouched.
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        void* p = memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;

        *result = p;
        return 0;
    }
}

//==============================================================================
// Lock and wait calls, counted and forwarded to the next definition (glibc's).
namespace
{
// RTLD_NEXT finds the definition that follows this one in lookup order. A missing symbol aborts
// rather than returning a null function, and a version selects that exact symbol version through
// dlvsym.
template <typename Function>
Function nextDefinition (const char* name, const char* version = nullptr)
{
    void* symbol = version != nullptr ? dlvsym (RTLD_NEXT, name, version) : dlsym (RTLD_NEXT, name);
    if (symbol == nullptr)
        std::abort();
    return reinterpret_cast<Function> (symbol);
}

inline void countLock() noexcept
{
    if (counting)
        ++locks;
}
} // namespace

// The next definition is looked up on first use without a guarded static, which could lock.
#define VELTRANE_FORWARD_COUNTED_LOCK(name, params, args, ...)                       \
    extern "C" int name params                                                       \
    {                                                                                \
        countLock();                                                                 \
        using Function = int (*) params;                                             \
        static std::atomic<Function> next { nullptr };                               \
        auto function = next.load (std::memory_order_relaxed);                       \
        if (function == nullptr)                                                     \
        {                                                                            \
            function = nextDefinition<Function> (#name __VA_OPT__ (, ) __VA_ARGS__); \
            next.store (function, std::memory_order_relaxed);                        \
        }                                                                            \
        return function args;                                                        \
    }

// Each line expands to an extern "C" definition that counts first and then calls the cached next
// definition. The pointer is a relaxed atomic, so concurrent first calls at worst each do the
// lookup.
VELTRANE_FORWARD_COUNTED_LOCK (pthread_mutex_lock, (pthread_mutex_t * m), (m))
VELTRANE_FORWARD_COUNTED_LOCK (pthread_mutex_trylock, (pthread_mutex_t * m), (m))
VELTRANE_FORWARD_COUNTED_LOCK (pthread_mutex_timedlock, (pthread_mutex_t * m, const timespec* t), (m, t))
VELTRANE_FORWARD_COUNTED_LOCK (pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
VELTRANE_FORWARD_COUNTED_LOCK (pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
VELTRANE_FORWARD_COUNTED_LOCK (pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m), "GLIBC_2.3.2")
VELTRANE_FORWARD_COUNTED_LOCK (pthread_cond_timedwait, (pthread_cond_t * c, pthread_mutex_t* m, const timespec* t), (c, m, t), "GLIBC_2.3.2")
VELTRANE_FORWARD_COUNTED_LOCK (pthread_cond_clockwait, (pthread_cond_t * c, pthread_mutex_t* m, clockid_t k, const timespec* t), (c, m, k, t))
VELTRANE_FORWARD_COUNTED_LOCK (sem_wait, (sem_t * s), (s))
VELTRANE_FORWARD_COUNTED_LOCK (sem_timedwait, (sem_t * s, const timespec* t), (s, t))

#undef VELTRANE_FORWARD_COUNTED_LOCK

namespace
{
void* allocate (std::size_t size)
{
    countAllocation();
    // Calls __libc_malloc directly so that operator new is not counted a second time through the
    // replaced malloc. A size of 0 becomes 1, so the result is still a distinct non-null pointer.
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    countAllocation();
    // Same as allocate but aligned; the alignment is the numeric value carried by
    // std::align_val_t.
    if (void* p = __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    countRelease (p);
    // Frees through __libc_free so that the replaced free does not count the release a second
    // time.
    __libc_free (p);
}
} // namespace

#else
namespace
{
void* allocate (std::size_t size)
{
    countAllocation();
    // Here malloc is not replaced, so std::malloc adds no second count.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    countAllocation();
    const auto align = static_cast<std::size_t> (alignment);
    // std::aligned_alloc needs a size that is a multiple of the alignment: size 100 with alignment
    // 64 gives (100 + 63) / 64 * 64 = 128, and size 0 gives 64.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded))
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    countRelease (p);
    std::free (p);
}
} // namespace
#endif

//==============================================================================
// Replacements of the global allocation functions; they count only on threads that asked for it.
void* operator new (std::size_t size) { return allocate (size); }
// Every array and aligned form shares allocate or allocateAligned, so each form counts exactly one
// allocation.
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
// Returns null instead of throwing std::bad_alloc; the attempt is still counted.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
// Sized and aligned deletes ignore the size and the alignment, since release frees by pointer
// alone.
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }

namespace test_support
{

// Snapshots are taken before the flag is set, and the previous flag is saved so that nested
// counters can restore it.
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : allocationsAtStart (allocations)
    , deallocationsAtStart (deallocations)
    , locksAtStart (locks)
    , wasCounting (counting)
{
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    // Restores the flag rather than clearing it, so an enclosing counter on the same thread keeps
    // counting.
    counting = wasCounting;
}

std::size_t ScopedAllocationCounter::getAllocationCount() const noexcept { return allocations - allocationsAtStart; }
std::size_t ScopedAllocationCounter::getDeallocationCount() const noexcept { return deallocations - deallocationsAtStart; }
std::size_t ScopedAllocationCounter::getLockCount() const noexcept { return locks - locksAtStart; }
// Fixed at compile time by the sanitizer check at the top.
bool ScopedAllocationCounter::countsMallocAndLocks() noexcept { return VELTRANE_COUNT_MALLOC_AND_LOCKS != 0; }

} // namespace test_support
