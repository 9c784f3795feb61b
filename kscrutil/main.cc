// KSCRUTIL: the installation utility.
int main() { return 0; }
