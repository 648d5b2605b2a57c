// erp-host's script mode, on the plug-in's side. The host cannot reach the plug-in's own
// screen layer (each plug-in links its own), so it names the script file in the environment
// before loading; the lifecycle runs the file's lines here, in the plug-in's application. See
// docs/erp-host-script.md for the language.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rtl/Classes.h"
#include "vcl/Application.h"
#include "vcl/Script.h"

namespace frame {

// A question a script may put to the plug-in's code where no control shows the answer
// ("expect-call NAME ARG = VALUE"): the plug-in registers NAME with a function that answers
// ARG as text. Registered at load; a name registered again replaces the first.
using TScriptCall = std::function<std::string(const std::string& arg)>;
void RegisterScriptCall(const std::string& name, TScriptCall call);
void UnregisterScriptCall(const std::string& name);

// What a script reads of the library's data module, handed in by the plug-in's shell so that
// the script needs nothing of the shell: Data_Base's parameters (nullptr once the data module
// is gone) and the active language.
struct THostScriptFrame {
  std::function<const rtl::TStringList*()> DatabaseParams;
  std::function<int()> ActiveLanguage;
};

class THostScript {
 public:
  // Installs itself as the application's interaction service until destroyed.
  THostScript(vcl::TApplication& app, const std::string& path, THostScriptFrame frame);
  ~THostScript();
  THostScript(const THostScript&) = delete;
  THostScript& operator=(const THostScript&) = delete;

  // A point of the lifecycle ("load", "dbsync", "export", "exit"): the lines after a matching
  // "at" line run now, up to one that waits for a screen or a box.
  void Event(const std::string& name);
  // Lines never reached are a failure; the result goes to the host.
  void Finish();

 private:
  class Service;
  struct Line {
    int number = 0;
    std::string command;
    std::string rest;
  };
  void RunFree();
  void RunBlock(vcl::TForm& form, vcl::TModalFrame* frame);
  void Execute(const Line& l);
  // The grid and dataset commands and the plug-in's questions; false for any other command.
  bool ExecuteData(const std::string& c, const std::string& rest);
  int Box(const vcl::TMessageBoxRequest& r);
  void Modal(vcl::TModalFrame& frame);
  void Failed(const std::string& message);
  bool Check(bool ok, const std::string& message);
  const Line* Next() const { return next_ < lines_.size() ? &lines_[next_] : nullptr; }

  vcl::TApplication& app_;
  THostScriptFrame frame_;
  std::vector<Line> lines_;
  std::size_t next_ = 0;
  int current_ = 0;  // the line being run, for the failure text
  std::string failure_;
  std::string clipboard_;
  std::unique_ptr<vcl::Script> script_;
  std::unique_ptr<vcl::TInteraction> held_;  // the screen layer's script service, for popups
};

}  // namespace frame
