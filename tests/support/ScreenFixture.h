// A screen test over any fixture `Base`: an application object with a script answering for the
// user. The forms go with the application, before whatever `Base` tears down.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Forms.h"
#include "vcl/Script.h"

namespace vorna::test {

template <class Base = ::testing::Test>
class ScreenFixture : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    app = std::make_unique<vcl::TApplication>();
    app->SetTitle("Vorna");
    script = std::make_unique<vcl::Script>(*app, [](const std::string& m) { ADD_FAILURE() << m; });
  }
  void TearDown() override {
    script.reset();
    app.reset();
    Base::TearDown();
  }

  // The application's exception handler keeps the messages in `errors` instead of showing them.
  void CollectErrors() {
    app->OnException = [this](rtl::TObject*, rtl::Exception& e) { errors.push_back(e.Message()); };
  }

  // A form owned by the application, its OnCreate already run.
  vcl::TForm* NewForm(const std::string& name, int clientWidth = 300, int clientHeight = 200) {
    auto* f = app->CreateForm<vcl::TForm>();
    f->SetName(name);
    f->SetClientWidth(clientWidth);
    f->SetClientHeight(clientHeight);
    return f;
  }

  template <class T>
  T* Add(vcl::TWinControl* parent, const std::string& name) {
    return vcl::Make<T>(parent->ParentForm(), parent, name);
  }

  std::unique_ptr<vcl::TApplication> app;
  std::unique_ptr<vcl::Script> script;
  std::vector<std::string> errors;  // what the exception handler got, after CollectErrors
};

}  // namespace vorna::test
