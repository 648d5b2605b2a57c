// What erp-host and a plug-in tell each other besides the exports' arguments: environment
// variables, since no exception and no fourth export may cross between them.
#pragma once

namespace hostproto {

// The message of a failure that ended a plug-in's load or one of its exports.
inline constexpr const char* kPluginError = "VORNA_PLUGIN_ERROR";
// The script's path, set by the host before it loads the plug-in.
inline constexpr const char* kHostScriptVariable = "VORNA_SCRIPT";
// "ok", or the script's first failure as "line N: what failed", left for the host at unload.
inline constexpr const char* kHostScriptResult = "VORNA_SCRIPT_RESULT";

// The exports as the host calls them: DBSync(0, handle, 0) with the host's ora::Connection*;
// a screen export (0, modal) of which only the modal flag's low byte counts; LibExit().
using TDBSyncExport = void (*)(void*, void*, void*);
using TScreenExport = void (*)(void*, int);
using TLibExitExport = void (*)();

}  // namespace hostproto
