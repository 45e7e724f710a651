#pragma once

#include <sqlite3.h>

#include <QFile>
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

// What the process keeps, in bytes: its anonymous memory as the system
// counts it (RssAnon). Under AddressSanitizer that memory fills by itself
// (freed blocks held back in quarantine, their shadow, the traces of every
// allocation) whatever the program keeps, so there it is the bytes the
// sanitizer's allocator counts in use.
inline double MemoriaRetenida() {
#if defined(__SANITIZE_ADDRESS__)
    return double(HeapEnUso());
#else
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("RssAnon:")) return linea.mid(8).trimmed().split(' ').value(0).toDouble() * 1024;
    return 0;
#endif
}
