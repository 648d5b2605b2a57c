// The plug-in's outer shell: load and unload, the host's handle taken over by DBSync, every
// screen shown through AbreFormulario, and LibExit. Both plug-ins carry it unchanged.
#pragma once

#include <functional>
#include <span>

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "oracle/Ora.h"
#include "rtl/UnitInit.h"
#include "vcl/Forms.h"

namespace frame {

extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
extern TDataModule_Library* DataModule_Library;

void LibInit();
// The host's open connection; its BDE session must be the one Database1 names.
void DBSync(ora::Connection* handle);
void AbreFormulario(vcl::TForm* form, bool modal);
void LibExit();

// Load: the unit initializations in order, the application object, then LibInit. A failure
// undoes what was done and is left for the host in hostproto::kPluginError.
void LibraryLoad(std::span<const rtl::UnitEntry> units);
// Unload: the application object (with every form it still owns), then the finalizations.
void LibraryUnload(std::span<const rtl::UnitEntry> units);
// True once the load succeeded; the exports of a plug-in whose load failed do nothing.
bool LibraryLoaded();
// Runs an export's body; a failure is left for the host in kPluginError, never thrown. Then
// the host's script, if any, goes on from the point `event` ("dbsync", "export", "exit").
void ExportBarrier(const char* what, const char* event, const std::function<void()>& body);

}  // namespace frame
