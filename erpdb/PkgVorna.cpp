#include "PkgVorna.h"

#include "PackageSupport.h"

namespace erpdb {
namespace {

ora::FunctionDef StateFunction(const char* name, const char* key) {
  return {name, 0, 0, ora::Kind::Number,
          [key](ora::Connection& c, std::span<const ora::Value>) { return c.state().get(key); }};
}

}  // namespace

void RegisterPkgVorna(ora::Registry& r) {
  r.addFunction(StateFunction("VORNA.PKG_VORNA.GET_EMPRESA", state::kEmpresa));
  r.addFunction(StateFunction("VORNA.PKG_VORNA.GET_NO_INSERT", state::kNoInsert));
  r.addFunction(StateFunction("VORNA.PKG_VORNA.GET_NO_UPDATE", state::kNoUpdate));
  r.addFunction(StateFunction("VORNA.PKG_VORNA.GET_NO_DELETE", state::kNoDelete));

  r.addProcedure({"VORNA.PKG_VORNA.SET_EMPRESA", 1, 1,
                  [](ora::Connection& c, std::span<const ora::Value> args) {
                    SetOrErase(c.state(), state::kEmpresa, ora::plsql::numberArg(c, args, 0));
                  }});
  r.addProcedure({"VORNA.PKG_VORNA.SET_DIREITOS", 3, 3,
                  [](ora::Connection& c, std::span<const ora::Value> args) {
                    // Convert all three first, so a bad argument changes nothing.
                    ora::Value ins = ora::plsql::numberArg(c, args, 0);
                    ora::Value upd = ora::plsql::numberArg(c, args, 1);
                    ora::Value del = ora::plsql::numberArg(c, args, 2);
                    SetOrErase(c.state(), state::kNoInsert, std::move(ins));
                    SetOrErase(c.state(), state::kNoUpdate, std::move(upd));
                    SetOrErase(c.state(), state::kNoDelete, std::move(del));
                  }});

  // Brazilian conventions, the same as the plug-ins' format settings, so the text form of a
  // number or a date converts back.
  r.addProcedure(
      {"VORNA.SET_NLS_PARAMETERS", 0, 0, [](ora::Connection& c, std::span<const ora::Value>) {
         c.state().set(ora::session::kNlsNumericCharacters, ora::Value::text(",."));
         c.state().set(ora::session::kNlsDateFormat, ora::Value::text("DD/MM/YYYY"));
         c.state().set(ora::session::kNlsLanguage, ora::Value::text("BRAZILIAN PORTUGUESE"));
       }});
}

}  // namespace erpdb
