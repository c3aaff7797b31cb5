/* A program outside the tree, built in C against the installed library:
 * prints the library's version and the result of a sizing call that must
 * refuse its arguments. */
#include <stdio.h>

#include <pelorin.h>

int main(void) {
    char version[16] = {0};
    int size = 0;
    if (PLVersion(version) != PL_OK) return 1;
    printf("%s %d\n", version, PLWorkBufSize(NULL, 1, 1, &size));
    return 0;
}
