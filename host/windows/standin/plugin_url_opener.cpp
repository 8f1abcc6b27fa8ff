// Stand-in for the URL-opening plug-in: records its registration.
#include "../engine_api.h"
#include "standin_log.h"

extern "C" __declspec(dllexport) void VpUrlOpenerPluginRegister(VpPluginRegistrar *registrar)
{
    standin::Line("url_opener_register").Num("registrar", reinterpret_cast<long long>(registrar));
}
