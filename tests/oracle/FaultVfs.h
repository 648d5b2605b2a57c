// A full disk for the tests, through SQLite's own means: a VFS over the default one, made the
// default while it lives, whose writes fail with SQLITE_FULL once the given number of writes has
// been let through. Every connection opened meanwhile (the engine's too) uses it; it needs no
// file system of its own and runs alike as root or not.
#pragma once

#include <sqlite3.h>

namespace oratest {

class FaultVfs {
 public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // From now on `writes` more writes succeed, then every write fails until disarm().
  void failAfter(int writes);
  void disarm();
  bool fired() const;  // a write was refused since the last failAfter()

 private:
  sqlite3_vfs vfs_{};
};

}  // namespace oratest
