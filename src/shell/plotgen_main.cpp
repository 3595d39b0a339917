// The interactive program: PLOTGEN on the emulated PC in this terminal.
int main() { return 0; }
