// Never run: the Hardening test reads its imports. It copies text of a length
// the compiler cannot know into a fixed buffer, which a build with glibc's
// checked functions compiles into the checked copy (__memcpy_chk).
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    char text[32];
    const char* word = argc > 1 ? argv[1] : "";
    std::memcpy(text, word, std::strlen(word) + 1);
    std::puts(text);
    return 0;
}
