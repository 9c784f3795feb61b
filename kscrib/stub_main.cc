// KSCRIB, while its frame is being put together.
int main() { return 0; }
