// tirmo: works out telephone charges from the tariffs in tirmo.cfg, on a full-screen text display.
int main() { return 0; }
