#include "FrameDbTest.h"

#include "U_Erro.h"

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

void FrameScreenTest::SetUp() {
  ScreenFixture::SetUp();
  CollectErrors();
}

void FrameScreenTest::UseErrorWindow() {
  app->CreateForm(&F_Erro);
  app->OnException = [](rtl::TObject* s, rtl::Exception& e) { F_Erro->Translate(s, e); };
}

void FrameScreenTest::TearDown() {
  ScreenFixture::TearDown();
  F_Erro = nullptr;
}

}  // namespace frame::test
