// ANCALC: the genealogist's calculator.
int main() { return 0; }
