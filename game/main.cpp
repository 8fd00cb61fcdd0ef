#include "engine/core/Log.h"
int main() { eng::LogInfo("Mossgrove " MOSSGROVE_VERSION); return 0; }
