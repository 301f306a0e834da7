// Defaults read by the sanitizer runtimes of the test executables (harmless without them).

// Leaks that belong to system libraries loaded by Qt (fonts, platform plugins), never to
// Horalis itself.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libglib\n"
           "leak:libgobject\n"
           "leak:libdbus\n"
           "leak:libQt6Gui\n"
           "leak:libqoffscreen\n"
           "leak:libxcb\n";
}

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
