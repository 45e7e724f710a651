/*
 * Puts a layer of its own between SQLite and the default file system layer, so that a chosen
 * number of write-ahead log syncs fail on demand. Building a DiscoQueFalla registers the layer as
 * the default; files opened from then on get the table of forwarding methods, which hand their
 * calls to the real layer. The setters only change the shared state in estado, which xSync and
 * xOpen consult on later calls. That state is one per process, not one per object.
 */
#include "support/disco_que_falla.h"

#include <sqlite3.h>

#include <cstring>

namespace {

struct Estado {
    sqlite3_vfs* real = nullptr;
    int sincronizacionesPorFallar = 0;
    int fallas = 0;
    // Only arms the refusal; negando turns true at the next sync made to fail, and from then on
    // main database files cannot be opened.
    bool niegaAperturas = false;
    bool negando = false;
};
Estado estado;

// A file of ours: the engine's handle, and the real layer's right after it.
struct Archivo {
    // Must stay the first member: SQLite passes a pointer to it, which is cast back to Archivo.
    sqlite3_file base;
    bool diario;  // a write-ahead log
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<Archivo*>(f)->real(); }

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); }
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
// Only log syncs use up the count. With 2 pending, the first two return the error without reaching
// the real layer, the third goes through, and fallas ends at 2.
int xSync(sqlite3_file* f, int flags) {
    if (reinterpret_cast<Archivo*>(f)->diario && estado.sincronizacionesPorFallar > 0) {
        --estado.sincronizacionesPorFallar;
        ++estado.fallas;
        if (estado.niegaAperturas) estado.negando = true;
        return SQLITE_IOERR_FSYNC;
    }
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int i, int sz, int extend, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), i, sz, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

// Version 3 promises the shared memory and fetch entries, which are forwarded without checking
// that the real file has them.
const sqlite3_io_methods metodos = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida) {
    auto* a = reinterpret_cast<Archivo*>(f);
    // SQLite calls xClose only when pMethods is set, so a refused open leaves nothing to close.
    a->base.pMethods = nullptr;
    if (estado.negando && (flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;
    a->diario = (flags & SQLITE_OPEN_WAL) != 0;
    // Cleared so that the test of pMethods after the open sees only what the real layer stored,
    // even if it failed early.
    std::memset(a->real(), 0, size_t(estado.real->szOsFile));
    const int rc = estado.real->xOpen(estado.real, nombre, a->real(), flags, salida);
    if (a->real()->pMethods) a->base.pMethods = &metodos;
    return rc;
}
int xDelete(sqlite3_vfs*, const char* n, int s) { return estado.real->xDelete(estado.real, n, s); }
int xAccess(sqlite3_vfs*, const char* n, int f, int* r) { return estado.real->xAccess(estado.real, n, f, r); }
int xFullPathname(sqlite3_vfs*, const char* n, int t, char* o) {
    return estado.real->xFullPathname(estado.real, n, t, o);
}
void* xDlOpen(sqlite3_vfs*, const char* n) { return estado.real->xDlOpen(estado.real, n); }
void xDlError(sqlite3_vfs*, int n, char* m) { estado.real->xDlError(estado.real, n, m); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void) { return estado.real->xDlSym(estado.real, h, s); }
void xDlClose(sqlite3_vfs*, void* h) { estado.real->xDlClose(estado.real, h); }
int xRandomness(sqlite3_vfs*, int n, char* o) { return estado.real->xRandomness(estado.real, n, o); }
int xSleep(sqlite3_vfs*, int us) { return estado.real->xSleep(estado.real, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return estado.real->xCurrentTime(estado.real, t); }
int xGetLastError(sqlite3_vfs*, int n, char* m) { return estado.real->xGetLastError(estado.real, n, m); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return estado.real->xCurrentTimeInt64(estado.real, t); }

// Static because SQLite keeps the pointer, and connections may still use it after the
// DiscoQueFalla is gone.
sqlite3_vfs disco;

}  // namespace

DiscoQueFalla::DiscoQueFalla() {
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    // Wrapping disco in itself would make every forwarded call recurse without end. The real layer
    // has to be read before estado is reset.
    if (real == &disco) real = estado.real;
    estado = Estado{};
    estado.real = real;
    disco = sqlite3_vfs{};
    disco.iVersion = 2;
    // SQLite allocates this many bytes per file: our part first, then the real handle that
    // Archivo::real() finds behind it.
    disco.szOsFile = int(sizeof(Archivo)) + estado.real->szOsFile;
    disco.mxPathname = estado.real->mxPathname;
    disco.zName = "disco_que_falla";
    disco.xOpen = xOpen;
    disco.xDelete = xDelete;
    disco.xAccess = xAccess;
    disco.xFullPathname = xFullPathname;
    disco.xDlOpen = xDlOpen;
    disco.xDlError = xDlError;
    disco.xDlSym = xDlSym;
    disco.xDlClose = xDlClose;
    disco.xRandomness = xRandomness;
    disco.xSleep = xSleep;
    disco.xCurrentTime = xCurrentTime;
    disco.xGetLastError = xGetLastError;
    disco.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 1 makes it the default, so connections that name no layer pass through it.
    sqlite3_vfs_register(&disco, 1);
}

// Connections opened through it may outlive it: they keep reaching the real
// layer, with no failure left to give.
DiscoQueFalla::~DiscoQueFalla() {
    sqlite3_vfs_unregister(&disco);
    sqlite3_vfs_register(estado.real, 1);
    estado.sincronizacionesPorFallar = 0;
    estado.niegaAperturas = false;
    estado.negando = false;
}

// Replaces what is left of an earlier count; 0 cancels it.
void DiscoQueFalla::FallaSincronizacionDelDiario(int veces) { estado.sincronizacionesPorFallar = veces; }

void DiscoQueFalla::NiegaAperturasTrasLaFalla(bool niega) {
    estado.niegaAperturas = niega;
    // Disarming also lifts a refusal already in force.
    if (!niega) estado.negando = false;
}

int DiscoQueFalla::Fallas() const { return estado.fallas; }
