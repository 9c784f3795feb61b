// ANCALC built without a terminal back end.
#include <cstdio>

int main() {
  std::fputs("terminal back end not built\n", stderr);
  return 1;
}
