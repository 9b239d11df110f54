#include <cstdio>

int main()
{
    std::fputs("hockeys-journal: not built yet\n", stderr);
    return 2;
}
