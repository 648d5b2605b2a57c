// The fixture of the screen tests: an application object with a script answering for the user.
#pragma once

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "vcl/Script.h"

namespace vcltest {

class ScreenTest : public vorna::test::ScreenFixture<> {};

// Collects the failures a script reports, for tests that expect one.
struct FailureLog {
  std::vector<std::string> messages;
  vcl::TScriptFailure Handler() {
    return [this](const std::string& m) { messages.push_back(m); };
  }
};

}  // namespace vcltest
