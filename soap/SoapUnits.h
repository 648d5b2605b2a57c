// The binding units a plug-in's unit list names, after the registries' own entry
// (soapreg::kUnit) and in this order; U_WSIntegracaoCTF is Galdera's only.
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
