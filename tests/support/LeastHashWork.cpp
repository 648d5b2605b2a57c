// Linked into every test program: they create hundreds of databases, so their new password
// hashes take the least work. The programs users run never carry this; it is no setting.
#include "Ora.h"

namespace {

const bool kLeastHashWork = [] {
  ora::Database::setPasswordHashWork(ora::Database::HashWork::Least);
  return true;
}();

}  // namespace
