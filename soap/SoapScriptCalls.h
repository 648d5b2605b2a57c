// The questions a script may ask of the SOAP registries (expect-call), since no screen shows
// them: counts, an interface's style, an operation's SOAP action, a type's kind and stream name.
#pragma once

#include <string>

#include "rtl/UnitInit.h"

namespace soap {

void ScriptCallsInitialization();
void ScriptCallsFinalization();
inline constexpr rtl::UnitEntry kScriptCallsUnit{"SoapScriptCalls", ScriptCallsInitialization,
                                                 ScriptCallsFinalization};

// The answers, as a script gets them; each throws an Exception for a question it cannot answer.
// "classes" or "WSCargas classes": interfaces, operations, methodinfos, paraminfos, classes,
// arrays, enumerations, stringtypes, headers, itemnames.
std::string CountAnswer(const std::string& arg);
std::string StyleAnswer(const std::string& interfaceName);        // "document" or "rpc"
std::string ActionAnswer(const std::string& interfaceOperation);  // "ICargas.ConfirmarFrete"
// "WSCTe UnidadeMedida2" -> "enumeration UnidadeMedida http://...Dominio.Enumeradores"
std::string TypeAnswer(const std::string& unitAndName);

}  // namespace soap
