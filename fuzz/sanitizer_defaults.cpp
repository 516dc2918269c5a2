// Sanitizer settings every fuzz target starts with, however it is run.
// ASAN_OPTIONS and UBSAN_OPTIONS from the environment are read after these
// and win.

extern "C" const char* __asan_default_options() {
    // malloc_context_size: Qt comes without frame pointers, so beyond the
    // first frames the fast unwinder reads stale stack words as return
    // addresses; nearly every allocation then records a stack never seen
    // before, and the stack depot grew by about 300 bytes an input without
    // end. Two frames (the allocating call and its caller) stay exact. For a
    // report with whole allocation stacks, run the saved input again with
    // ASAN_OPTIONS=malloc_context_size=30:fast_unwind_on_malloc=0.
    //
    // quarantine_size_mb: freed memory stays poisoned while it waits in the
    // quarantine, so a use after free is caught. One input frees far less
    // than this; the default 256 MB only made every run slower and the
    // process larger.
    return "malloc_context_size=2:quarantine_size_mb=16:detect_leaks=1";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}
