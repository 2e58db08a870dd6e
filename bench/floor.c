/* The floor of what petpack must do: copy its 21 inputs through one 128 KiB
 * buffer into a new file beside pet.ZRV, put it on the disk, rename it over
 * pet.ZRV and put the folder on the disk, with no judging at all.
 * `cat inputs > tmp && sync tmp && mv tmp pet.ZRV && sync .` in one process.
 * Usage: floor OUTPUT INPUT...  */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static char buffer[128 * 1024];
    if (argc < 3) {
        return 2;
    }
    char temp[4096];
    snprintf(temp, sizeof temp, "%s.floor.tmp", argv[1]);
    const int out = open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0) {
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const int in = open(argv[i], O_RDONLY);
        if (in < 0) {
            return 1;
        }
        ssize_t got;
        while ((got = read(in, buffer, sizeof buffer)) > 0) {
            if (write(out, buffer, (size_t)got) != got) {
                return 1;
            }
        }
        close(in);
    }
    if (fsync(out) != 0 || close(out) != 0 || rename(temp, argv[1]) != 0) {
        return 1;
    }
    const int folder = open(".", O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return 0;
}
