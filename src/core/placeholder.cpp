// Defines a single function that takes no arguments and returns 0.
int yorvu_placeholder() { return 0; }
