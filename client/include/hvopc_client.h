/*
 * The OPC client library, HVOXAOPCClientDLL: reads and writes the items of OPC Data Access servers.
 *
 * Order
 *   OPCInit; for each server OPCAddServer, its groups and values, and OPCPrepareRead; then, as often as wanted, reads,
 *   getters and setters; OPCFinishRead; OPCDeInit. The last may come from the program's exit handler or global
 *   destructor, but on Windows not while a DLL is being detached.
 *
 * Indexes
 *   Servers, the groups of a server and the values of a group are counted from 0 in the order in which they were
 *   added. An add function answers the new index, or -1.
 *
 * Results
 *   Unless said otherwise, 0 is success and a negative result is failure. Before OPCInit and after OPCDeInit nothing
 *   is done: OPCCheckServer, OPCRead, OPCReadGroup, OPCFinishRead and the getters answer 1, the setters 0, and
 *   OPCTerminate, OPCDeleteAllServer, OPCPrepareRead and the add functions -1. A null pointer gets the function's
 *   failure result. When memory runs out, a C++ exception can reach the caller.
 *
 * Texts
 *   Zero-terminated UTF-16. The library copies what it keeps. A text that it hands out stays its own.
 *
 * Threads
 *   The library takes no lock. Reads of different groups, their getters and all setters may run at the same time.
 *   A read must not overlap another read or a getter of the same values. Any other call must overlap nothing.
 */
#ifndef HVOPC_CLIENT_H
#define HVOPC_CLIENT_H

#include "hvopc_types.h"

#ifndef HVOPC_CLIENT_API
#define HVOPC_CLIENT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when ready, 1 on failure. */
HVOPC_CLIENT_API int32_t OPCInit(void);
/* Disconnects and deletes everything. 1 on success, 0 on failure. */
HVOPC_CLIENT_API int32_t OPCDeInit(void);
/* Disconnects and deletes all servers. Nothing connects again before the next OPCInit. */
HVOPC_CLIENT_API int32_t OPCTerminate(void);

/* The ProgID of the host's first server, or an empty text. It stays valid, and needs no OPCInit. */
HVOPC_CLIENT_API const WCHAR* OPCReadServer(const WCHAR* host);
/* -1 if the host has no server of exactly that ProgID; another negative result if it cannot be asked. */
HVOPC_CLIENT_API int32_t OPCCheckServer(const WCHAR* host, const WCHAR* progId);
/* Each call makes a connection of its own, which OPCPrepareRead connects. */
HVOPC_CLIENT_API int32_t OPCAddServer(const WCHAR* host, const WCHAR* progId);
/* Server indexes start at 0 again. */
HVOPC_CLIENT_API int32_t OPCDeleteAllServer(void);

/* The update rate goes to the server as it is. Values are read when asked for, whatever it says. */
HVOPC_CLIENT_API int32_t OPCAddGroup(int32_t i_lServerID, uint32_t updateRate);
HVOPC_CLIENT_API int32_t OPCAddGroupValue(int32_t i_lServerID, int32_t i_lGroupID, const WCHAR* itemId);
/* A value outside any group, for OPCRead and the OPCGet functions. */
HVOPC_CLIENT_API int32_t OPCAddServerValue(int32_t i_lServerID, const WCHAR* itemId);

/*
 * Connects what is not yet connected: the server, and the groups and values added so far. An unknown item is no
 * failure: it only never gets a value. To replace a connection that has died, call OPCFinishRead first.
 * A failure leaves the whole server disconnected, also the groups that were connected before.
 */
HVOPC_CLIENT_API int32_t OPCPrepareRead(int32_t i_lServerID);
/* A read drops the values of the one before. It succeeds even if items fail: their getters tell. */
HVOPC_CLIENT_API int32_t OPCRead(int32_t i_lServerID);
HVOPC_CLIENT_API int32_t OPCReadGroup(int32_t i_lServerID, int32_t i_lGroupID);
/* Disconnects. The indexes stay valid. */
HVOPC_CLIENT_API int32_t OPCFinishRead(int32_t i_lServerID);

/*
 * The getters hand out a value of the last read, and answer
 *   0  the value was copied;
 *   1  bad index, which every index is before the first read;
 *   2  no value: the item failed, is of bad quality or is of another type than the server announced; it holds a text
 *      where a number was asked for or the reverse; or the getter or the value is floating point and their widths
 *      differ. A Bool counts as 16 bits wide.
 * They copy a number's bytes and never convert, so ask with the getter of the item's own type. A wider signed
 * getter is right for any integer too. A true Bool is 1.
 * A text is a BSTR, and valid until the next read of the same values or their deletion.
 */
HVOPC_CLIENT_API int32_t OPCGetBool(int32_t i_lServerID, int32_t i_lValueID, int32_t* o_bValue);
HVOPC_CLIENT_API int32_t OPCGetFloat(int32_t i_lServerID, int32_t i_lValueID, float* o_fValue);
HVOPC_CLIENT_API int32_t OPCGetINT8(int32_t i_lServerID, int32_t i_lValueID, int8_t* o_sValue);
HVOPC_CLIENT_API int32_t OPCGetINT16(int32_t i_lServerID, int32_t i_lValueID, int16_t* o_sValue);
HVOPC_CLIENT_API int32_t OPCGetINT32(int32_t i_lServerID, int32_t i_lValueID, int32_t* o_lValue);
HVOPC_CLIENT_API int32_t OPCGetString(int32_t i_lServerID, int32_t i_lValueID, const WCHAR** o_strValue);
HVOPC_CLIENT_API int32_t OPCGetUINT8(int32_t i_lServerID, int32_t i_lValueID, uint8_t* o_uiValue);
HVOPC_CLIENT_API int32_t OPCGetUINT16(int32_t i_lServerID, int32_t i_lValueID, uint16_t* o_uiValue);
HVOPC_CLIENT_API int32_t OPCGetUINT32(int32_t i_lServerID, int32_t i_lValueID, uint32_t* o_uiValue);

HVOPC_CLIENT_API int32_t OPCGroupGetBool(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID,
                                         int32_t* o_bValue);
HVOPC_CLIENT_API int32_t OPCGroupGetFloat(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, float* o_fValue);
HVOPC_CLIENT_API int32_t OPCGroupGetFloat64(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID,
                                            double* o_dValue);
HVOPC_CLIENT_API int32_t OPCGroupGetINT8(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID, int8_t* o_sValue);
HVOPC_CLIENT_API int32_t OPCGroupGetINT16(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID,
                                          int16_t* o_sValue);
HVOPC_CLIENT_API int32_t OPCGroupGetINT32(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID,
                                          int32_t* o_lValue);
HVOPC_CLIENT_API int32_t OPCGroupGetString(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID,
                                           const WCHAR** o_strValue);
HVOPC_CLIENT_API int32_t OPCGroupGetUINT8(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID,
                                          uint8_t* o_uiValue);
HVOPC_CLIENT_API int32_t OPCGroupGetUINT16(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID,
                                           uint16_t* o_uiValue);
HVOPC_CLIENT_API int32_t OPCGroupGetUINT32(int32_t i_lServerID, int32_t i_lGroupID, int32_t i_lValueID,
                                           uint32_t* o_uiValue);

/*
 * The setters write one item, which need not have been added, and answer 1 if the server took the value, else 0.
 * The server converts the value to the item's type. For a Bool, any value but 0 is true.
 */
HVOPC_CLIENT_API uint8_t OPCSetBool(int32_t i_lServerID, const WCHAR* itemId, int32_t value);
HVOPC_CLIENT_API uint8_t OPCSetFloat(int32_t i_lServerID, const WCHAR* itemId, float value);
HVOPC_CLIENT_API uint8_t OPCSetFloat64(int32_t i_lServerID, const WCHAR* itemId, double value);
HVOPC_CLIENT_API uint8_t OPCSetINT8(int32_t i_lServerID, const WCHAR* itemId, int8_t value);
HVOPC_CLIENT_API uint8_t OPCSetINT16(int32_t i_lServerID, const WCHAR* itemId, int16_t value);
HVOPC_CLIENT_API uint8_t OPCSetINT32(int32_t i_lServerID, const WCHAR* itemId, int32_t value);
HVOPC_CLIENT_API uint8_t OPCSetUINT8(int32_t i_lServerID, const WCHAR* itemId, uint8_t value);
HVOPC_CLIENT_API uint8_t OPCSetUINT16(int32_t i_lServerID, const WCHAR* itemId, uint16_t value);
HVOPC_CLIENT_API uint8_t OPCSetUINT32(int32_t i_lServerID, const WCHAR* itemId, uint32_t value);

/*
 * The sample runs against the simulated servers. It shares the library's state: OPCReadItem and Stop end what OPCInit
 * began, and between Start and Stop no other function above may be called.
 */

/* Reads the sample item once and, if that works, says so on standard output. */
HVOPC_CLIENT_API void OPCReadItem(void);
/* Starts a report to "ClientDll.txt", one pass a second. 1 if the library cannot be initialised. */
HVOPC_CLIENT_API int32_t Start(void);
/* Waits for the report to end, up to a second. Always 1. */
HVOPC_CLIENT_API int32_t Stop(void);
/* Always 0: a server's shutdown request is not recorded. */
HVOPC_CLIENT_API int32_t OpcServerInitiatedShutdown(void);

#ifdef __cplusplus
}
#endif

#endif
