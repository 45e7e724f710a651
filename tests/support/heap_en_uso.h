#pragma once

#include <sqlite3.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has it; the compiler ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// The bytes the program holds on the heap right now: the sanitizer's own
// count under AddressSanitizer (freed blocks waiting in its quarantine are
// not counted), the allocator's statistics otherwise.
inline std::size_t HeapEnUso() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The same without what SQLite holds: its page caches grow with the database
// files up to their own configured size, which says nothing about what the
// program keeps.
inline std::size_t HeapFueraDeSqlite() { return HeapEnUso() - std::size_t(sqlite3_memory_used()); }
