// KSCRIB: the genealogy database program.
int main() { return 0; }
