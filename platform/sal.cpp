// Placeholder until the system layer lands.
#include "platform/sal.h"

namespace {
SalConfig gConfig;
}
void SalConfigure(const SalConfig& config) { gConfig = config; }
SalConfig SalConfigFromCommandLine(int, char**) { return gConfig; }
const SalConfig& SalCurrentConfig() { return gConfig; }
