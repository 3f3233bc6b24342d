#pragma once

#include <cstdint>

// The product version of the plug-in's own file, read when it is loaded.
extern uint16_t g_usVersionMajor;
extern uint16_t g_usVersionMinor;
extern uint16_t g_usVersionSub;
extern uint16_t g_usVersionBuild;
