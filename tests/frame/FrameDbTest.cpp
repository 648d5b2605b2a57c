#include "FrameDbTest.h"

namespace frame::test {

void FrameDbTest::SetUp() {
  ErpDbTest::SetUp();
  host_ = Session();
  database_ = std::make_unique<bde::TDatabase>(nullptr);
  database_->SetDatabaseName("Data_Base");
  database_->SetHandle(host_);
}

void FrameDbTest::TearDown() {
  database_.reset();
  host_.reset();
}

}  // namespace frame::test
