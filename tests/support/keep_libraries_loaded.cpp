// Under the leak checker only: the software GL driver and the libraries it loads are
// unloaded when the last context goes, before the check at exit runs. Their own small
// leaks then show as "<unknown module>", which no suppression can name. Keeping every
// library loaded until exit lets the report name them (scripts/lsan.supp).
#ifdef TARMAC_KEEP_LIBRARIES_LOADED

extern "C" {

// Referenced by the link options of the test support library, so that this file's
// object is taken from the archive into every test executable.
int tarmac_keep_libraries_loaded = 1;

int dlclose(void*) { return 0; }
}

#endif
