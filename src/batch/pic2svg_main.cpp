// Any PIC file as an SVG picture.
int main() { return 0; }
