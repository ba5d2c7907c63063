// Preloaded into the tests of the sanitizer pass (see ./test): a library,
// once loaded, stays loaded. LeakSanitizer reports at exit, and what a
// closed screen's OpenGL driver still holds can only be named (and judged
// against tests/lsan.supp) while the driver is loaded. Cheaper than
// preloading the driver itself into every test.
extern "C" int dlclose(void*) { return 0; }
