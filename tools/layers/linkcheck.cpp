// Linked with one layer of the core and the layers below it, whole: the link
// fails when the layer calls into a layer above it.
int main() { return 0; }
