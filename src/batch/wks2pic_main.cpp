// The batch command: worksheets into PIC files from scripts.
int main() { return 0; }
