#pragma once

#include <sqlite3.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has them; the compiler ships no header for them.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* p);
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

// The heap each call of `vez` keeps, in bytes, in the median of `rondas`
// rounds of `veces` calls, each round measured on its own: something kept at
// every call shows in every round, while what fills once or settles
// meanwhile (a cache, a timer, a late deletion) moves one round only.
inline double HeapPorVezEnLaRondaMediana(int rondas, int veces, const std::function<void()>& vez) {
    std::vector<double> porVez;
    for (int r = 0; r < rondas; ++r) {
        const std::size_t antes = HeapEnUso();
        for (int i = 0; i < veces; ++i) vez();
        porVez.push_back((double(HeapEnUso()) - double(antes)) / veces);
    }
    std::sort(porVez.begin(), porVez.end());
    return porVez[porVez.size() / 2];
}

// SQLite's blocks as the heap counts them. The engine's own count
// (sqlite3_memory_used) is of the bytes it asked for: it leaves out what the
// C library adds to every block (its header, its rounding, and the size the
// engine keeps ahead of each block), some 8 to 24 bytes a block. The engine's
// blocks grow in number with its page caches, one a page, so the heap less
// the engine's count grows with them by that much (some 0.3 KB a save while
// the company's cache fills). Once CuentaHeapDeSqlite::instala() has run,
// before the first connection opens, the engine allocates through the
// functions below, which count each of its blocks at the size the heap's
// own figure gives it.
namespace CuentaHeapDeSqlite {
inline std::atomic<long long> bytes{0};
inline bool instalada = false;

inline long long tamano(void* p) {
#if defined(__SANITIZE_ADDRESS__)
    return p ? (long long)(__sanitizer_get_allocated_size(p)) : 0;  // the bytes asked for, as it counts them
#else
    return p ? (long long)(malloc_usable_size(p) + sizeof(std::size_t)) : 0;  // the block with its header
#endif
}
inline void* pide(int n) {
    void* p = std::malloc(std::size_t(n));
    bytes += tamano(p);
    return p;
}
inline void suelta(void* p) {
    bytes -= tamano(p);
    std::free(p);
}
inline void* cambia(void* p, int n) {
    const long long antes = tamano(p);
    void* q = std::realloc(p, std::size_t(n));
    if (q) bytes += tamano(q) - antes;
    return q;
}
inline int tamanoUtil(void* p) {
#if defined(__SANITIZE_ADDRESS__)
    return int(__sanitizer_get_allocated_size(p));
#else
    return int(malloc_usable_size(p));
#endif
}
inline int redondea(int n) { return (n + 7) & ~7; }
inline int inicia(void*) { return SQLITE_OK; }
inline void termina(void*) {}

// True when SQLite takes the counting functions: it must not have started.
inline bool instala() {
    static const sqlite3_mem_methods metodos = {pide, suelta, cambia, tamanoUtil, redondea, inicia, termina, nullptr};
    if (!instalada) instalada = sqlite3_config(SQLITE_CONFIG_MALLOC, &metodos) == SQLITE_OK;
    return instalada;
}
}  // namespace CuentaHeapDeSqlite

// What SQLite holds on the heap: exactly, once the count is installed; the
// engine's own count otherwise.
inline std::size_t HeapDeSqlite() {
    return CuentaHeapDeSqlite::instalada ? std::size_t(CuentaHeapDeSqlite::bytes.load())
                                         : std::size_t(sqlite3_memory_used());
}

// The heap without what SQLite holds: its page caches grow with the database
// files up to their own configured size, which says nothing about what the
// program keeps.
inline std::size_t HeapFueraDeSqlite() { return HeapEnUso() - HeapDeSqlite(); }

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
