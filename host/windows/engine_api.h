// The C interface between the Windows host and the UI engine library (vp_engine.dll) that runs
// the application module, plus the registration entries of the two native plug-in libraries.
// The engine library owns everything it returns; the host only passes handles back.
#ifndef VP_HOST_WINDOWS_ENGINE_API_H
#define VP_HOST_WINDOWS_ENGINE_API_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VpEngine VpEngine;
typedef struct VpViewController VpViewController;
typedef struct VpView VpView;
typedef struct VpPluginRegistrar VpPluginRegistrar;

// Start-up settings of an engine. Every option after the entry arguments keeps its zero default
// unless the host has a reason to set it.
typedef struct VpEngineProperties
{
    const wchar_t *assets_path;
    const wchar_t *icu_data_path;
    const wchar_t *app_module_path;
    // UTF-8; null or empty runs the module's default entry.
    const char *entry_point;
    int entry_argument_count;
    const char **entry_arguments;
    int engine_switch_count;
    const char **engine_switches;
    int gpu_preference;
} VpEngineProperties;

typedef void (*VpNextFrameCallback)(void *user_data);

// Null when the engine cannot start (missing data files, broken module).
VpEngine *VpEngineCreate(const VpEngineProperties *properties);
// Takes the engine over, also when it fails; null for a null engine or on failure. Sizes are in
// physical pixels.
VpViewController *VpViewControllerCreate(int width, int height, VpEngine *engine);
// Shuts the engine and the application down; pending next-frame callbacks never run.
void VpViewControllerDestroy(VpViewController *controller);
VpEngine *VpViewControllerGetEngine(VpViewController *controller);
VpView *VpViewControllerGetView(VpViewController *controller);
HWND VpViewGetWindow(VpView *view);
VpPluginRegistrar *VpEngineGetRegistrar(VpEngine *engine, const char *plugin_name);
// The callback runs once, after the engine has drawn its next frame.
void VpEngineSetNextFrameCallback(VpEngine *engine, VpNextFrameCallback callback, void *user_data);
// Draws a frame without waiting for input.
void VpViewControllerForceRedraw(VpViewController *controller);
// True when the engine handled the message; *result then holds its answer.
BOOL VpViewControllerHandleTopLevelMessage(VpViewController *controller, HWND window, UINT message,
                                           WPARAM wparam, LPARAM lparam, LRESULT *result);
void VpEngineReloadSystemFonts(VpEngine *engine);
// 96 means 100 %.
UINT VpGetDpiForMonitor(HMONITOR monitor);
// Makes the engine's own output follow standard streams that were reopened on a new console.
void VpEngineResyncOutputStreams(void);

// The native plug-ins: each library exports one registration entry.
#define VP_FILE_CHOOSER_PLUGIN_NAME "VpFileChooserPlugin"
#define VP_URL_OPENER_PLUGIN_NAME "VpUrlOpenerPlugin"
void VpFileChooserPluginRegister(VpPluginRegistrar *registrar);
void VpUrlOpenerPluginRegister(VpPluginRegistrar *registrar);

#ifdef __cplusplus
}
#endif

#endif
