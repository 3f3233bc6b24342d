/* Runs the client library's sample and shows the report that it leaves in the current folder. */
#include <hvopc_client.h>
#include <stdio.h>

int main(void) {
    OPCReadItem();

    const int32_t started = Start();
    Stop(); /* A report has at least one pass, however soon it is stopped. */
    FILE* report = started == 0 ? fopen("ClientDll.txt", "r") : NULL;
    if (!report) {
        fprintf(stderr, "There is no report: Start answered 0x%08X\n", (unsigned)started);
        return 1;
    }
    for (int c = getc(report); c != EOF; c = getc(report))
        putchar(c);
    fclose(report);
    return 0;
}
