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
  FrameDbTest::SetUp();
  app = std::make_unique<vcl::TApplication>();
  app->SetTitle("Vorna");
  app->OnException = [this](rtl::TObject*, rtl::Exception& e) { errors.push_back(e.Message()); };
  script = std::make_unique<vcl::Script>(*app, [](const std::string& m) { ADD_FAILURE() << m; });
}

void FrameScreenTest::UseErrorWindow() {
  app->CreateForm(&F_Erro);
  app->OnException = [](rtl::TObject* s, rtl::Exception& e) { F_Erro->Translate(s, e); };
}

void FrameScreenTest::TearDown() {
  // The forms go with the application, before the database.
  script.reset();
  app.reset();
  F_Erro = nullptr;
  FrameDbTest::TearDown();
}

}  // namespace frame::test
