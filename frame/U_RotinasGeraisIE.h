// The state-registration check of the shared routines. It stands in a source of its own because
// only the company register carries it: it loads the outside checker libDllInscE32.so.
#pragma once

#include <string>

namespace frame {

// 1 when the registration `ie` is invalid for the state `uf`, any other value when it is valid:
// the checker's result, passed on unchanged. "ISENTO" is valid without the checker. Otherwise the
// dots are removed and both texts go to the checker in the ANSI code page. The checker is loaded
// from the folder of the library that holds this code (the plug-in's) by its full path, and freed
// after each check. Raises when the checker cannot be loaded or lacks its entry.
int ConsisteIE(const std::string& ie, const std::string& uf);

// Test programs, which link this code into themselves, name the checker's folder here (empty: the
// library's own again). Nothing outside the process can: no setting or variable decides which
// library a plug-in loads and runs.
void SetCheckerFolderForTests(const std::string& folder);

}  // namespace frame
