#include "SoapScriptCalls.h"

#include <sstream>
#include <string>
#include <vector>

#include "HostScript.h"
#include "InvokeRegistry.h"
#include "rtl/SysUtils.h"

namespace soap {
namespace {

constexpr const char* kCount = "InvRegistry.count";
constexpr const char* kStyle = "InvRegistry.style";
constexpr const char* kAction = "InvRegistry.action";
constexpr const char* kType = "RemClassRegistry.type";

std::vector<std::string> Split(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

const char* KindName(soapreg::TTypeKind k) {
  switch (k) {
    case soapreg::TTypeKind::Class:
      return "class";
    case soapreg::TTypeKind::Array:
      return "array";
    case soapreg::TTypeKind::Enumeration:
      return "enumeration";
    case soapreg::TTypeKind::StringType:
      return "string";
    case soapreg::TTypeKind::Scalar:
      break;
  }
  return "scalar";
}

}  // namespace

std::string CountAnswer(const std::string& arg) {
  const std::vector<std::string> w = Split(arg);
  if (w.empty() || w.size() > 2) throw rtl::Exception("count what: \"" + arg + "\"");
  const soapreg::TCounts c = soapreg::Counts(w.size() == 2 ? w[0] : "");
  const std::string& what = w.back();
  const std::pair<const char*, int> counts[] = {
      {"interfaces", c.Interfaces},     {"operations", c.Operations},
      {"methodinfos", c.MethodInfos},   {"paraminfos", c.ParamInfos},
      {"classes", c.Classes},           {"arrays", c.Arrays},
      {"enumerations", c.Enumerations}, {"stringtypes", c.StringTypes},
      {"headers", c.Headers},           {"itemnames", c.ItemNames}};
  for (const auto& [name, n] : counts)
    if (what == name) return std::to_string(n);
  throw rtl::Exception("the registries count no \"" + what + "\"");
}

std::string StyleAnswer(const std::string& name) {
  const soapreg::TInterfaceEntry* i = soapreg::InvRegistry().FindInterface(name);
  if (i == nullptr) throw rtl::Exception("no interface " + name + " is registered");
  return i->Style() == soapreg::TStyle::Document ? "document" : "rpc";
}

std::string ActionAnswer(const std::string& arg) {
  const auto dot = arg.find('.');
  if (dot == std::string::npos) throw rtl::Exception("not Interface.operation: \"" + arg + "\"");
  const soapreg::TInterfaceEntry* i = soapreg::InvRegistry().FindInterface(arg.substr(0, dot));
  const soapreg::TOperationEntry* op = i ? i->Find(arg.substr(dot + 1)) : nullptr;
  if (op == nullptr) throw rtl::Exception("no operation " + arg + " is registered");
  return op->Action;
}

std::string TypeAnswer(const std::string& arg) {
  const std::vector<std::string> w = Split(arg);
  if (w.size() != 2) throw rtl::Exception("not \"Unit Type\": \"" + arg + "\"");
  const soapreg::TTypeEntry* t = soapreg::RemClassRegistry().Find(w[0], w[1]);
  if (t == nullptr) throw rtl::Exception("no type " + w[1] + " is registered in " + w[0]);
  return std::string(KindName(t->Info->Kind)) + " " + t->XmlName + " " + std::string(t->Namespace);
}

void ScriptCallsInitialization() {
  frame::RegisterScriptCall(kCount, CountAnswer);
  frame::RegisterScriptCall(kStyle, StyleAnswer);
  frame::RegisterScriptCall(kAction, ActionAnswer);
  frame::RegisterScriptCall(kType, TypeAnswer);
}

void ScriptCallsFinalization() {
  for (const char* name : {kCount, kStyle, kAction, kType}) frame::UnregisterScriptCall(name);
}

}  // namespace soap
