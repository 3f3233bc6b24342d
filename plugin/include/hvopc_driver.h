/*
 * The acquisition plug-in, HV_OPC.Acquisition: a host loads it at run time and finds these functions by name.
 *
 * Order
 *   InitDriver, SetCallbacks and one of the four Hardware functions; then, for each run, PrepareAcquisition,
 *   StartAcquisition, StopAcquisition and FinishAcquisition; ExitDriver before unloading. A function that needs the
 *   acquisition stopped stops it itself.
 *
 * Results
 *   0 is success, and 0x80004005 is failure. The reasons are traced to standard error.
 *
 * Texts
 *   Zero-terminated UTF-16, read during the call only.
 *
 * Threads
 *   Each group has a thread of its own, on which it calls the data callback, so calls for different groups overlap.
 *   SetPacketValue may come from any thread, also from the callback, except while a configuration is being loaded or
 *   ExitDriver runs. The other functions are called one at a time, and never from the callback.
 *
 * The end of the process
 *   ExitDriver may come from the program's exit handler or global destructor. On Linux, one that is older than the
 *   loading of the plug-in finds the acquisition stopped already, so a write that it queues is not sent. A program may
 *   also end while groups tick, though not from the callback, which must then stay callable to the end. On Windows no
 *   function may be called while a DLL is being detached, as from its DllMain or its global destructors.
 */
#ifndef HVOPC_DRIVER_H
#define HVOPC_DRIVER_H

#include "hvopc_types.h"

#ifndef HVOPC_DRIVER_API
#define HVOPC_DRIVER_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A value whose type has any other code is neither read nor written. */
enum HostDataType {
    HostDataType_Bool = 0, /* delivered with size 1, though as an int32_t; written as one byte */
    HostDataType_UINT8 = 1,
    HostDataType_INT8 = 2,
    HostDataType_UINT16 = 3,
    HostDataType_INT16 = 4,
    HostDataType_INT32 = 5,
    HostDataType_UINT32 = 6,
    HostDataType_Float = 9,
    HostDataType_Float64 = 10,
    HostDataType_String = 0x1001 /* delivered as the text itself, with its terminator counted; cannot be written */
};

/*
 * Called once for each value that a tick has read; `count` is always 1. All values of a tick have the same time stamp,
 * in nanoseconds since 1970, UTC. The pointers are valid only during the call: the plug-in frees a text afterwards.
 */
typedef void (*DataCallback)(uint32_t nodeId, int32_t count, const int64_t* timeStamp, const uint32_t* byteSize,
                             const void* value);
typedef void (*UnusedCallback)(void);

/* The host's name opens every trace line. */
HVOPC_DRIVER_API int32_t InitDriver(int32_t unused1, const WCHAR* hostName, int32_t unused2);
HVOPC_DRIVER_API int32_t ExitDriver(int32_t unused);
/* Without a data callback nothing is delivered. */
HVOPC_DRIVER_API int32_t SetCallbacks(DataCallback data, UnusedCallback second, UnusedCallback third,
                                      UnusedCallback fourth);

/* All four load the configuration from the TOML file at that path. After a failure the earlier one stays. */
HVOPC_DRIVER_API int32_t DetectHardware(const WCHAR* configuration, int32_t unused);
HVOPC_DRIVER_API int32_t InitHardware(const WCHAR* configuration, int32_t unused);
HVOPC_DRIVER_API int32_t ResetHardware(const WCHAR* configuration, int32_t unused);
HVOPC_DRIVER_API int32_t SyncHardware(const WCHAR* configuration, int32_t unused);

/* Connects every active server afresh. Fails if any does, but the others can be used. */
HVOPC_DRIVER_API int32_t PrepareAcquisition(int32_t unused);
/*
 * Starts the groups of the connected servers. Always 0: a group that cannot start, such as one whose rate is above
 * 2000 Hz or not a number, is traced. So is one whose reads begin to fail, once until a read has succeeded or it is
 * prepared again. Nothing reconnects by itself.
 */
HVOPC_DRIVER_API int32_t StartAcquisition(int32_t unused);
/* When it returns, no callback is running and none will follow. */
HVOPC_DRIVER_API int32_t StopAcquisition(int32_t unused);
/* Disconnects. */
HVOPC_DRIVER_API int32_t FinishAcquisition(int32_t unused);

/*
 * Queues a write, which the group's next tick sends before it reads: if need be, the first tick of the next run. Only
 * the last write before a tick is sent. Fails unless an active value has that id and a number type of that size.
 * A write that the server refuses is traced, and not tried again.
 */
HVOPC_DRIVER_API int32_t SetPacketValue(uint32_t nodeId, int32_t unused1, int32_t unused2, uint16_t byteCount,
                                        const void* bytes);

/* These two always fail. */
HVOPC_DRIVER_API int32_t GetPacketValue(int32_t unused1, int32_t unused2, int32_t unused3, int32_t unused4);
HVOPC_DRIVER_API int32_t ExecuteCommand(int32_t unused1, int32_t unused2, int32_t unused3, int32_t unused4);

#ifdef __cplusplus
}
#endif

#endif
