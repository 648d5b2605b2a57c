// The fixture of the screen tests: an application object with a script answering for the user.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "Script.h"

namespace vcltest {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<vcl::TApplication>();
    app->SetTitle("Vorna");
    script = std::make_unique<vcl::Script>(*app, [](const std::string& m) { ADD_FAILURE() << m; });
  }
  void TearDown() override {
    script.reset();
    app.reset();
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
    auto* c = new T(parent->ParentForm());
    c->SetName(name);
    c->SetParent(parent);
    return c;
  }

  std::unique_ptr<vcl::TApplication> app;
  std::unique_ptr<vcl::Script> script;
};

// Collects the failures a script reports, for tests that expect one.
struct FailureLog {
  std::vector<std::string> messages;
  vcl::TScriptFailure Handler() {
    return [this](const std::string& m) { messages.push_back(m); };
  }
};

}  // namespace vcltest
