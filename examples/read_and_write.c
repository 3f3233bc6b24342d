#include <hvopc_client.h>
#include <stdio.h>

int main(void) {
    const WCHAR* item = WTEXT("static.Float64");
    double value = 0;
    if (OPCInit() != 0)
        return 1;

    const int32_t server = OPCAddServer(WTEXT("localhost"), WTEXT("HV.Simulation.DA.1"));
    const int32_t group = OPCAddGroup(server, 100);
    const int32_t index = OPCAddGroupValue(server, group, item);

    const int ok = OPCPrepareRead(server) >= 0 && OPCSetFloat64(server, item, 21.5) &&
                   OPCReadGroup(server, group) == 0 && OPCGroupGetFloat64(server, group, index, &value) == 0;
    if (ok)
        printf("read back %g\n", value);

    OPCFinishRead(server);
    OPCDeInit();
    return !ok;
}
