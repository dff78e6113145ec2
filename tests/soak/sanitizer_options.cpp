// Under the sanitizers: what fontconfig allocates for its caches when the toolkit starts is never
// freed, by design of that library; those leaks are not the program's.
#ifdef TALLYHEX_SANITIZED
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
#endif
