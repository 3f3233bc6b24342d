// The plug-in's lines in the host's trace.
#pragma once

#include "plugin/nodelib/configuration.h"

void TraceThrough(void (*sink)(const WCHAR*, const WCHAR*), const WCHAR* format, auto... arguments) {
    WCHAR wszTrace[256 + kLongestTextParameter];  // A message may hold a whole ProgID.
    swprintf_s(wszTrace, std::size(wszTrace), format, arguments...);
    sink(WTEXT("HV_OPC"), wszTrace);
}

void TraceInformation(const WCHAR* format, auto... arguments) {
    TraceThrough(CZelConfiguration::TraceInformation, format, arguments...);
}

// Answers E_FAIL, for the caller to pass on.
HRESULT TraceFailure(const WCHAR* format, auto... arguments) {
    TraceThrough(CZelConfiguration::TraceError, format, arguments...);
    return E_FAIL;
}
