// Stand-in for the file-selection plug-in: records its registration.
#include "../engine_api.h"
#include "standin_log.h"

extern "C" __declspec(dllexport) void VpFileChooserPluginRegister(VpPluginRegistrar *registrar)
{
    standin::Line("file_chooser_register").Num("registrar", reinterpret_cast<long long>(registrar));
}
