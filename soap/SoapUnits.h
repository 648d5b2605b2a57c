// The binding units both plug-ins' unit lists begin with, after the registries' own entry and in
// this order; U_WSIntegracaoCTF is Galdera's only.
#pragma once

#include "ApisulLog.h"
#include "InvoiceCareServices1.h"
#include "InvokeRegistry.h"
#include "SoapScriptCalls.h"
#include "U_AverbacaoSeguroATM.h"
#include "U_RoterizacaoVisilogWS.h"
#include "WSCTe.h"
#include "WSCargas.h"
#include "WSIntegracaoRavex.h"
#include "WSIntegracaoSafeTrace.h"
#include "WSMDFe.h"
#include "WSNFe.h"
#include "WS_CEP.h"
#include "WS_MDE.h"
#include "WS_PamCard.h"
#include "rtl/UnitInit.h"

namespace soap {

inline constexpr rtl::UnitEntry kBindingUnits[] = {
    soapreg::kUnit,
    soap::WSCargas::kUnit,
    soap::WSNFe::kUnit,
    soap::WSCTe::kUnit,
    soap::WSMDFe::kUnit,
    soap::WSIntegracaoRavex::kUnit,
    soap::ApisulLog::kUnit,
    soap::WS_CEP::kUnit,
    soap::WS_MDE::kUnit,
    soap::WSIntegracaoSafeTrace::kUnit,
    soap::InvoiceCareServices1::kUnit,
    soap::U_RoterizacaoVisilogWS::kUnit,
    soap::WS_PamCard::kUnit,
    soap::U_AverbacaoSeguroATM::kUnit,
};

}  // namespace soap
