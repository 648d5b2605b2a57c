/*
 * Reads and writes the plain-text clipboard through one shared TClipboard, which hands each call
 * on to the application's interaction service.
 */
#include "Clipbrd.h"

#include "Application.h"

namespace vcl {

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

std::string TClipboard::AsText() const {
  return Application().Interaction().ClipboardText();
}

void TClipboard::SetAsText(const std::string& text) {
  Application().Interaction().SetClipboardText(text);
}

}  // namespace vcl
