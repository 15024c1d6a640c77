/* A small shared library that the external-call tests call into. */
#include <ctype.h>
#include <string.h>

int add(short a, double b) { return a + (int)b; }

void inc(int *value) { ++*value; }

const char *greet(void) { return "hello"; }

/* The text in capitals, in a buffer of the library's own. */
const char *shout(const char *text)
{
    static char buffer[64];
    size_t i = 0;
    for (; text[i] && i + 1 < sizeof buffer; ++i)
        buffer[i] = (char)toupper((unsigned char)text[i]);
    buffer[i] = 0;
    return buffer;
}

/* Points the caller's text at another one. */
void replace_text(const char **text) { *text = strcmp(*text, "old") == 0 ? "new" : "other"; }

/* Floats in floating-point registers, mixed with integers. */
double scale(float factor, int count, double value) { return factor * count * value; }

unsigned short low_word(unsigned short value) { return value; }

long long twice64(long long value) { return value * 2; }
