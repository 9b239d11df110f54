#include <cstdio>

int main()
{
    std::fputs("hockeys-server: not built yet\n", stderr);
    return 1;
}
