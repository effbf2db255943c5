/* A minimal extractor of Atari DOS 2 / MyDOS disk images, the baseline that
 * bench/extract_loop.sh times korvel-cli extract against. It does what any small C tool
 * does: read the image, walk the directory at sectors 361-368 and every subdirectory, follow
 * each file's sector chain and fwrite it into a folder. No name escaping, no protection
 * against crafted names or links: it is meant for trusted test images only.
 * Usage: atr_extract_ref IMAGE DIR */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static unsigned char *image;
static long imageSize;
static long sectorCount;
static int sectorSize;
static long dataStart;  /* offset of sector 1 */
static int shortBoot;   /* double density with sectors 1-3 stored as 128 bytes */

/* Sector n (1-based) or NULL outside the image. */
static unsigned char *sector(long n) {
    long off;
    if (n < 1 || n > sectorCount) return NULL;
    if (shortBoot && n <= 3)
        off = dataStart + (n - 1) * 128;
    else if (shortBoot)
        off = dataStart + 3 * 128 + (n - 4) * sectorSize;
    else
        off = dataStart + (n - 1) * sectorSize;
    if (off + sectorSize > imageSize && !(shortBoot && n <= 3)) return NULL;
    return image + off;
}

static int loadImage(const char *path) {
    FILE *f = fopen(path, "rb");
    size_t len = strlen(path);
    if (!f) return 0;
    fseek(f, 0, SEEK_END);
    imageSize = ftell(f);
    fseek(f, 0, SEEK_SET);
    image = malloc((size_t)imageSize);
    if (!image || fread(image, 1, (size_t)imageSize, f) != (size_t)imageSize) return 0;
    fclose(f);
    if (len > 4 && strcmp(path + len - 4, ".xfd") && strcmp(path + len - 4, ".XFD")) {
        long paragraphs;
        if (imageSize < 16 || image[0] != 0x96 || image[1] != 0x02) return 0;
        sectorSize = image[4] | image[5] << 8;
        paragraphs = image[2] | image[3] << 8 | (long)image[6] << 16;
        dataStart = 16;
        if (sectorSize == 256 && (paragraphs * 16) % 256 == 128) {
            shortBoot = 1;
            sectorCount = (paragraphs * 16 + 3 * 128) / 256;
        } else {
            sectorCount = paragraphs * 16 / sectorSize;
        }
    } else {
        sectorSize = imageSize == 184320 || imageSize == 368640 ? 256 : 128;
        sectorCount = imageSize / sectorSize;
    }
    return sectorSize == 128 || sectorSize == 256;
}

static void trimmedName(const unsigned char *entry, char *out) {
    int i, n = 0, e;
    for (i = 0; i < 8 && entry[5 + i] != ' '; i++) out[n++] = (char)entry[5 + i];
    for (e = 3; e > 0 && entry[13 + e - 1] == ' '; e--) {}
    if (e > 0) {
        out[n++] = '.';
        for (i = 0; i < e; i++) out[n++] = (char)entry[13 + i];
    }
    out[n] = 0;
}

static void extractFile(const unsigned char *entry, const char *path) {
    int plainLinks = sectorCount > 1040 || (entry[0] & 0x04);
    long s = entry[3] | entry[4] << 8, steps = 0;
    FILE *out = fopen(path, "wb");
    if (!out) return;
    while (s != 0 && steps++ < sectorCount) {
        unsigned char *sec = sector(s);
        int count;
        if (!sec) break;
        count = sec[sectorSize - 1];
        if (count > sectorSize - 3) count = sectorSize - 3;
        fwrite(sec, 1, (size_t)count, out);
        s = (sec[sectorSize - 3] & (plainLinks ? 0xFF : 0x03)) << 8 | sec[sectorSize - 2];
    }
    fclose(out);
}

static void extractDirectory(long first, long size, const char *dir, int depth) {
    long i;
    int e;
    if (depth > 15) return;
    mkdir(dir, 0777);
    for (i = 0; i < size; i++) {
        unsigned char *sec = sector(first + i);
        if (!sec) return;
        for (e = 0; e < 8; e++) {
            const unsigned char *entry = sec + e * 16;
            char name[16], path[4096];
            if (entry[0] == 0) return;
            if (entry[0] & 0x80) continue;
            trimmedName(entry, name);
            snprintf(path, sizeof path, "%s/%s", dir, name);
            if (entry[0] == 0x10)
                extractDirectory(entry[3] | entry[4] << 8, entry[1] | entry[2] << 8, path,
                                 depth + 1);
            else if (entry[0] & 0x43)
                extractFile(entry, path);
        }
    }
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s IMAGE DIR\n", argv[0]);
        return 2;
    }
    if (!loadImage(argv[1])) {
        fprintf(stderr, "%s: not a usable image\n", argv[1]);
        return 1;
    }
    extractDirectory(361, 8, argv[2], 0);
    free(image);
    return 0;
}
