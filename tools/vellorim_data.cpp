// The system operator's tool for the entry files.
#include <cstdio>

int main() {
  std::fputs("usage: vellorim-data check [DIR]\n"
             "       vellorim-data show MM/DD [--year YYYY] [--ansi] [DIR]\n"
             "       vellorim-data import [--out DIR] FILE...\n",
             stderr);
  return 2;
}
