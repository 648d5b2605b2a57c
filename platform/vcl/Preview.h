// The print preview window of a person at the screen: the pages of a document, zoomed to fit,
// with page navigation, zoom, "Imprimir" (through the print dialog), "Salvar" (PDF) and
// "Fechar". A script answers previews itself (Script.h); this window is the windowed service's.
#pragma once

#include <string>

#include "Interaction.h"

namespace vcl {

// The message for a print job when the system has no printer.
inline constexpr const char* kNenhumaImpressora = "Nenhuma impressora instalada.";

// Shows the window modally and returns when the user closes it.
void ShowPrintPreview(const std::string& caption, const TPrintDocument& doc);
// Sends the document to the default printer; rtl::Exception when none is installed.
void PrintToDefaultPrinter(const TPrintDocument& doc);

}  // namespace vcl
