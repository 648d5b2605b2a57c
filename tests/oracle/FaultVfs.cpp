#include "FaultVfs.h"

#include <cstring>
#include <stdexcept>

namespace oratest {

namespace {

struct State {
  sqlite3_vfs* real = nullptr;
  bool armed = false, fired = false;
  int left = 0;
};
State state;

// Each file is the real VFS's file right after our header.
struct File {
  sqlite3_file base;
  sqlite3_io_methods methods;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* of(sqlite3_file* f) {
  return reinterpret_cast<File*>(f);
}

int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
  if (state.armed && state.left-- <= 0) {
    state.fired = true;
    return SQLITE_FULL;
  }
  return of(f)->real()->pMethods->xWrite(of(f)->real(), p, n, off);
}

int xClose(sqlite3_file* f) {
  return of(f)->real()->pMethods->xClose(of(f)->real());
}

// Every other method passes straight through to the real file.
#define FORWARD(name, sig, args)     \
  int name sig {                     \
    sqlite3_file* r = of(f)->real(); \
    return r->pMethods->name args;   \
  }
FORWARD(xRead, (sqlite3_file * f, void* p, int n, sqlite3_int64 o), (r, p, n, o))
FORWARD(xTruncate, (sqlite3_file * f, sqlite3_int64 s), (r, s))
FORWARD(xSync, (sqlite3_file * f, int fl), (r, fl))
FORWARD(xFileSize, (sqlite3_file * f, sqlite3_int64* s), (r, s))
FORWARD(xLock, (sqlite3_file * f, int l), (r, l))
FORWARD(xUnlock, (sqlite3_file * f, int l), (r, l))
FORWARD(xCheckReservedLock, (sqlite3_file * f, int* o), (r, o))
FORWARD(xFileControl, (sqlite3_file * f, int op, void* a), (r, op, a))
FORWARD(xSectorSize, (sqlite3_file * f), (r))
FORWARD(xDeviceCharacteristics, (sqlite3_file * f), (r))
FORWARD(xShmMap, (sqlite3_file * f, int pg, int sz, int e, void volatile** pp), (r, pg, sz, e, pp))
FORWARD(xShmLock, (sqlite3_file * f, int o, int n, int fl), (r, o, n, fl))
FORWARD(xShmUnmap, (sqlite3_file * f, int d), (r, d))
FORWARD(xFetch, (sqlite3_file * f, sqlite3_int64 o, int n, void** pp), (r, o, n, pp))
FORWARD(xUnfetch, (sqlite3_file * f, sqlite3_int64 o, void* p), (r, o, p))
#undef FORWARD

void xShmBarrier(sqlite3_file* f) {
  of(f)->real()->pMethods->xShmBarrier(of(f)->real());
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* w = of(f);
  std::memset(w, 0, sizeof(File));
  int rc = state.real->xOpen(state.real, name, w->real(), flags, outFlags);
  const sqlite3_io_methods* rm = w->real()->pMethods;
  if (!rm) return rc;  // nothing to close
  sqlite3_io_methods& m = w->methods;
  m.iVersion = rm->iVersion;
  m.xClose = xClose;
  m.xRead = xRead;
  m.xWrite = xWrite;
  m.xTruncate = xTruncate;
  m.xSync = xSync;
  m.xFileSize = xFileSize;
  m.xLock = xLock;
  m.xUnlock = xUnlock;
  m.xCheckReservedLock = xCheckReservedLock;
  m.xFileControl = xFileControl;
  m.xSectorSize = xSectorSize;
  m.xDeviceCharacteristics = xDeviceCharacteristics;
  if (rm->iVersion >= 2) {
    m.xShmMap = xShmMap;
    m.xShmLock = xShmLock;
    m.xShmBarrier = xShmBarrier;
    m.xShmUnmap = xShmUnmap;
  }
  if (rm->iVersion >= 3) {
    m.xFetch = xFetch;
    m.xUnfetch = xUnfetch;
  }
  w->base.pMethods = &m;
  return rc;
}

}  // namespace

FaultVfs::FaultVfs() {
  if (state.real) throw std::logic_error("one FaultVfs at a time");
  state = {};
  state.real = sqlite3_vfs_find(nullptr);
  vfs_ = *state.real;
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + state.real->szOsFile;
  vfs_.zName = "vorna-test-fault";
  vfs_.pNext = nullptr;
  vfs_.xOpen = xOpen;
  sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
  sqlite3_vfs_register(state.real, 1);
  sqlite3_vfs_unregister(&vfs_);
  state = {};
}

void FaultVfs::failAfter(int writes) {
  state.left = writes;
  state.fired = false;
  state.armed = true;
}

void FaultVfs::disarm() {
  state.armed = false;
}

bool FaultVfs::fired() const {
  return state.fired;
}

}  // namespace oratest
