// The two SOAP registries of a plug-in, shaped like the class library's: the invokable registry
// (interfaces, their namespaces, SOAP actions, style, headers, method and parameter information)
// and the remotable type registry (classes, arrays, enumerations with their XML names and
// namespaces, item names of array properties). Both are plain catalogues: nothing here sends a
// message. They exist between the initialization and the finalization of their unit entry,
// first in a plug-in's unit list, so every registration goes at unload or after a failed load.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "TypeInfo.h"
#include "rtl/UnitInit.h"

namespace soapreg {

enum class TInvokeOption : std::uint8_t { ioDefault, ioDocument };
enum class THeaderMethodType : std::uint8_t { hmtAll };
enum class TObjectMultiReference : std::uint8_t { ocDefault };
enum class TStyle : std::uint8_t { Rpc, Document };

struct TMethodInfo {  // RegisterMethodInfo
  std::string ExternalName, Text;
  int Flags = 0;
};
struct TParamInfo {  // RegisterParamInfo; the result part under its return name
  std::string Name, ExternalName, Text;
  int Flags = 0;
};

struct TOperationEntry {
  const TMethodDecl* Decl = nullptr;
  std::string Action;  // the SOAP action pattern with the operation's name in it
  std::optional<TMethodInfo> MethodInfo;
  std::vector<TParamInfo> ParamInfos;  // in registration order
};

struct THeaderEntry {
  const TTypeInfo* Class = nullptr;
  std::string Name, Namespace;
  bool Required = false;
  THeaderMethodType Methods = THeaderMethodType::hmtAll;
};

struct TInterfaceEntry {
  const TInterfaceInfo* Info = nullptr;
  TGUID GUID{};
  std::string Namespace, NamespaceRole, Encoding, ActionPattern;
  bool Document = false;  // ioDocument registered; else the registry's rpc default
  std::vector<THeaderEntry> Headers;
  std::vector<TOperationEntry> Operations;  // in the interface's declaration order
  TStyle Style() const { return Document ? TStyle::Document : TStyle::Rpc; }
  const TOperationEntry* Find(std::string_view op) const;
};

struct TTypeEntry {
  const TTypeInfo* Info = nullptr;
  // Kept once by the registry for all the types that share them.
  std::string_view Namespace, NamespaceRole;
  std::string XmlName;                                        // the external name, else its own
  std::map<std::string, std::string, std::less<>> ItemNames;  // property -> item name text
  // The item element's name a property's items stream under ("Table1"), empty when none.
  std::string ItemName(std::string_view prop) const;
};

// One registration call, as the manifest lists them; its text is made when asked for.
struct TRegistration {
  enum class TCall : std::uint8_t {
    Interface,
    SOAPAction,
    InvokeOptions,
    HeaderClass,
    MethodInfo,
    ParamInfo,
    XSClass,
    XSInfo,
    ExternalPropName
  };
  int Step = 0;  // 1 interface ... 6 types, as a binding registers them
  TCall Call = TCall::Interface;
  const std::string* UnitName = nullptr;
  const TInterfaceEntry* Interface = nullptr;
  const TTypeEntry* Type = nullptr;
  std::uint32_t Operation = 0, Index = 0;  // of the interface's operations, of their parts
  const std::pair<const std::string, std::string>* Prop = nullptr;
  const std::string& Unit() const { return *UnitName; }
  std::string Text() const;
};

class TInvokableClassRegistry {
 public:
  // Refuses an interface registered twice (by name or identifier). No binding gives a document
  // text or an external name, so the registry takes none.
  void RegisterInterface(const TInterfaceInfo& info, std::string_view ns, std::string_view encoding,
                         std::string_view nsRole = "");
  void RegisterDefaultSOAPAction(const TInterfaceInfo& info, std::string_view pattern);
  void RegisterInvokeOptions(const TInterfaceInfo& info, TInvokeOption option);
  void RegisterHeaderClass(const TInterfaceInfo& info, const TTypeInfo& cls, std::string_view name,
                           std::string_view ns, bool required, THeaderMethodType methods);
  void RegisterMethodInfo(const TInterfaceInfo& info, std::string_view method,
                          std::string_view extName, std::string_view text, int flags);
  void RegisterParamInfo(const TInterfaceInfo& info, std::string_view method,
                         std::string_view param, std::string_view extName, std::string_view text,
                         int flags);

  const TInterfaceEntry* FindInterface(std::string_view name) const;
  const TInterfaceEntry* FindInterface(const TGUID& guid) const;
  // In registration order.
  std::vector<const TInterfaceEntry*> Interfaces() const;

 private:
  TInterfaceEntry& Entry(const TInterfaceInfo& info);
  std::vector<std::unique_ptr<TInterfaceEntry>> entries_;
  std::map<std::string, TInterfaceEntry*, std::less<>> byName_;
};

class TRemotableTypeRegistry {
 public:
  // A class (of the given unit) under its namespace and XML name; refuses a repeat and a
  // scalar class, which no binding has.
  void RegisterXSClass(const TTypeInfo& cls, std::string_view ns, std::string_view name,
                       std::string_view extName = "", bool isScalar = false,
                       TObjectMultiReference mr = TObjectMultiReference::ocDefault,
                       std::string_view nsRole = "");
  // An array, enumeration or string type.
  void RegisterXSInfo(const TTypeInfo& info, std::string_view ns, std::string_view name,
                      std::string_view extName = "", std::string_view nsRole = "");
  // The item-name text of an array property ("[ArrayItemName="Table1"]").
  void RegisterExternalPropName(const TTypeInfo& cls, std::string_view prop, std::string_view text);

  const TTypeEntry* Find(std::string_view unit, std::string_view name) const;
  const TTypeEntry* Find(const TTypeInfo& info) const;
  // Every type streamed under `xml` in namespace `ns`, in registration order; with a unit, only
  // that unit's.
  std::vector<const TTypeEntry*> FindByXmlName(std::string_view ns, std::string_view xml,
                                               std::string_view unit = "") const;
  // Every type streamed under `xml`, whatever its namespace.
  std::vector<const TTypeEntry*> FindByXmlName(std::string_view xml) const;
  // In registration order.
  std::vector<const TTypeEntry*> Types() const;

 private:
  TTypeEntry& Add(const TTypeInfo& info, std::string_view ns, std::string_view name,
                  std::string_view extName, std::string_view nsRole);
  std::string_view Intern(std::string_view s);
  std::vector<std::unique_ptr<TTypeEntry>> entries_;
  // Unit, then own name; the keys are the type information's own strings.
  std::unordered_map<std::string_view, std::unordered_map<std::string_view, TTypeEntry*>> byName_;
  std::unordered_map<const TTypeInfo*, TTypeEntry*> byInfo_;
  std::unordered_set<std::string> strings_;
};

// What a unit declares, handed to the registries before it registers: they keep it until they
// go, as a module keeps its type information.
struct TUnitInfos {
  std::string Unit;
  std::vector<std::unique_ptr<TTypeInfo>> Types;
  std::vector<std::unique_ptr<TInterfaceInfo>> Interfaces;
};

// The plug-in's registries; a call outside their unit's life is refused with an Exception.
TInvokableClassRegistry& InvRegistry();
TRemotableTypeRegistry& RemClassRegistry();
bool RegistriesExist();
// Counts the registries' creations: what was worked out for one set of them is stale in the next.
std::uint64_t Generation();
// Keeps a unit's declarations; refuses a unit handed over twice.
void AdoptInfos(TUnitInfos infos);
// Every registration so far, in order.
const std::vector<TRegistration>& Registrations();
// The manifest: one line per registration, in order.
std::string Manifest();

struct TCounts {
  int Interfaces = 0, Operations = 0, MethodInfos = 0, ParamInfos = 0, Classes = 0, Arrays = 0,
      Enumerations = 0, StringTypes = 0, Headers = 0, ItemNames = 0;
};
// Over the registries, or one unit of them.
TCounts Counts(std::string_view unit = "");

// The unit entry of the registries: create them empty, destroy them with all they hold.
void Initialization();
void Finalization();
inline constexpr rtl::UnitEntry kUnit{"InvokeRegistry", Initialization, Finalization};

}  // namespace soapreg
